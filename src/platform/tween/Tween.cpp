/*
 * Each call locks the weak state first, so a handle whose tween is gone does nothing.
 */
#include "platform/tween/Tween.h"

#include <algorithm>

Tween& Tween::SetEase(Ease ease) {
    if (auto s = state_.lock()) s->ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto s = state_.lock()) {
        // Zero becomes one run, and -5 becomes -1, the endless mark.
        s->loops = loops < 0 ? -1 : std::max(1, loops);
        s->loopType = type;
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto s = state_.lock()) s->onComplete = std::move(callback);
    return *this;
}

bool Tween::active() const {
    auto s = state_.lock();
    return s && !s->killed && s->target;
}

void Tween::Kill(bool complete) {
    auto s = state_.lock();
    if (!s || s->killed) return;
    // Marked before the callbacks, so a Kill from inside onComplete returns at once.
    s->killed = true;
    if (complete && s->target) {
        s->apply(Evaluate(s->ease, s->finalProgress()));
        if (s->onComplete) s->onComplete();
    }
}
