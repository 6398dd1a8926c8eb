/*
 * Moves the tutorial through the four loading-bay visits by matching location events against fixed
 * step numbers. Visits one and three load (steps 25 to 34 and 61 to 69), visits two and four
 * unload (43 to 51 and 78 to 86), so the shared handlers list four numbers and the loading or
 * unloading ones two. An event at another step is ignored. The numbers must agree with
 * TutorialScript::FixedActionSteps.
 */
#include "tutorial/TutorialLocationLogic.h"

#include <algorithm>
#include <initializer_list>

#include "core/events/GameEvents.h"
#include "core/events/LocationEvents.h"
#include "location/LoadingManager.h"
#include "tutorial/TutorialManager.h"
#include "world/TrailerController.h"

namespace {

// Reads the index once per event, before Next() changes it, so one event cannot match two steps in
// a row.
bool StepIsOneOf(std::initializer_list<int> steps) {
    return std::find(steps.begin(), steps.end(), TutorialManager::StepIndex()) != steps.end();
}

}  // namespace

void TutorialLocationLogic::Subscribe() {
    if (LocationEvents* e = LocationEvents::current) {
        e->OnLoadingAreaEnter.Subscribe(this, &TutorialLocationLogic::OnLoadingAreaEnter);
        e->OnSelectionPopupOpen.Subscribe(this, &TutorialLocationLogic::OnLoadingButtonClick);
        e->OnLoadingPopupOpen.Subscribe(this, &TutorialLocationLogic::OnSelectAutomaticLoading);
        e->OnLoadingSliderValueChanged.Subscribe(this, &TutorialLocationLogic::OnSliderValueChaged);
        e->OnLoadingBegin.Subscribe(this, &TutorialLocationLogic::OnLoadingBegin);
        e->OnUnloadingBegin.Subscribe(this, &TutorialLocationLogic::OnUnloadingBegin);
        e->OnLoadingComplete.Subscribe(this, &TutorialLocationLogic::OnLoadingComplete);
        e->OnUnloadingComplete.Subscribe(this, &TutorialLocationLogic::OnUnloadingFinish);
        e->OnLoadingPopupClose.Subscribe(this, &TutorialLocationLogic::OnLoadingPopupClosed);
    }
    // Leaving the bay is heard through GameEvents, which is tested separately: either event object
    // may be absent without losing the other's subscriptions.
    if (GameEvents* g = GameEvents::current)
        g->OnTripFinish.Subscribe(this, &TutorialLocationLogic::OnLocationLeave);
}

void TutorialLocationLogic::Unsubscribe() {
    if (LocationEvents* e = LocationEvents::current) {
        e->OnLoadingAreaEnter.Unsubscribe(this, &TutorialLocationLogic::OnLoadingAreaEnter);
        e->OnSelectionPopupOpen.Unsubscribe(this, &TutorialLocationLogic::OnLoadingButtonClick);
        e->OnLoadingPopupOpen.Unsubscribe(this, &TutorialLocationLogic::OnSelectAutomaticLoading);
        e->OnLoadingSliderValueChanged.Unsubscribe(this, &TutorialLocationLogic::OnSliderValueChaged);
        e->OnLoadingBegin.Unsubscribe(this, &TutorialLocationLogic::OnLoadingBegin);
        e->OnUnloadingBegin.Unsubscribe(this, &TutorialLocationLogic::OnUnloadingBegin);
        e->OnLoadingComplete.Unsubscribe(this, &TutorialLocationLogic::OnLoadingComplete);
        e->OnUnloadingComplete.Unsubscribe(this, &TutorialLocationLogic::OnUnloadingFinish);
        e->OnLoadingPopupClose.Unsubscribe(this, &TutorialLocationLogic::OnLoadingPopupClosed);
    }
    if (GameEvents* g = GameEvents::current)
        g->OnTripFinish.Unsubscribe(this, &TutorialLocationLogic::OnLocationLeave);
}

void TutorialLocationLogic::OnLoadingAreaEnter() {
    if (StepIsOneOf({25, 43, 61, 78})) Next();
}

void TutorialLocationLogic::OnLoadingButtonClick() {
    if (StepIsOneOf({26, 44, 62, 79})) Next();
}

void TutorialLocationLogic::OnSelectAutomaticLoading() {
    if (StepIsOneOf({27, 45, 63, 80})) Next();
}

// Each visit has its own goal for the slider: step 29 takes 5 or more, step 64 takes 4 or more,
// and the unloading steps 46 and 81 take exactly the trailer's cargo amount. With a cargo of 5, a
// value of 4 leaves the tutorial waiting. Once the goal is met the index has moved on, so further
// slider values during the same drag do nothing.
void TutorialLocationLogic::OnSliderValueChaged(int value) {
    const int step = TutorialManager::StepIndex();
    if (step == 29) {
        if (value >= 5) Next();
    } else if (step == 46 || step == 81) {
        // Without a trailer set there is no cargo amount to match.
        const TrailerController* trailer = LoadingManager::ActiveTrailer();
        if (trailer && value == trailer->GetCargoAmount()) Next();
    } else if (step == 64) {
        if (value > 3) Next();
    }
}

void TutorialLocationLogic::OnLoadingBegin() {
    if (StepIsOneOf({30, 65})) Next();
}

void TutorialLocationLogic::OnUnloadingBegin() {
    if (StepIsOneOf({47, 82})) Next();
}

void TutorialLocationLogic::OnLoadingComplete() {
    // Steps 32 and 67 follow at once; closing the loading popup counts from 33 and 68 on.
    if (StepIsOneOf({31, 66})) Next();
}

void TutorialLocationLogic::OnUnloadingFinish() {
    if (StepIsOneOf({48, 83})) Next();
}

void TutorialLocationLogic::OnLoadingPopupClosed() {
    if (StepIsOneOf({33, 50, 68, 85})) Next();
}

void TutorialLocationLogic::OnLocationLeave(const std::string&) {
    if (StepIsOneOf({34, 51, 69, 86})) Next();
}
