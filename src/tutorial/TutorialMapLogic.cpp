/*
 * Advances the tutorial on the map and prepares the game state that the next steps rely on. A
 * handler checks the step index together with the popup key or resource type, then writes any
 * cargo or Logs, and calls Next() last. That order matters, because Next() shows the following
 * step inside the call. The step numbers must agree with TutorialScript::FixedActionSteps, and an
 * event at another step changes nothing.
 */
#include "tutorial/TutorialMapLogic.h"

#include "core/events/GameEvents.h"
#include "core/events/MapEvents.h"
#include "save/PlayerData.h"
#include "tutorial/TutorialManager.h"

namespace {

// Raises the sawmill's Logs to `target` when it holds `target` - 1 or fewer, so the build and the
// first craft never fail for a few logs lost on the way.
void TopUpSawmillLogs(int target) {
    FactoryData* sawmill = PlayerData::factories.Find("sawmill");
    if (!sawmill) return;
    // Raises, never lowers: for a target of 13, a stock of 12 becomes 13 while 13 or 20 stays as
    // it is.
    if (sawmill->Resources().GetResource(ResourceType::Logs) <= target - 1)
        sawmill->Resources().SetResource(ResourceType::Logs, target);
}

}  // namespace

// Record 3 of the Logs is at 0.256, not 0.26: the positions are the bed's tutorial stack.
const char* TutorialMapLogic::LogsCargo() {
    // The adjacent literals join into one string of five records, each a JSON object ended by a
    // semicolon. Four lie side by side at y 1.665 and the fifth starts a second layer at 2.17.
    // Commas or line breaks between the records would change the stored format.
    return R"({"name":"Logs","position":{"x":-0.78,"y":1.665,"z":-0.1},"rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0}};)"
           R"({"name":"Logs","position":{"x":-0.26,"y":1.665,"z":-0.1},"rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0}};)"
           R"({"name":"Logs","position":{"x":0.256,"y":1.665,"z":-0.1},"rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0}};)"
           R"({"name":"Logs","position":{"x":0.78,"y":1.665,"z":-0.1},"rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0}};)"
           R"({"name":"Logs","position":{"x":-0.78,"y":2.17,"z":-0.1},"rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0}};)";
}

const char* TutorialMapLogic::PlanksCargo() {
    // Four records in the same format as the Logs, one for each combination of x at -0.52 or 0.52
    // and z at -1.3 or 1.3, all at one height.
    return R"({"name":"Planks","position":{"x":-0.52,"y":2.475,"z":1.3},"rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0}};)"
           R"({"name":"Planks","position":{"x":0.52,"y":2.475,"z":1.3},"rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0}};)"
           R"({"name":"Planks","position":{"x":-0.52,"y":2.475,"z":-1.3},"rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0}};)"
           R"({"name":"Planks","position":{"x":0.52,"y":2.475,"z":-1.3},"rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0}};)";
}

void TutorialMapLogic::Subscribe() {
    if (MapEvents* e = MapEvents::current) {
        e->OnSourcePopupOpen.Subscribe(this, &TutorialMapLogic::OnSourcePopupOpen);
        e->OnResourcePurchaseBegin.Subscribe(this, &TutorialMapLogic::OnResourcePurchase);
        e->OnBuildingPopupOpen.Subscribe(this, &TutorialMapLogic::OnBuildingPopupOpen);
        e->OnFactoryBuildingComplete.Subscribe(this, &TutorialMapLogic::OnFactoryBuilt);
        e->OnFactoryPopupOpen.Subscribe(this, &TutorialMapLogic::OnFactoryPopupOpen);
        e->OnMarketPopupOpen.Subscribe(this, &TutorialMapLogic::OnMarketPopupOpen);
        e->OnResourceImportBegin.Subscribe(this, &TutorialMapLogic::OnResourceImport);
        e->OnResourceExportBegin.Subscribe(this, &TutorialMapLogic::OnResourceExport);
        e->OnResourceSellBegin.Subscribe(this, &TutorialMapLogic::OnResourceSell);
    }
    // Trips are reported by GameEvents and not by MapEvents, so this subscription stands outside
    // the block above and does not depend on it.
    if (GameEvents* g = GameEvents::current) g->OnTripBegin.Subscribe(this, &TutorialMapLogic::OnClickDrive);
}

