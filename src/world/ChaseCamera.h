#pragma once
#include "platform/runtime/Component.h"

class GameObject;

// Points the orbit rig on its object at the spawned truck, so the view follows it from behind.
// A stand-in for the driving views until the camera controller takes over. Main thread only.
class ChaseCamera : public Component {
protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetNewTarget(GameObject* vehicle);
};
