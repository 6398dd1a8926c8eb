#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

// The listeners of a control's notification (a button's click, a slider's value change), called
// in the order they were added. A listener added with an owner component is skipped once that
// component is destroyed, so a screen torn down under a persistent control never gets called.
// Invoke works on a copy: listeners added or removed during an invoke take effect next time.
template <class... Args>
class UiEvent {
public:
    using Callback = std::function<void(Args...)>;

    int AddListener(Callback callback) { return Add(Ref<Component>(), false, std::move(callback)); }
    int AddListener(Component* owner, Callback callback) {
        return Add(Ref<Component>(owner), true, std::move(callback));
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        const auto snapshot = listeners_;
        for (const auto& e : snapshot) {
            if (e.owned && !e.owner) continue;
            e.callback(args...);
        }
    }

private:
    struct Entry {
        int id;
        Ref<Component> owner;
        bool owned;
        Callback callback;
    };
    int Add(Ref<Component> owner, bool owned, Callback callback) {
        const int id = nextId_++;
        listeners_.push_back(Entry{id, std::move(owner), owned, std::move(callback)});
        return id;
    }
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};