void TutorialMapLogic::Unsubscribe() {
    if (MapEvents* e = MapEvents::current) {
        e->OnSourcePopupOpen.Unsubscribe(this, &TutorialMapLogic::OnSourcePopupOpen);
        e->OnResourcePurchaseBegin.Unsubscribe(this, &TutorialMapLogic::OnResourcePurchase);
        e->OnBuildingPopupOpen.Unsubscribe(this, &TutorialMapLogic::OnBuildingPopupOpen);
        e->OnFactoryBuildingComplete.Unsubscribe(this, &TutorialMapLogic::OnFactoryBuilt);
        e->OnFactoryPopupOpen.Unsubscribe(this, &TutorialMapLogic::OnFactoryPopupOpen);
        e->OnMarketPopupOpen.Unsubscribe(this, &TutorialMapLogic::OnMarketPopupOpen);
        e->OnResourceImportBegin.Unsubscribe(this, &TutorialMapLogic::OnResourceImport);
        e->OnResourceExportBegin.Unsubscribe(this, &TutorialMapLogic::OnResourceExport);
        e->OnResourceSellBegin.Unsubscribe(this, &TutorialMapLogic::OnResourceSell);
    }
    if (GameEvents* g = GameEvents::current)
        g->OnTripBegin.Unsubscribe(this, &TutorialMapLogic::OnClickDrive);
}

void TutorialMapLogic::OnSourcePopupOpen(const std::string& key) {
    const int step = TutorialManager::StepIndex();
    // The forest's popup is asked for twice: at step 11 before the first trip, and at step 21
    // before the purchase of Logs at step 23.
    if ((step == 11 || step == 21) && key == "forest") Next();
}

// The three guided trips each need their own destination; a drive elsewhere leaves the step
// waiting. The else chain matters, since Next() has already changed the index that a further test
// would read.
void TutorialMapLogic::OnClickDrive(const std::string& key) {
    if (TutorialManager::StepIndex() == 13 && key == "forest") {
        Next();
    } else if (TutorialManager::StepIndex() == 37 && key == "sawmill") {
        // Stored before Next(), so the guided cargo is in place by the time anything reacts to the
        // new step.
        PlayerData::cargo.SetItems(LogsCargo(), 1);
        Next();
    } else if (TutorialManager::StepIndex() == 72 && key == "market") {
        PlayerData::cargo.SetItems(PlanksCargo(), 1);
        Next();
    }
}

void TutorialMapLogic::OnResourcePurchase(ResourceType resourceType) {
    if (TutorialManager::StepIndex() == 23 && resourceType == ResourceType::Logs) Next();
}

void TutorialMapLogic::OnBuildingPopupOpen(const std::string& key) {
    // The sawmill's building popup counts at steps 36, 41 and 53; other buildings are ignored at
    // each of them.
    if (key != "sawmill") return;
    const int step = TutorialManager::StepIndex();
    if (step == 36 || step == 41) {
        Next();
    } else if (step == 53) {
        // Comes ahead of the build at step 55: a stock of 12 or fewer becomes 13.
        TopUpSawmillLogs(13);
        Next();
    }
}

// The map screen opens the factory popup from the same build event; if it heard the event first,
// that popup's open came while the step was still 55 and did nothing, so the check runs here once
// more. Either order ends at step 57.
void TutorialMapLogic::OnFactoryBuilt() {
    // This guard also limits the review request: the index leaves 55 two lines on, so a later
    // build does not ask again in the same run through the steps.
    if (TutorialManager::StepIndex() != 55) return;
    if (GameEvents* g = GameEvents::current) g->RequestReview();
    Next();
    OnFactoryPopupOpen("sawmill");
}

void TutorialMapLogic::OnFactoryPopupOpen(const std::string& key) {
    if (TutorialManager::StepIndex() == 56 && key == "sawmill") {
        // After the build the first craft needs its own stock, so 7 or fewer becomes 8.
        TopUpSawmillLogs(8);
        Next();
    }
}

void TutorialMapLogic::OnMarketPopupOpen() {
    const int step = TutorialManager::StepIndex();
    if (step == 71 || step == 76) Next();
}

void TutorialMapLogic::OnResourceImport(ResourceType resourceType) {
    if (TutorialManager::StepIndex() == 42 && resourceType == ResourceType::Logs) {
        // Stores the same five Logs as the drive at step 37, just ahead of the unloading visit
        // that starts at step 43.
        PlayerData::cargo.SetItems(LogsCargo(), 1);
        Next();
    }
}

void TutorialMapLogic::OnResourceExport(ResourceType resourceType) {
    if (TutorialManager::StepIndex() == 60 && resourceType == ResourceType::Planks) Next();
}

void TutorialMapLogic::OnResourceSell(ResourceType resourceType) {
    if (TutorialManager::StepIndex() == 77 && resourceType == ResourceType::Planks) {
        // Stores the same four Planks as the drive at step 72, ahead of the last visit, which
        // starts at step 78.
        PlayerData::cargo.SetItems(PlanksCargo(), 1);
        Next();
    }
}
