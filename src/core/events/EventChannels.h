#pragma once

// The seven channels as a group, for tests that need a clean application between cases.
class EventChannels {
public:
    // Forgets `current` of every channel; only tests call it.
    static void ResetForTests();
};
