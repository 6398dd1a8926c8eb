/*
 * Turns the tutorial script into interface objects for one scene. FillTutorialLayer walks the
 * steps, builds a popup or a pointer for each step of that scene, and files it in the controller
 * under the step's index. Pointers are built by BuildPointer, which picks the look by gesture and
 * hangs it on a group that PointerFollow moves to a named control. The controller's entries also
 * carry the names of buttons tied to an action step.
 */
#include "content/scenes/TutorialLayer.h"

#include "content/ui/TutorialWidgets.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "tutorial/PointerFollow.h"
#include "tutorial/PopupKeepClear.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialPopup.h"

namespace {

// Middle leaves the switch and shares the final return, so a value without a case is centred too.
TutorialPopupPlacement Placement(PopupPlace place) {
    switch (place) {
        case PopupPlace::Top:
            return TutorialPopupPlacement::Top;
        case PopupPlace::Bottom:
            return TutorialPopupPlacement::Bottom;
        case PopupPlace::Middle:
            break;
    }
    return TutorialPopupPlacement::Centre;
}

// A group that PointerFollow keeps on `target` (empty: left where it is placed here).
GameObject* Follower(GameObject* canvas, const std::string& target, Vector2 anchor, Vector2 position) {
    // The same point is used for both anchors, so the group keeps its fixed size of 120 by 120
    // whatever the canvas size. BuildPointer's pictures are placed relative to this square.
    RectTransform* group = UiFactory::Object(canvas, "TutorialPointer");
    UiFactory::Place(group, anchor, anchor, position, {120.0f, 120.0f});
    group->gameObject()->AddComponent<PointerFollow>()->_target = target;
    return group->gameObject();
}

GameObject* BuildPointer(GameObject* canvas, const TutorialStep& step) {
    const TutorialPointer& p = step.pointer;
    switch (p.gesture) {
        case PointerGesture::Tap: {
            // A hand under a control in the upper half of the screen, an arrow over one below it.
            GameObject* group = Follower(canvas, p.target, {0.0f, 0.0f}, {0.0f, 0.0f});
            auto* follow = group->GetComponent<PointerFollow>();
            follow->_below = BuildTutorialPointer(group, PointerLook::TapHand, {0.5f, 0.5f}, {0.0f, 0.0f},
                                                  std::nullopt, 0.5f, true, "Hand");
            follow->_above = BuildTutorialPointer(group, PointerLook::ArrowDown, {0.5f, 1.0f}, {0.0f, 0.0f},
                                                  std::nullopt, 0.5f, true, "Arrow");
            return group;
        }
        case PointerGesture::Slide: {
            // A finger that moves along the slider from its left end toward the right.
            GameObject* group = Follower(canvas, p.target, {0.0f, 0.0f}, {0.0f, 0.0f});
            BuildTutorialPointer(group, PointerLook::TapHand, {0.2f, 0.5f}, {0.0f, 0.0f},
                                 Vector2(300.0f, 0.0f), 1.2f, false, "Hand");
            return group;
        }
        case PointerGesture::Drive: {
            // A drive step may leave its target empty; the pointer then follows "UseGas".
            GameObject* group =
                Follower(canvas, p.target.empty() ? "UseGas" : p.target, {0.0f, 0.0f}, {0.0f, 0.0f});
            BuildTutorialPointer(group, PointerLook::ArrowDown, {0.5f, 1.0f}, {0.0f, 10.0f}, std::nullopt,
                                 0.5f, true, "Arrow");
            return group;
        }
        case PointerGesture::Wait:
            break;
    }
    // Wait steps end up here, as would a gesture without a case. The group starts 200 below the
    // middle of the canvas's top edge and stays there when the target is empty.
    GameObject* group = Follower(canvas, p.target, {0.5f, 1.0f}, {0.0f, -200.0f});
    BuildTutorialPointer(group, PointerLook::ArrowDown, {0.5f, 0.5f}, {0.0f, 0.0f}, std::nullopt, 0.8f, true,
                         "Arrow");
    return group;
}

}  // namespace

GameObject* TutorialCanvas() {
    return UiFactory::Canvas("TutorialCanvas", kTutorialSortOrder);
}

void FillTutorialLayer(GameObject* canvas, StepScene scene, TutorialController* controller) {
    const std::vector<TutorialStep>& steps = TutorialManager::Steps();
    for (const TutorialStep& step : steps) {
        if (step.scene != scene) continue;
        if (step.type == StepType::Popup) {
            TutorialPopup* popup = BuildTutorialPopup(canvas, step.text, Placement(step.place));
            // `step.index` is used as the position in `steps`, so the script has to number its
            // steps from 0 without gaps. For a popup at index 4, the step looked at is 5; the size
            // check covers a popup that ends the script.
            const size_t next = static_cast<size_t>(step.index) + 1;
            // When an action in the same scene comes right after the popup, the popup is told that
            // action's target, so its panel can keep off the control the player needs next.
            if (next < steps.size() && steps[next].type == StepType::Action && steps[next].scene == scene) {
                auto* clear = popup->gameObject()->AddComponent<PopupKeepClear>();
                clear->_target = steps[next].pointer.target;
                if (GameObject* panel = popup->gameObject()->FindChild("Panel"))
                    clear->_panel = panel->GetComponent<RectTransform>();
            }
            controller->_popups.push_back(StepObject{step.index, popup->gameObject(), {}});
            continue;
        }
        GameObject* pointer = BuildPointer(canvas, step);
        // Pointers start hidden, so building the layer does not show them all at once.
        pointer->SetActive(false);
        StepObject entry{step.index, pointer, {}};
        // Tap and slide steps need their own target usable, so it is added automatically. A drive
        // or wait step gets only the names in its `allow` list; the "UseGas" fallback is not added
        // here.
        if (step.pointer.gesture == PointerGesture::Tap || step.pointer.gesture == PointerGesture::Slide)
            entry.buttons.push_back(step.pointer.target);
        entry.buttons.insert(entry.buttons.end(), step.pointer.allow.begin(), step.pointer.allow.end());
        controller->_pointers.push_back(std::move(entry));
    }
}
