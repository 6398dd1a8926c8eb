#pragma once
#include <string>

class GameObject;

// The loading bay's tower crane, built as one object tree with its CraneController on the root.
//
// The root's origin is on the ground at the foot of the tower; the jib points along the root's +z
// when built. To place the crane, set the root's world pose (position on the bay's floor, any
// yaw) before the first physics step or between steps: every body of the rig moves with it. The
// hook's lowest stop is measured from the root's height, so keep the root on the floor.
//
//   root "Crane"             CraneController
//     "Tower"                kinematic body: base slab and lattice mast (the only solid part a truck meets)
//       "Jib"                the slewing part (_rotator), hinged to the tower about the vertical at
//                            kJibHeight; lattice jib, counter-jib, counterweight, cab, tower head
//         "Trolley"          the trolley (_truck), on a slider along the jib, kMinReach..kMaxReach
//                            from the tower's axis
//           "crane_camera_target"  the crane view's target, kCameraTargetHeight above the ground,
//                            under the trolley (it follows slewing and trolley travel)
//     "HookBlock"            the hook block (_hook), on the rope (_joint, a ConfigurableJoint to the
//                            trolley); its origin is the lowest point of the hook
//       "Hook"               the hook that spins (_hookRotator), hinged under the block
//         "HookTrigger"      HookController and its trigger volume, just under the hook
//     "Rope"                 the drawn rope (RopeLine), trolley to hook block
//
// Only the tower collides: the jib, trolley and hook carry colliders high up or none, so the
// hook can be lowered onto a unit (its trigger reaching kTriggerDepth below the hook's tip) and
// a caught unit, which hangs kinematic from the hook, never pushes the hook itself.
namespace CraneRig {

// Horizontal distance of the hook (hanging still) from the tower's axis.
inline constexpr float kMinReach = 6.0f;
inline constexpr float kMaxReach = 16.0f;
inline constexpr float kStartReach = 10.0f;
// Height of the slewing hinge (the jib's foot) above the root.
inline constexpr float kJibHeight = 13.0f;
// The rope runs from a point this high above the root (under the trolley)...
inline constexpr float kRopeTop = 12.45f;
// ... to the top of the hook block, this far above the hook's tip.
inline constexpr float kHookBlockHeight = 1.5f;
// The rope's starting length; the hook's tip then hangs at kRopeTop - kHookBlockHeight - kStartRope.
inline constexpr float kStartRope = 5.0f;
// The hook's tip goes no lower than about 0.3 m (CraneController::kMinHookHeight) and no higher
// than kRopeTop - kHookBlockHeight (rope fully in): a reach in height of 0.3 to 10.95 m.
inline constexpr float kHookTopHeight = kRopeTop - kHookBlockHeight;
// The hook's trigger volume reaches this far below the hook's tip (and 1.0 m across).
inline constexpr float kTriggerDepth = 0.25f;
inline constexpr float kCameraTargetHeight = 4.0f;
inline constexpr const char* kCameraTargetName = "crane_camera_target";

// Makes the crane under `parent` (null: a scene root) at the parent's origin and returns its root.
GameObject* Build(GameObject* parent, const std::string& name = "Crane");

}  // namespace CraneRig
