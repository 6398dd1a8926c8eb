/*
 * Runs an endless tween of the anchored position from OnEnable to OnDisable, based on the position
 * recorded in Awake.
 */
#include "tutorial/PointerDefaultAnimation.h"

#include "platform/runtime/GameObject.h"
#include "platform/tween/Tweener.h"
#include "platform/ui/RectTransform.h"

void PointerDefaultAnimation::Awake() {
    _rectTransform = GetComponent<RectTransform>();
    if (_rectTransform) _defaultPosition = _rectTransform->anchoredPosition();
}

void PointerDefaultAnimation::OnEnable() {
    if (!_rectTransform) return;
    // A disable can stop the marker in mid-pass, so it is put back before a new tween starts.
    _rectTransform->SetAnchoredPosition(_defaultPosition);
    Tweener::AnchorPos(*_rectTransform, _defaultPosition + _offset, _duration)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, _return ? LoopType::Yoyo : LoopType::Restart);
}

void PointerDefaultAnimation::OnDisable() {
    if (_rectTransform) Tweener::Kill(*_rectTransform, /*complete=*/false);
}
