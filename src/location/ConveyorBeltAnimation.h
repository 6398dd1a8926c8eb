#pragma once
#include <vector>

#include "platform/runtime/Component.h"

class ConveyorController;
class Transform;

// The belt's moving slats: each frame they slide along the belt's forward axis at the belt's
// speed and in its direction, wrapping round at the ends, so a player sees which way the belt
// carries. Purely visual; the conveyor's trigger does the carrying. Main thread only.
class ConveyorBeltAnimation : public Component {
public:
    // Authored: the belt whose speed and direction are shown, the slats (children of this
    // object, spaced along its local z) and the belt's length along z, centred on this object.
    ConveyorController* _conveyor = nullptr;
    std::vector<Transform*> _slats;
    float _length = 1.0f;

protected:
    void Update() override;
};
