/*
 * Runs an endless rotation tween from enable to disable.
 */
#include "core/ui/LoadingAreaAnimation.h"

#include "platform/runtime/Transform.h"
#include "platform/tween/Tweener.h"

void LoadingAreaAnimation::OnEnable() {
    // FastBeyond360 makes the tween go the whole way round; the shortest way to 360 degrees would
    // be no turn at all.
    Tweener::LocalRotate(*transform(), Vector3(0.0f, 360.0f, 0.0f), 5.0f, RotateMode::FastBeyond360)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Restart);
}

// With -1 loops the tween has no end of its own, so it must be killed here.
void LoadingAreaAnimation::OnDisable() {
    Tweener::Kill(*transform());
}
