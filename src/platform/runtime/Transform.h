#pragma once
#include "platform/runtime/Math.h"

class GameObject;

// Position, rotation and scale of a GameObject relative to its parent. World values are derived
// on demand by walking up the parents; setting a world value converts it to local.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;

    const Vector3& localPosition() const { return localPosition_; }
    const Quaternion& localRotation() const { return localRotation_; }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vector3& p) {
        localPosition_ = p;
        Moved();
    }
    void SetLocalRotation(const Quaternion& r) {
        localRotation_ = glm::normalize(r);
        Moved();
    }
    void SetLocalScale(const Vector3& s) {
        localScale_ = s;
        Moved();
    }
    Vector3 localEulerAngles() const { return math::EulerAngles(localRotation_); }
    void SetLocalEulerAngles(const Vector3& degrees) {
        localRotation_ = math::Euler(degrees);
        Moved();
    }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    void SetPosition(const Vector3& world);
    void SetRotation(const Quaternion& world);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& r);
    Vector3 eulerAngles() const { return math::EulerAngles(rotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(math::Euler(degrees)); }

    Vector3 forward() const { return rotation() * math::Forward; }
    Vector3 right() const { return rotation() * math::Right; }
    Vector3 up() const { return rotation() * math::Up; }

    Matrix4 localToWorldMatrix() const;
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const { return glm::inverse(rotation()) * world; }

    void Translate(const Vector3& worldDelta) { SetPosition(position() + worldDelta); }
    void Rotate(const Vector3& localEulerDegrees) {
        localRotation_ = localRotation_ * math::Euler(localEulerDegrees);
        Moved();
    }

    // Any transform anywhere moved or changed parent: every cached world matrix is stale. Called
    // by the setters and by GameObject when it changes an object's parent.
    static void Moved() { ++epoch_; }

private:
    // World matrices are cached per transform and valid while no transform has changed since
    // (one counter for all: a change to a parent moves every child, and a reparent changes the
    // chain). The renderer reads hundreds of matrices between two changes, and each child of a
    // vehicle asks its parents' matrices again. Main thread only, like the rest of the hierarchy.
    static inline uint64_t epoch_ = 1;
    mutable uint64_t cachedEpoch_ = 0;
    mutable Matrix4 world_{1.0f};

    GameObject& owner_;
    Vector3 localPosition_{0.0f};
    Quaternion localRotation_ = math::Identity();
    Vector3 localScale_{1.0f};
};
