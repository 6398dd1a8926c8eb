/*
 * Keeps running tweens in one shared list and moves them along. The factory methods capture the
 * start value in a write function, Add stores that as a state, and Step turns elapsed time into
 * loop progress, eases it and applies it. Stopping or finishing only marks a state killed; Step
 * drops marked states at its end. Callbacks can start or stop tweens midway, so the loops that run
 * them walk a copy of the list.
 */
#include "platform/tween/Tweener.h"

#include <cmath>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/tween/TweenStepper.h"
#include "platform/ui/RectTransform.h"

namespace {

Ref<GameObject>& Stepper() {
    static Ref<GameObject> stepper;
    return stepper;
}

// Linear progress of a running tween at its elapsed time (loops applied); sets `done` when the
// last loop has ended.
float Progress(const TweenState& s, bool* done) {
    *done = false;
    if (s.duration <= 0.0f) {
        *done = true;
        return s.finalProgress();
    }
    // Landing on finalProgress keeps a long frame from overshooting; endless tweens (loops -1)
    // never pass this test.
    if (s.loops > 0 && s.elapsed >= s.duration * static_cast<float>(s.loops)) {
        *done = true;
        return s.finalProgress();
    }
    const double loop = std::floor(static_cast<double>(s.elapsed) / s.duration);
    const float t = static_cast<float>((s.elapsed - loop * s.duration) / s.duration);
    // Odd loops of a yoyo run backwards: with duration 2 and elapsed 2.5, loop is 1 and t is 0.25,
    // so the result is 0.75.
    const bool backwards = s.loopType == LoopType::Yoyo && static_cast<long long>(loop) % 2 == 1;
    return backwards ? 1.0f - t : t;
}

}  // namespace

std::vector<std::shared_ptr<TweenState>>& Tweener::Tweens() {
    static std::vector<std::shared_ptr<TweenState>> tweens;
    return tweens;
}

void Tweener::EnsureStepper() {
    if (Stepper()) return;
    GameObject* o = GameObject::Create("Tweener");
    o->AddComponent<TweenStepper>();
    GameObject::DontDestroyOnLoad(o);
    Stepper() = o;
}

Tween Tweener::Add(GameObject& target, std::function<void(float)> apply, float duration) {
    EnsureStepper();
    auto s = std::make_shared<TweenState>();
    s->target = &target;
    s->apply = std::move(apply);
    // A NaN duration would fail both end tests in Progress and never finish; as zero it finishes
    // on its first step.
    s->duration = std::isnan(duration) ? 0.0f : duration;
    s->createdFrame = Time::frameCount();
    Tweens().push_back(s);
    return Tween(s);
}

Tween Tweener::LocalRotate(Transform& transform, Vector3 eulerDegrees, float duration, RotateMode mode) {
    Transform* t = &transform;
    if (mode == RotateMode::FastBeyond360) {
        const Vector3 from = transform.localEulerAngles();
        const Vector3 to = eulerDegrees;
        return Add(
            transform.gameObject(),
            [t, from, to](float p) { t->SetLocalEulerAngles(from + (to - from) * p); }, duration);
    }
    // Slerp takes the shorter arc, so a target of (0, 360, 0) from zero gives no visible turn.
    const Quaternion from = transform.localRotation();
    const Quaternion to = math::Euler(eulerDegrees);
    return Add(
        transform.gameObject(), [t, from, to](float p) { t->SetLocalRotation(glm::slerp(from, to, p)); },
        duration);
}

Tween Tweener::AnchorPos(RectTransform& rect, Vector2 target, float duration) {
    const Vector2 from = rect.anchoredPosition();
    // The component may go before its object does; the Ref keeps the write safe.
    Ref<RectTransform> r(&rect);
    return Add(
        *rect.gameObject(),
        [r, from, target](float p) {
            if (RectTransform* rt = r.get()) rt->SetAnchoredPosition(from + (target - from) * p);
        },
        duration);
}

int Tweener::KillObject(const GameObject* object, bool complete) {
    int n = 0;
    // Completing may call back into the Tweener; work on a snapshot.
    const auto snapshot = Tweens();
    for (const auto& s : snapshot) {
        if (s->killed || s->target.get() != object) continue;
        Tween(s).Kill(complete);
        ++n;
    }
    return n;
}

int Tweener::Kill(const Transform& transform, bool complete) {
    return KillObject(&transform.gameObject(), complete);
}

int Tweener::Kill(const RectTransform& rect, bool complete) {
    return KillObject(rect.gameObject(), complete);
}

void Tweener::Step(float delta) {
    const int frame = Time::frameCount();
    const auto snapshot = Tweens();
    for (const auto& s : snapshot) {
        if (s->killed || !s->target || s->createdFrame == frame) continue;
        s->elapsed += delta;
        bool done = false;
        const float p = Progress(*s, &done);
        s->apply(Evaluate(s->ease, p));
        if (done) {
            // Marked before the callback, so a Kill on this object from inside it skips this tween
            // rather than completing it again.
            s->killed = true;
            if (s->onComplete) s->onComplete();
        }
    }
    // Works on the live list, not the snapshot, so tweens that callbacks added stay in it unless
    // already stopped.
    std::erase_if(Tweens(), [](const auto& s) { return s->killed || !s->target; });
}

int Tweener::activeCount() {
    int n = 0;
    for (const auto& s : Tweens())
        if (!s->killed && s->target) ++n;
    return n;
}

void Tweener::ResetForTests() {
    // Handles hold weak references, so they turn inactive once the states are released.
    Tweens().clear();
    Stepper() = nullptr;
}
