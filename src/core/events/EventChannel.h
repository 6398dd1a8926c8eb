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
        // By now the channel is only its base: it is found by that, never cast back to T.
        auto& all = Live();
        std::erase_if(all, [this](const Entry& e) { return e.base == this; });
        current = all.empty() ? nullptr : all.back().self;
    }
    // Forgets `current`; only tests call it, between cases.
    static void ResetForTests() {
        Live().clear();
        current = nullptr;
    }

protected:
    // Each channel's constructor calls it, once the channel is a whole T.
    void Register(T* self) {
        Live().push_back(Entry{this, self});
        current = self;
    }

private:
    struct Entry {
        const EventChannel* base;
        T* self;
    };
    static std::vector<Entry>& Live() {
        static std::vector<Entry> all;
        return all;
    }
};
