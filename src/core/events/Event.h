#pragma once
#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/Log.h"

// One event of a channel: an immutable list of listeners, replaced as a whole by subscribe and
// unsubscribe through a compare-and-exchange loop, so both are safe against each other from any
// thread without a lock of their own. A raise reads the list once and calls the listeners in
// subscription order on the raising thread; a listener removed during a raise may still be
// called by it. A listener is identified by its object and member function (or by a class-wide
// function), so a component unsubscribes exactly what it subscribed.
template <class... Args>
class Event {
public:
    using Callback = std::function<void(const Args&...)>;

    explicit Event(std::string_view name) : logLine_("Handle event " + std::string(name)) {}
    // The raise logs `logName` instead of the event's own name.
    Event(std::string_view name, std::string_view logName)
        : logLine_("Handle event " + std::string(logName)) {
        (void)name;
    }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    template <class O, class C, class M>
    void Subscribe(O* object, M C::*method) {
        static_assert(std::is_base_of_v<C, O>, "handler must be a member of the object's class");
        C* self = object;
        Add(Listener{Identity(self, method), [self, method](const Args&... a) { (self->*method)(a...); }});
    }
    template <class O, class C, class M>
    void Unsubscribe(O* object, M C::*method) {
        C* self = object;
        Remove(Identity(self, method));
    }
    // Class-wide handlers, taking the payload by value or by const reference.
    template <class... P>
    requires(sizeof...(P) == sizeof...(Args)) void Subscribe(void (*function)(P...)) {
        Add(Listener{Identity(function), [function](const Args&... a) { function(a...); }});
    }
    template <class... P>
    requires(sizeof...(P) == sizeof...(Args)) void Unsubscribe(void (*function)(P...)) {
        Remove(Identity(function));
    }

    // Logs "Handle event <name>" as written by `caller`, then calls every listener.
    void Raise(Tarnwick::Log::Caller caller, const Args&... args) const {
        Tarnwick::Log::Info(logLine_, caller);
        auto list = list_.load(std::memory_order_acquire);
        if (!list) return;
        for (const auto& l : *list) l.call(args...);
    }

    size_t listenerCount() const {
        auto list = list_.load(std::memory_order_acquire);
        return list ? list->size() : 0;
    }

private:
    struct Key {
        const void* object = nullptr;
        std::array<unsigned char, 2 * sizeof(void*)> function{};
        bool operator==(const Key&) const = default;
    };
    struct Listener {
        Key key;
        Callback call;
    };
    using List = std::vector<Listener>;

    template <class C, class M>
    static Key Identity(C* self, M C::*method) {
        static_assert(sizeof(method) <= sizeof(Key::function));
        Key k;
        k.object = static_cast<const void*>(self);
        std::memcpy(k.function.data(), &method, sizeof(method));
        return k;
    }
    template <class... P>
    static Key Identity(void (*function)(P...)) {
        static_assert(sizeof(function) <= sizeof(Key::function));
        Key k;
        std::memcpy(k.function.data(), &function, sizeof(function));
        return k;
    }

    void Add(Listener listener) {
        auto current = list_.load(std::memory_order_acquire);
        std::shared_ptr<const List> next;
        do {
            auto copy = std::make_shared<List>(current ? *current : List{});
            copy->push_back(listener);
            next = std::move(copy);
        } while (!list_.compare_exchange_weak(current, next, std::memory_order_acq_rel));
    }

    void Remove(const Key& key) {
        auto current = list_.load(std::memory_order_acquire);
        std::shared_ptr<const List> next;
        do {
            if (!current) return;
            // The most recently added matching entry goes.
            auto it = std::find_if(current->rbegin(), current->rend(),
                                   [&](const Listener& l) { return l.key == key; });
            if (it == current->rend()) return;
            auto copy = std::make_shared<List>(*current);
            copy->erase(copy->begin() + (std::distance(it, current->rend()) - 1));
            next = std::move(copy);
        } while (!list_.compare_exchange_weak(current, next, std::memory_order_acq_rel));
    }

    std::string logLine_;
    std::atomic<std::shared_ptr<const List>> list_;
};

// Declares an event `OnName` and its raise method `Raise` on a channel class CLASS:
//   HR_EVENT(GameEvents, OnTripBegin, TripBegin, std::string)
// The raise logs "[CLASS/Raise]: Handle event OnName".
#define HR_EVENT(CLASS, EVENT, RAISE, ...) \
    Event<__VA_ARGS__> EVENT{#EVENT};      \
    HR_EVENT_RAISE_METHOD(CLASS, EVENT, RAISE)

// The same for an event whose raise logs another name:
//   HR_EVENT_LOGGED_AS(LocationEvents, OnUnloadingComplete, OnUnloadingFinish, UnloadingComplete)
#define HR_EVENT_LOGGED_AS(CLASS, EVENT, LOGNAME, RAISE, ...) \
    Event<__VA_ARGS__> EVENT{#EVENT, #LOGNAME};               \
    HR_EVENT_RAISE_METHOD(CLASS, EVENT, RAISE)

#define HR_EVENT_RAISE_METHOD(CLASS, EVENT, RAISE)                   \
    template <class... A>                                            \
    void RAISE(const A&... args) {                                   \
        EVENT.Raise(Tarnwick::Log::Caller{#CLASS, #RAISE}, args...); \
    }
