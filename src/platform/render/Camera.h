#pragma once
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

// A perspective camera looking along its transform's forward (+z), up along its up (+y).
// The renderer draws through `Camera::main()`: the enabled camera on an active object with the
// highest depth (the earliest enabled wins a tie). Plain data, usable headless.
class Camera : public Component {
public:
    float fieldOfView() const { return fieldOfView_; }  // vertical, degrees
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float nearClipPlane() const { return near_; }
    void SetNearClipPlane(float value) { near_ = value; }
    float farClipPlane() const { return far_; }
    void SetFarClipPlane(float value) { far_ = value; }
    float depth() const { return depth_; }
    void SetDepth(float value) { depth_ = value; }

    Matrix4 ViewMatrix() const;
    Matrix4 ProjectionMatrix(float aspect) const;
    // Pixel position (x right, y down from the top-left, z the distance along the view) of a
    // world point in a viewport of `width` x `height`; z <= 0 means behind the camera.
    Vector3 WorldToScreenPoint(const Vector3& world, float width, float height) const;

    static Camera* main();
    static const std::vector<Camera*>& allCameras() { return enabled_; }

protected:
    void OnEnable() override { enabled_.push_back(this); }
    void OnDisable() override { std::erase(enabled_, this); }

private:
    float fieldOfView_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    float depth_ = 0.0f;
    static inline std::vector<Camera*> enabled_;
};
