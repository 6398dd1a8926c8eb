#include "platform/ui/HoldButton.h"

#include <algorithm>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/SceneManager.h"

namespace {

// The object is going away with its scene or by Destroy: the screen that listens to it is being
// torn down in the same pass, so nobody may be called any more.
bool BeingTornDown(const GameObject* o) {
    for (const GameObject* a = o; a; a = a->parent())
        if (a->destroyPending()) return true;
    const auto loaded = SceneManager::loadedScenes();
    return std::find(loaded.begin(), loaded.end(), o->scene()) == loaded.end();
}

}  // namespace

void HoldButton::OnPointerDown(const PointerEvent& e) {
    if (!IsInteractable()) return;
    const bool first = holders_.empty();
    holders_.insert(e.pointerId);
    if (first) onDown.Invoke();
}

void HoldButton::OnPointerUp(const PointerEvent& e) {
    if (holders_.erase(e.pointerId) == 0) return;
    if (holders_.empty()) onUp.Invoke();
}

void HoldButton::OnDisable() {
    if (holders_.empty()) return;
    holders_.clear();
    if (!BeingTornDown(gameObject())) onUp.Invoke();
}
