/*
 * Moves the tutorial forward when the player acts in the garage. While subscribed, the handlers
 * hear GarageEvents, compare the shared step index with their own limit and call Next(), which
 * advances before the event's raise returns. The two subscription lists must stay mirror images,
 * because a handler missing from the second one would stay registered after the unsubscribe.
 */
#include "tutorial/TutorialGarageLogic.h"

#include "core/events/GarageEvents.h"
#include "tutorial/TutorialManager.h"

void TutorialGarageLogic::Subscribe() {
    GarageEvents* e = GarageEvents::current;
    if (!e) return;
    e->OnVehiclePurchaseComplete.Subscribe(this, &TutorialGarageLogic::OnVehiclePurchased);
    e->OnBottomSectionChanged.Subscribe(this, &TutorialGarageLogic::OnSectionChanged);
    e->OnTrailerSelect.Subscribe(this, &TutorialGarageLogic::OnTrailerSelected);
    e->OnTrailerPurchaseComplete.Subscribe(this, &TutorialGarageLogic::OnTrailerPurchased);
    e->OnClickPlayButton.Subscribe(this, &TutorialGarageLogic::OnClickPlay);
}

void TutorialGarageLogic::Unsubscribe() {
    GarageEvents* e = GarageEvents::current;
    if (!e) return;
    e->OnVehiclePurchaseComplete.Unsubscribe(this, &TutorialGarageLogic::OnVehiclePurchased);
    e->OnBottomSectionChanged.Unsubscribe(this, &TutorialGarageLogic::OnSectionChanged);
    e->OnTrailerSelect.Unsubscribe(this, &TutorialGarageLogic::OnTrailerSelected);
    e->OnTrailerPurchaseComplete.Unsubscribe(this, &TutorialGarageLogic::OnTrailerPurchased);
    e->OnClickPlayButton.Unsubscribe(this, &TutorialGarageLogic::OnClickPlay);
}

void TutorialGarageLogic::OnVehiclePurchased(const std::string& key) {
    // One purchase moves one step, however far below the limit the index is: from 0 it leads to 1.
    if (TutorialManager::StepIndex() <= 2 && key == "mimas") Next();
}

void TutorialGarageLogic::OnSectionChanged(bool) {
    if (TutorialManager::StepIndex() <= 3) Next();
}

void TutorialGarageLogic::OnTrailerSelected(const std::string& name) {
    if (TutorialManager::StepIndex() <= 4 && name == "trailer_timber_hitch_single") Next();
}

void TutorialGarageLogic::OnTrailerPurchased(const std::string&) {
    if (TutorialManager::StepIndex() <= 5) Next();
}

void TutorialGarageLogic::OnClickPlay() {
    // Step 6 has no handler of its own here, so a press during it leads to 7.
    if (TutorialManager::StepIndex() <= 7) Next();
}
