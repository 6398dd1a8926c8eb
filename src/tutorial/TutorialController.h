#pragma once
#include <string>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "tutorial/StepObject.h"

class Button;

// The tutorial's part in one play scene: its popups and pointers by step, and the locking of the
// screen's buttons during an action step. TutorialManager calls it for the steps of its scene;
// the four scene scripts derive from it and advance the steps the player completes.
//
// Locking takes only buttons that are usable at that moment and gives back exactly those, so a
// button the game itself had made unusable (a purchase the player cannot afford) stays so.
// Main thread only.
class TutorialController : public Component {
public:
    // Authored.
    std::vector<StepObject> _popups;
    std::vector<StepObject> _pointers;
    std::vector<std::string> _ignoreButtons;  // usable during every action step of the scene
    // The buttons this controller locked for the current step.
    std::vector<Ref<Button>> _disabledButtons;

    // Opens the popup of that step (its InterfaceElement). A step without one: a warning.
    void ShowPopup(int stepIndex);
    void HidePopup(int stepIndex);
    // Shows or hides the pointer of that step, if it has one.
    void ShowPointer(int stepIndex);
    void HidePointer(int stepIndex);

    // Locks every usable button but the current step's and the ignore buttons.
    void DisableButtons();
    // Locks only the current step's buttons.
    void DisableButtonsSwapped();
    // Unlocks what DisableButtons or DisableButtonsSwapped locked.
    void EnableButtons();

    // The first entry for that step, or null.
    GameObject* FindPopup(int stepIndex) const;
    GameObject* FindPointer(int stepIndex) const;
    const StepObject* FindPointerEntry(int stepIndex) const;

protected:
    // The scene scripts subscribe here, only while the tutorial is unfinished, and unsubscribe
    // exactly what they subscribed, also when the tutorial finished in between.
    void OnEnable() override;
    void OnDisable() override;
    virtual void Subscribe() {}
    virtual void Unsubscribe() {}

    // Raises TutorialNext: the step advances at once, inside this call.
    static void Next();

private:
    std::vector<Button*> StepButtons(const StepObject* entry) const;
    bool subscribed_ = false;
};
