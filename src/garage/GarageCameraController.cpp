/*
 * Follows a single finger from frame to frame and passes its movement to Orbit. The first frame of
 * a drag only stores the position; later frames turn the camera by the difference from the stored
 * one. Orbit puts the camera on the target, rotates it there and then backs it off along its new
 * view direction.
 */
#include "garage/GarageCameraController.h"

#include "platform/render/Camera.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiScreen.h"

void GarageCameraController::Awake() {
    _target = transform();
    _camera = gameObject()->GetComponentInChildren<Camera>(true);
}

void GarageCameraController::Update() {
    UiInput& input = UiInput::Current();
    const auto touches = input.touches();
    if (touches.size() != 1) {
        _dragging = false;
        return;
    }
    const UiInput::Touch& touch = touches.front();
    // Every touch is tested against the interface, where it is and where it went down.
    if (UiInput::IsOverUi(touch.position) || UiInput::IsOverUi(touch.pressPosition)) {
        _dragging = false;
        return;
    }
    const Vector2 p = UiScreen::ToViewport(touch.position);
    // A new finger only sets the starting point; otherwise the distance between two fingers would
    // count as a drag and jerk the view.
    if (!_dragging || touch.id != _fingerId) {
        _dragging = true;
        _fingerId = touch.id;
        _previousRotation = Vector3(p, 0.0f);
        return;
    }
    Orbit(p);
}

void GarageCameraController::Orbit(Vector2 p) {
    if (!_camera || !_target) return;
    Transform& cam = *_camera->transform();
    cam.SetPosition(_target->position());

    // Moving the finger down by a tenth of the screen gives 0.1 x 180 = 18 degrees.
    const float pitchStep = (_previousRotation.y - p.y) * kDegreesPerScreen;
    float pitch = cam.localEulerAngles().x;
    // Brings angles above 180 into the negative range, so 350 compares with the limits as -10.
    if (pitch > 180.0f) pitch -= 360.0f;
    auto setPitch = [&cam](float degrees) {
        const Vector3 e = cam.localEulerAngles();
        cam.SetLocalEulerAngles(Vector3(degrees, e.y, e.z));
    };
    if (pitchStep > 0.0f) {
        // The snap value lies just beyond the limit, so further steps the same way hold the camera
        // at 61, while a step back turns it normally.
        if (pitch < kMaxPitch)
            cam.Rotate(Vector3(pitchStep, 0.0f, 0.0f));
        else
            setPitch(kHighSnap);
    } else if (pitchStep < 0.0f) {
        if (pitch > kMinPitch)
            cam.Rotate(Vector3(pitchStep, 0.0f, 0.0f));
        else
            setPitch(kLowSnap);
    }

    // The two minus signs cancel: a finger moving right by 0.25 gives -0.25 x -180 = 45 degrees.
    const float yawStep = (_previousRotation.x - p.x) * -kDegreesPerScreen;
    // The yaw is multiplied on the left to turn about the world's vertical; on the right it would
    // turn about the camera's tilted axis and roll the view.
    cam.SetRotation(math::Euler(Vector3(0.0f, yawStep, 0.0f)) * cam.rotation());
    // Has to come after both rotations, because it uses the final view direction to keep the
    // target centred.
    cam.SetPosition(cam.position() - cam.forward() * kDistance);
    _previousRotation = Vector3(p, 0.0f);
}
