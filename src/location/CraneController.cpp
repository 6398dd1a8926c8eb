#include "location/CraneController.h"

#include <algorithm>

#include "core/events/InputEvents.h"
#include "location/HookController.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"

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
    const float anchor = _hook->transform()->TransformPoint(_joint->anchor()).y;
    const float hanging =
        ropeTop - std::max(0.0f, _hookDistance) + (_hook->transform()->position().y - anchor);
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
        else if (_lift == -1 && HookHeight() >= kMinHookHeight)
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
        // Made dynamic while still on the hook, so it moves on with the hook's velocity.
        if (auto* rb = unit->GetComponent<Rigidbody>()) rb->SetIsKinematic(false);
        unit->SetParent(nullptr, /*worldPositionStays=*/true);
    }
}
