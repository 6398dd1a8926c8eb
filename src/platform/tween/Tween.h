#pragma once
#include <functional>
#include <memory>

#include "platform/runtime/Ref.h"
#include "platform/tween/Ease.h"

class GameObject;

enum class LoopType {
    Restart,  // each loop jumps back to the start value and runs again
    Yoyo,     // each loop runs back the way the previous one came
};

// What the Tweener keeps for one running tween.
struct TweenState {
    Ref<GameObject> target;            // the object whose transform is animated
    std::function<void(float)> apply;  // writes the value at eased progress p (0 = from, 1 = to)
    std::function<void()> onComplete;
    float duration = 0.0f;
    float elapsed = 0.0f;
    Ease ease = Ease::Linear;
    int loops = 1;  // -1: without end
    LoopType loopType = LoopType::Restart;
    int createdFrame = 0;
    bool killed = false;

    // Where the last loop ends: the target, or the start for an even number of yoyo loops.
    float finalProgress() const {
        return loopType == LoopType::Yoyo && loops > 0 && loops % 2 == 0 ? 0.0f : 1.0f;
    }
};

// A handle to a started tween, for setting it up right after it is made:
//   Tweener::AnchorPos(rt, target, 0.5f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
// Harmless once the tween has ended or was stopped.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::weak_ptr<TweenState> s) : state_(std::move(s)) {}

    Tween& SetEase(Ease ease);
    // loops: how many times it runs (1 by default); -1 repeats without end.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& OnComplete(std::function<void()> callback);
    bool active() const;
    // Stops it; with `complete` it first jumps to its final value and reports completion.
    void Kill(bool complete = false);

private:
    std::weak_ptr<TweenState> state_;
};
