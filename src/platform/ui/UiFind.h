#pragma once
#include <string_view>
#include <vector>

class GameObject;

// Finds interface objects the way scripts and key bindings name them: by the object's name
// among objects active in the hierarchy of the loaded scenes, or by a path "Popup/Drive" whose
// last part is the object's name and whose earlier parts name ancestors, in order, though not
// necessarily direct parents ("MapTeleportPopup/Drive" finds ".../MapTeleportPopup/Panel/Drive").
// Inactive objects (hidden templates, closed popups) are never found. Main thread only.
class UiFind {
public:
    // Every match, in scene and hierarchy order (persistent scene first).
    static std::vector<GameObject*> AllActive(std::string_view nameOrPath);
    // Among the matches, the first one a tap at its centre would reach; else the first; else null.
    // `matches` (optional) receives the number of matches.
    static GameObject* Control(std::string_view nameOrPath, size_t* matches = nullptr);
};
