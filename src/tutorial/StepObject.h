#pragma once
#include <string>
#include <vector>

#include "platform/runtime/Ref.h"

class Button;
class GameObject;

// One tutorial object of a scene: the popup or the pointer of one step. A pointer entry also
// names the controls the player may use during its action step; they are looked up among the
// active objects when the step locks the screen, so a control made at runtime (a map popup's
// trade item) is found as well as one built with the scene.
struct StepObject {
    int stepIndex = 0;
    GameObject* gameObject = nullptr;
    std::vector<std::string> buttons;  // control names or paths (the step's target and its extras)
};
