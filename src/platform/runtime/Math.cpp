/*
 * Converts between Euler angles in degrees and quaternions, with EulerAngles reading the angles
 * back from the matrix form of what Euler composes.
 */
#include "platform/runtime/Math.h"

#include <cmath>

namespace math {

Quaternion Euler(const Vector3& degrees) {
    const Vector3 r = glm::radians(degrees);
    const Quaternion qx = glm::angleAxis(r.x, Right);
    const Quaternion qy = glm::angleAxis(r.y, Up);
    const Quaternion qz = glm::angleAxis(r.z, Forward);
    return qy * qx * qz;
}

static float Wrap360(float deg) {
    float w = std::fmod(deg, 360.0f);
    if (w < 0.0f) w += 360.0f;
    // Rounding noise such as -0.00001 would otherwise come out as almost 360.
    if (w >= 360.0f - 1e-4f) w = 0.0f;
    return w;
}

Vector3 EulerAngles(const Quaternion& q) {
    // Inverse of qy * qx * qz (Y-X-Z intrinsic order).
    const Matrix4 m = glm::toMat4(q);
    const float sx = -m[2][1];
    float x, y, z;
    if (std::fabs(sx) < 0.9999f) {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near a pitch of 90 degrees yaw and roll share an axis, so roll is fixed at zero and yaw
        // takes both.
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

}  // namespace math
