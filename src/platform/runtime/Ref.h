#pragma once
#include <memory>

// Every GameObject and Component owns a liveness token. A Ref<T> is a non-owning pointer that
// turns null once its target is destroyed, so code that keeps a pointer across frames
// (routines, cached targets) never touches a dead object.
class LifeToken {
public:
    LifeToken() : alive_(std::make_shared<bool>(true)) {}
    ~LifeToken() { *alive_ = false; }
    LifeToken(const LifeToken&) = delete;
    LifeToken& operator=(const LifeToken&) = delete;
    std::weak_ptr<bool> Watch() const { return alive_; }

private:
    std::shared_ptr<bool> alive_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target), alive_(target ? target->lifeToken().Watch() : std::weak_ptr<bool>{}) {}
    T* get() const { return alive() ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return alive(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }

private:
    bool alive() const {
        auto a = alive_.lock();
        return ptr_ && a && *a;
    }
    T* ptr_ = nullptr;
    std::weak_ptr<bool> alive_;
};
