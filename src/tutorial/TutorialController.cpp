/*
 * Shows and hides the popups and pointers of tutorial steps and limits which buttons can be
 * pressed meanwhile. Entries are found by step index in two lists, and a pointer entry also names
 * the step's buttons. Both locking methods record what they lock in _disabledButtons, and
 * EnableButtons undoes that record. They read the current step from TutorialManager when called,
 * so the step has to be set before locking.
 */
#include "tutorial/TutorialController.h"

#include <algorithm>

#include "core/Log.h"
#include "core/events/GameEvents.h"
#include "core/ui/InterfaceElement.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiFind.h"
#include "tutorial/TutorialManager.h"

namespace {

// The first entry with the index wins, and no match gives null. The result points into the list,
// so it must not be kept across a change to it.
const StepObject* FindEntry(const std::vector<StepObject>& list, int stepIndex) {
    for (const StepObject& entry : list)
        if (entry.stepIndex == stepIndex) return &entry;
    return nullptr;
}

}  // namespace

GameObject* TutorialController::FindPopup(int stepIndex) const {
    const StepObject* entry = FindEntry(_popups, stepIndex);
    return entry ? entry->gameObject : nullptr;
}

GameObject* TutorialController::FindPointer(int stepIndex) const {
    const StepObject* entry = FindEntry(_pointers, stepIndex);
    return entry ? entry->gameObject : nullptr;
}

const StepObject* TutorialController::FindPointerEntry(int stepIndex) const {
    return FindEntry(_pointers, stepIndex);
}

void TutorialController::ShowPopup(int stepIndex) {
    GameObject* popup = FindPopup(stepIndex);
    auto* element = popup ? popup->GetComponent<Tarnwick::UI::InterfaceElement>() : nullptr;
    // A missing popup is logged here, while HidePopup passes over it in silence.
    if (!element) {
        Tarnwick::Log::Warning("No popup for tutorial step " + std::to_string(stepIndex) + " in " + name());
        return;
    }
    element->Open();
}

void TutorialController::HidePopup(int stepIndex) {
    GameObject* popup = FindPopup(stepIndex);
    if (auto* element = popup ? popup->GetComponent<Tarnwick::UI::InterfaceElement>() : nullptr)
        element->Close();
}

void TutorialController::ShowPointer(int stepIndex) {
    if (GameObject* pointer = FindPointer(stepIndex)) pointer->SetActive(true);
}

void TutorialController::HidePointer(int stepIndex) {
    if (GameObject* pointer = FindPointer(stepIndex)) pointer->SetActive(false);
}

// A null entry gives an empty list. A button can appear twice when names match nested objects;
// both callers cope with that.
std::vector<Button*> TutorialController::StepButtons(const StepObject* entry) const {
    std::vector<Button*> out;
    const auto add = [&out](const std::string& name) {
        for (GameObject* object : UiFind::AllActive(name))
            for (Button* b : object->GetComponentsInChildren<Button>()) out.push_back(b);
    };
    if (entry)
        for (const std::string& name : entry->buttons) add(name);
    return out;
}

void TutorialController::DisableButtons() {
    // Gives back the previous lock first. Its buttons would otherwise fail the interactable test
    // below and could not be reopened for this step.
    EnableButtons();
    // Every usable button of every loaded scene, the persistent one included (the debug console's).
    std::vector<Button*> locked;
    for (Button* b : SceneManager::FindObjectsOfType<Button>())
        if (b->enabled() && b->interactable()) locked.push_back(b);
    for (Button* b : locked) b->SetInteractable(false);
    std::vector<Button*> usable = StepButtons(FindPointerEntry(TutorialManager::StepIndex()));
    for (const std::string& name : _ignoreButtons)
        for (GameObject* object : UiFind::AllActive(name))
            for (Button* b : object->GetComponentsInChildren<Button>()) usable.push_back(b);
    // Only buttons locked by this call are reopened, so one that was already unusable stays
    // unusable.
    for (Button* b : usable)
        if (std::find(locked.begin(), locked.end(), b) != locked.end()) b->SetInteractable(true);
    // The reopened ones are recorded too, so EnableButtons leaves them usable whatever happened to
    // them during the step.
    for (Button* b : locked) _disabledButtons.emplace_back(b);
}

// The reverse of DisableButtons: the current step's own buttons are locked and the others are left
// alone.
void TutorialController::DisableButtonsSwapped() {
    EnableButtons();
    const StepObject* entry = FindPointerEntry(TutorialManager::StepIndex());
    if (!entry) return;
    for (Button* b : StepButtons(entry)) {
        // Skips buttons that were already unusable, so EnableButtons does not switch them on
        // later. A button listed twice also stops here the second time.
        if (!b->enabled() || !b->interactable()) continue;
        b->SetInteractable(false);
        _disabledButtons.emplace_back(b);
    }
}

void TutorialController::EnableButtons() {
    for (const Ref<Button>& b : _disabledButtons)
        if (b) b->SetInteractable(true);
    // Emptying the record makes a repeated call harmless.
    _disabledButtons.clear();
}

void TutorialController::OnEnable() {
    if (TutorialManager::IsComplete()) return;
    Subscribe();
    subscribed_ = true;
}

void TutorialController::OnDisable() {
    // The flag is tested, not the tutorial's completion, because the tutorial may complete after
    // OnEnable subscribed.
    if (subscribed_) Unsubscribe();
    subscribed_ = false;
    // A scene that goes away gives its locks back (a button of the persistent scene stays).
    EnableButtons();
}

void TutorialController::Next() {
    if (GameEvents::current) GameEvents::current->TutorialNext();
}
