#pragma once
class GameObject;

// Lays the active children of a popup's item container out in one centred row, in child order,
// each keeping its own size; called after the popup has placed its copies.
class ItemRow {
public:
    static constexpr float kSpacing = 24.0f;
    static void Arrange(GameObject* container);
    // Takes a copy out of sight at once (destruction only takes effect at the end of the frame,
    // and a script must never find the old copy beside a new one), then destroys it.
    static void Remove(GameObject* copy);
};
