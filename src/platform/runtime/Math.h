#pragma once
// Vector types used across the game: glm underneath, the game's own names on top.
//
// Axes: x right, y up, z forward — a left-handed frame, as in the editor tools the content was
// designed with. A yaw of +90 degrees turns forward (+z) to right (+x). A camera looks along its
// transform's +z with +x to the right of the screen; the GL renderer converts to its own
// right-handed eye space (flip z), which also flips the winding of front faces.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

namespace math {
// Rotation from Euler angles in degrees, applied Z, then X, then Y (yaw last), as in the editor tools.
Quaternion Euler(const Vector3& degrees);
// Euler angles in degrees (each in [0, 360)) of a rotation, the inverse of Euler().
Vector3 EulerAngles(const Quaternion& q);
inline Quaternion Identity() {
    return Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
}
inline constexpr Vector3 Forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Right{1.0f, 0.0f, 0.0f};
}  // namespace math
