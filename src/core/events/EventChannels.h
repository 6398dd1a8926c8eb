#pragma once

class GameObject;

// The seven channels as a group.
class EventChannels {
public:
    // Adds every channel to `app` (the persistent application object), which sets their
    // `current`; they must be there before any listener is enabled.
    static void AddTo(GameObject* app);
    // Forgets `current` of every channel; only tests call it.
    static void ResetForTests();
};
