/*
 * Advances the tutorial when a trip finishes at the place the current step expects.
 */
#include "tutorial/TutorialWorldLogic.h"

#include "core/events/GameEvents.h"
#include "tutorial/TutorialManager.h"

void TutorialWorldLogic::Subscribe() {
    if (GameEvents* e = GameEvents::current) e->OnTripFinish.Subscribe(this, &TutorialWorldLogic::OnArrive);
}

void TutorialWorldLogic::Unsubscribe() {
    if (GameEvents* e = GameEvents::current) e->OnTripFinish.Unsubscribe(this, &TutorialWorldLogic::OnArrive);
}

void TutorialWorldLogic::OnArrive(const std::string& key) {
    const int step = TutorialManager::StepIndex();
    // Index and key must match together: at step 39 "sawmill" calls Next, while "forest" changes
    // nothing.
    if ((step == 19 && key == "forest") || (step == 39 && key == "sawmill") ||
        (step == 74 && key == "market"))
        Next();
}
