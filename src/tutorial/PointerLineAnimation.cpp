/*
 * Runs an endless tween between two offset points while enabled; if either point or the marker's
 * own transform is missing, nothing starts.
 */
#include "tutorial/PointerLineAnimation.h"

#include "platform/runtime/GameObject.h"
#include "platform/tween/Tweener.h"
#include "platform/ui/RectTransform.h"

void PointerLineAnimation::Awake() {
    _rectTransform = GetComponent<RectTransform>();
}

void PointerLineAnimation::OnEnable() {
    if (!_rectTransform || !_startPoint || !_endPoint) return;
    // Set before the tween is created, so it begins here and not where a disable stopped it.
    _rectTransform->SetAnchoredPosition(_startPoint->anchoredPosition() + _startPointOffset);
    Tweener::AnchorPos(*_rectTransform, _endPoint->anchoredPosition() + _endPointOffset, _duration)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, _return ? LoopType::Yoyo : LoopType::Restart);
}

void PointerLineAnimation::OnDisable() {
    if (_rectTransform) Tweener::Kill(*_rectTransform, /*complete=*/false);
}
