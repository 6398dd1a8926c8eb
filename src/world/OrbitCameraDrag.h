#pragma once
#include <map>

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

// Turns the shown orbit camera by the player's drags on the open view: a finger or the mouse
// that went down where no control or panel lies (so a held pedal or the lever never turns the
// view) drags the rig on the main camera's object by what it moved since the last frame.
// Main thread only.
class OrbitCameraDrag : public Component {
protected:
    void Update() override;

private:
    struct Pointer {
        Vector2 last{0.0f};
        bool drags = false;
    };
    // Every pointer down now, by id: its last position and whether it drags the view.
    std::map<int, Pointer> pointers_;
};
