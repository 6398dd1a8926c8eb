#pragma once
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

class Camera;
class Transform;

// Orbits the garage camera around its own object when the player drags one finger across the
// scene: a drag across the whole width turns the view 180 degrees about the vertical, a drag up
// or down tilts it between 10 and 60 degrees (snapping to 9 and 61 at the bounds), and the camera
// always stays 10 units from the centre. Nothing turns while another finger is down or a finger
// is over the interface, and a drag that began on the interface never turns the camera.
// Main thread only.
class GarageCameraController : public Component {
public:
    static constexpr float kDistance = 10.0f;
    static constexpr float kMinPitch = 10.0f;
    static constexpr float kMaxPitch = 60.0f;
    static constexpr float kLowSnap = 9.0f;
    static constexpr float kHighSnap = 61.0f;
    static constexpr float kDegreesPerScreen = 180.0f;

    Transform* _target = nullptr;
    Camera* _camera = nullptr;
    // The finger's last position in viewport coordinates (0..1 across the screen, y up).
    Vector3 _previousRotation{0.0f};

    // One drag step to viewport position p (the orbit of the algorithm, without the input part).
    void Orbit(Vector2 p);

protected:
    void Awake() override;
    void Update() override;

private:
    int _fingerId = 0;
    bool _dragging = false;
};
