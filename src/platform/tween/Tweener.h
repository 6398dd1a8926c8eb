#pragma once
#include <memory>
#include <vector>

#include "platform/runtime/Math.h"
#include "platform/tween/Tween.h"

class GameObject;
class RectTransform;
class Transform;

enum class RotateMode {
    Fast,           // the shortest way to the target rotation
    FastBeyond360,  // Euler angles run from the current ones to the target ones, so (0, 360, 0)
                    // from zero is one full turn
};

// Tweens of transforms, on scaled game time: they stand still while the game is paused. All
// tweens are stepped once a frame (in the Update pass, by a persistent "Tweener" object made on
// first use); a tween starts moving in the frame after the one it was made in. The start value
// is read when the tween is made. A tween ends when its loops are done, when it is stopped, or
// when its object is destroyed. Main thread only.
class Tweener {
public:
    // The local rotation, from the current one to `eulerDegrees`.
    static Tween LocalRotate(Transform& transform, Vector3 eulerDegrees, float duration,
                             RotateMode mode = RotateMode::Fast);
    // The anchored position, from the current one to `target` (no pixel snapping).
    static Tween AnchorPos(RectTransform& rect, Vector2 target, float duration);

    // Stops every tween of the object that owns this transform; without `complete` the values
    // stay where they are. Returns how many were stopped.
    static int Kill(const Transform& transform, bool complete = false);
    static int Kill(const RectTransform& rect, bool complete = false);

    // Advances every tween by `delta` seconds (the persistent stepper calls it with the scaled
    // frame delta).
    static void Step(float delta);
    static int activeCount();
    static void ResetForTests();

private:
    static Tween Add(GameObject& target, std::function<void(float)> apply, float duration);
    static int KillObject(const GameObject* object, bool complete);
    static void EnsureStepper();
    static std::vector<std::shared_ptr<TweenState>>& Tweens();
};
