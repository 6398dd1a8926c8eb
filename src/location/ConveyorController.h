#pragma once

#include "platform/runtime/Component.h"

// The bay's belt, on its trigger volume: every physics step it sets the velocity of each cargo
// unit inside to the belt's forward axis x speed x direction (kinematic units, such as one on the
// crane hook, are not moved). Main thread only.
class ConveyorController : public Component {
public:
    // Authored.
    int _direction = 1;    // 1 along the belt's forward axis, -1 against it
    float _speed = 2.0f;   // world units per second

    // Runs the belt backwards (for an import or a sale); nothing sets it forward again.
    void EnableReverse() { _direction = -1; }
    int Direction() const { return _direction; }

    void OnTriggerStay(Collider* other) override;
};
