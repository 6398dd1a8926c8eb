#pragma once
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

class ConfigurableJoint;
class GameObject;
class HookController;
class Rigidbody;

// The loading bay's crane: turns the five crane inputs of InputEvents into motions of the rig,
// and catches and releases cargo at the hook.
//
// Each physics step (FixedUpdate, before the step), in this order, with g = _generalSpeed and
// every motion a velocity change (added to the velocity, whatever the body's mass):
//   slewing:  angular velocity g * _rotationSpeed * _rotate about _rotator's local up;
//   trolley:  velocity g * _truckSpeed * _move along _truck's local forward (outward on the jib);
//   lift:     while _lift is +1 the rope shortens by g * _hookSpeed a step as long as it is not
//             below 0 (so one step can take it to just under 0, never further); while it is -1
//             it lengthens by the same as long as the hook block is at least kMinHookHeight
//             above the crane's base, both where it is and where it would hang straight under
//             the trolley on the rope it has (so a swinging hook cannot pay the rope out into
//             the ground; the rope's top is _joint's connected anchor) and every held unit is at
//             least kSetDownGap above the solid geometry under it; the rope length
//             _hookDistance is then written into _joint's linear limit (bounciness and contact
//             distance kept), also when it did not change;
//   hook:     angular velocity g * _hookRotationSpeed * _rotateHook about _hookRotator's local up;
//   and _truck and _hook are woken, so an idle crane never falls asleep.
// An axis keeps acting until the next value arrives; 0 adds nothing, the bodies' drag then
// brings a motion to rest.
//
// Catch(true) takes the unit under the hook (HookController::cargo): kinematic, a child of the
// hook controller's transform (world pose kept), listed as held. With nothing under the hook, or
// the unit already held, nothing happens. Catch(false) lets every held unit go: dynamic again
// (moving on with the hook's velocity), detached from the hook with its world pose, and the list
// emptied; a unit swung partly into solid geometry first rises clear of it. A trailer bed raises CraneCatch(false) when a carried unit reaches it.
//
// Sits on the rig's root object, which stands on the ground the hook is lowered to. Main thread only.
class CraneController : public Component {
public:
    // The hook block is never lowered further once it is (or would hang) less than this above the
    // crane's base.
    static constexpr float kMinHookHeight = 0.3f;
    // Nor once a held unit is less than this above whatever solid lies under it: it is set down
    // on the belt, a bed or the floor rather than lowered through them.
    static constexpr float kSetDownGap = 0.05f;

    // Authored: the rig's parts.
    Rigidbody* _rotator = nullptr;        // the slewing jib
    Rigidbody* _truck = nullptr;          // the trolley running along the jib
    Rigidbody* _hook = nullptr;           // the hook block hanging from the trolley
    Rigidbody* _hookRotator = nullptr;    // the hook that spins under the block
    ConfigurableJoint* _joint = nullptr;  // the rope, trolley to hook block; its limit is the length
    HookController* _hookController = nullptr;
    // Authored: rates.
    float _generalSpeed = 0.01f;
    float _rotationSpeed = 0.5f;
    float _truckSpeed = 5.0f;
    float _hookSpeed = 5.0f;
    float _hookRotationSpeed = 0.25f;
    // The rope length now, metres (authored as the starting length).
    float _hookDistance = 5.0f;

    // The input handlers: the last axis value of each motion.
    void Rotate(int axis) { _rotate = axis; }
    void Move(int axis) { _move = axis; }
    void Lift(int axis) { _lift = axis; }
    void RotateHook(int axis) { _rotateHook = axis; }
    void Catch(bool isHookActivated);

    // The units hanging on the hook, in the order they were caught.
    const std::vector<Ref<GameObject>>& Cargoes() const { return _cargoes; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    void Attach();
    void Release();
    float HookHeight() const;
    bool HeldUnitsClear() const;

    int _rotate = 0;
    int _move = 0;
    int _lift = 0;
    int _rotateHook = 0;
    std::vector<Ref<GameObject>> _cargoes;
};
