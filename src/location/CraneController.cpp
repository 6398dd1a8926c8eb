#include "location/CraneController.h"

#include <algorithm>
#include <vector>

#include "core/events/InputEvents.h"
#include "location/HookController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"

namespace {

// How far the lowest point of a unit is above the solid geometry under it (negative: that far
// down inside it), or a large value with nothing below. A held unit is kinematic and would pass
// through static geometry (the floor, the belt, a bed, a bin's walls); the crane uses this to set
// it down on top instead, and to lift it clear before letting go. The bottom face's corners and
// middle are probed with rays from above the unit that pass through the unit itself.
float GapBelow(GameObject* unit) {
    constexpr float kNothing = 1e6f;
    auto* box = unit->GetComponent<BoxCollider>();
    const Rigidbody* body = unit->GetComponent<Rigidbody>();
    if (!box) return kNothing;
    const Transform& t = unit->transform();
    const Vector3 half = box->size() * 0.5f;
    std::vector<Vector3> corners;
    for (float x : {-1.0f, 1.0f})
        for (float y : {-1.0f, 1.0f})
            for (float z : {-1.0f, 1.0f}) corners.push_back(t.TransformPoint(box->center() + half * Vector3(x, y, z)));
    float top = -kNothing;
    for (const Vector3& c : corners) top = std::max(top, c.y);
    std::sort(corners.begin(), corners.end(), [](const Vector3& a, const Vector3& b) { return a.y < b.y; });
    corners.resize(4);
    Vector3 middle = t.TransformPoint(box->center());
    middle.y = corners.front().y;
    corners.push_back(middle);
    float gap = kNothing;
    for (const Vector3& probe : corners) {
        const Vector3 from(probe.x, top + 0.5f, probe.z);
        RaycastHit hit;
        if (Physics::Raycast(from, {0.0f, -1.0f, 0.0f}, &hit, from.y - probe.y + 2.0f, QueryTriggerInteraction::Ignore,
                             body))
            gap = std::min(gap, probe.y - hit.point.y);
    }
    return gap;
}

}  // namespace

void CraneController::OnEnable() {
    InputEvents* input = InputEvents::current;
    if (!input) return;
    input->OnCraneRotate.Subscribe(this, &CraneController::Rotate);
    input->OnCraneMove.Subscribe(this, &CraneController::Move);
    input->OnCraneLift.Subscribe(this, &CraneController::Lift);
    input->OnCraneRotateHook.Subscribe(this, &CraneController::RotateHook);
    input->OnCraneCatch.Subscribe(this, &CraneController::Catch);
}

void CraneController::OnDisable() {
    InputEvents* input = InputEvents::current;
    if (!input) return;
    input->OnCraneRotate.Unsubscribe(this, &CraneController::Rotate);
    input->OnCraneMove.Unsubscribe(this, &CraneController::Move);
    input->OnCraneLift.Unsubscribe(this, &CraneController::Lift);
    input->OnCraneRotateHook.Unsubscribe(this, &CraneController::RotateHook);
    input->OnCraneCatch.Unsubscribe(this, &CraneController::Catch);
}

float CraneController::HookHeight() const {
    // Heights are measured from the crane's own base rather than from world height 0, so a bay
    // built on higher ground still stops the hook just above its floor.
    const float base = transform()->position().y;
    const float now = _hook->transform()->position().y - base;
    // A swinging hook is higher than it will be under the trolley: where it hangs at the bottom
    // of its swing on the rope it has now must count too, or a swing lets the rope pay out until
    // the hook dips into the ground.
    const Rigidbody* top = _joint->connectedBody();
    if (!top) return now;
    const float ropeTop = top->transform()->TransformPoint(_joint->connectedAnchor()).y;
    // Hanging straight, the block's origin is the whole length of its anchor offset under the
    // rope's end; measured along the block as it is now, a tilted (swinging) block would seem
    // shorter and the rope could pay out past the stop.
    const float block =
        glm::length(_hook->transform()->TransformPoint(_joint->anchor()) - _hook->transform()->position());
    const float hanging = ropeTop - std::max(0.0f, _hookDistance) - block;
    return std::min(now, hanging - base);
}

void CraneController::FixedUpdate() {
    const float g = _generalSpeed;
    if (_rotate != 0)
        _rotator->AddRelativeTorque({0.0f, g * (_rotationSpeed * static_cast<float>(_rotate)), 0.0f},
                                    ForceMode::VelocityChange);
    if (_move != 0)
        _truck->AddRelativeForce({0.0f, 0.0f, g * (_truckSpeed * static_cast<float>(_move))},
                                 ForceMode::VelocityChange);
    if (_lift != 0) {
        SoftJointLimit limit = _joint->linearLimit();
        if (_lift == 1 && _hookDistance >= 0.0f)
            _hookDistance -= _hookSpeed * g;
        else if (_lift == -1 && HookHeight() >= kMinHookHeight && HeldUnitsClear())
            _hookDistance += _hookSpeed * g;
        limit.limit = _hookDistance;
        _joint->SetLinearLimit(limit);
    }
    if (_rotateHook != 0)
        _hookRotator->AddRelativeTorque(
            {0.0f, g * (_hookRotationSpeed * static_cast<float>(_rotateHook)), 0.0f},
            ForceMode::VelocityChange);
    _truck->WakeUp();
    _hook->WakeUp();
}

bool CraneController::HeldUnitsClear() const {
    for (const Ref<GameObject>& c : _cargoes)
        if (GameObject* unit = c.get(); unit && GapBelow(unit) < kSetDownGap) return false;
    return true;
}

void CraneController::Catch(bool isHookActivated) {
    if (isHookActivated)
        Attach();
    else
        Release();
}

void CraneController::Attach() {
    GameObject* unit = _hookController ? _hookController->cargo.get() : nullptr;
    if (!unit || unit->destroyPending()) return;
    // A second catch of a unit already on the hook must not list it twice.
    if (std::any_of(_cargoes.begin(), _cargoes.end(),
                    [unit](const Ref<GameObject>& c) { return c.get() == unit; }))
        return;
    if (auto* rb = unit->GetComponent<Rigidbody>()) rb->SetIsKinematic(true);
    unit->SetParent(_hookController->gameObject(), /*worldPositionStays=*/true);
    _cargoes.emplace_back(unit);
}

void CraneController::Release() {
    std::vector<Ref<GameObject>> held;
    held.swap(_cargoes);
    for (const Ref<GameObject>& c : held) {
        GameObject* unit = c.get();
        if (!unit) continue;
        // Swung partly into something solid, it first rises clear, so the solver does not throw it.
        if (const float gap = GapBelow(unit); gap < 0.0f)
            unit->transform().SetPosition(unit->transform().position() + Vector3(0.0f, 0.01f - gap, 0.0f));
        // Made dynamic while still on the hook, so it moves on with the hook's velocity.
        if (auto* rb = unit->GetComponent<Rigidbody>()) rb->SetIsKinematic(false);
        unit->SetParent(nullptr, /*worldPositionStays=*/true);
    }
}
