#pragma once
#include <algorithm>
#include <vector>

#include "platform/runtime/Component.h"

// The base of the seven channels: `current` is the newest channel of its class that still exists.
// Made, a channel becomes `current`; destroyed, it hands `current` back to the newest one left
// (or to none), so no listener ever reaches a destroyed channel through `current`, whatever order
// the channels and their listeners go in. The persistent application object holds the one channel
// of each class in a run, so `current` stays valid across scene loads. Main thread only (the
// events' subscribe and unsubscribe are safe from any thread; making and destroying are not).
template <class T>
class EventChannel : public Component {
public:
    static inline T* current = nullptr;

    ~EventChannel() override {
        auto& all = Live();
        std::erase(all, static_cast<T*>(this));
        current = all.empty() ? nullptr : all.back();
    }
    // Forgets `current`; only tests call it, between cases.
    static void ResetForTests() {
        Live().clear();
        current = nullptr;
    }

protected:
    EventChannel() {
        Live().push_back(static_cast<T*>(this));
        current = static_cast<T*>(this);
    }

private:
    static std::vector<T*>& Live() {
        static std::vector<T*> all;
        return all;
    }
};
