#pragma once
#include <string>

#include "platform/runtime/Component.h"

// Keeps a pointer over the control it points at. The pointer's object is a group on the tutorial
// canvas (anchored at the canvas's lower-left corner) that this component moves onto the control
// each frame, with the control's size, so the marker under it keeps its place relative to the
// control. The control is looked up by name or path among the active objects, as scripts do,
// so one made at runtime (a map popup's trade item) or scrolled is followed wherever it is; while
// it is not found, or its centre lies off the screen, the marker is hidden.
// Main thread only.
class PointerFollow : public Component {
public:
    // Authored: the control's name or path ("MapSourcePopup/Drive"); empty keeps the group
    // where it was placed, always shown.
    std::string _target;
    // Authored, optional: two looks of the marker, one standing above the control and one below.
    // With both, the one that stays on the screen is shown: below a control in the upper half of
    // the screen, above one in the lower half. Without them every child is shown.
    GameObject* _above = nullptr;
    GameObject* _below = nullptr;

    bool following() const { return following_; }

protected:
    void OnEnable() override { Follow(); }
    void LateUpdate() override { Follow(); }

private:
    void Follow();
    bool following_ = false;
};
