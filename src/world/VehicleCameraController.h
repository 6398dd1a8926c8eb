#pragma once
#include <vector>

#include "platform/runtime/Component.h"

class GameObject;
class OrbitCameraRig;

// Switches between the scene's camera rigs: elements 0 and 1 of `_cameras` are the two driving
// views the player toggles (the choice is saved as ActiveCamera), element 2 the crane view where a
// crane is used. Exactly one rig's object is shown; every switch raises CameraChanged with the
// shown rig's transform. Main thread only.
class VehicleCameraController : public Component {
public:
    // Authored: each rig on its own object, with the Camera it carries.
    std::vector<OrbitCameraRig*> _cameras;

    // Shows `_cameras[index]` and hides the others. An index with no rig (a hand-edited save, or
    // the crane view in a scene without a crane) shows the saved driving view, or view 0.
    void ChangeCamera(int index);
    // The camera button: toggles the saved driving view between 0 and 1.
    void ChangeCamera();
    // The crane took over (or gave back) the view; the crane view is never saved.
    void ChangeCameraCrane(bool isActive);

    // The index of the rig shown now, -1 before the first switch.
    int ShownCamera() const { return shown_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void SetNewTarget(GameObject* target);
    bool HasRig(int index) const;

    int shown_ = -1;
};
