// The four scene scripts: which event at which step advances the tutorial, and what they write.
#include <gtest/gtest.h>

#include <functional>

#include "core/events/GarageEvents.h"
#include "core/events/LocationEvents.h"
#include "core/events/MapEvents.h"
#include "location/LoadingManager.h"
#include "support/TutorialCargo.h"
#include "tutorial/TutorialFixture.h"
#include "world/TrailerController.h"

namespace {

int reviews = 0;
void CountReview() {
    ++reviews;
}
void OpenFactoryPopupFirst() {
    MapEvents::current->FactoryPopupOpen("sawmill");
}

class TutorialLogicTest : public TutorialTest {
protected:
    void SetUp() override {
        TutorialTest::SetUp();
        reviews = 0;
    }
    void TearDown() override {
        LoadingManager::SetActiveTrailerForTests(nullptr);
        TutorialTest::TearDown();
    }
    // The app at `step`, in the scene of that step.
    void At(int step) {
        StartApp(step);
        Load(StepSceneName(ShippedSteps()[step].scene));
        ASSERT_EQ(TutorialManager::StepIndex(), step);
    }
    int SawmillLogs() { return PlayerData::factories["sawmill"].Resources().GetResource(ResourceType::Logs); }
};

struct EventCase {
    const char* what;
    int step;
    std::function<void()> raise;
    int expected;
};

// Each garage handler accepts every step up to its limit; the keys it checks must match exactly.
TEST_F(TutorialLogicTest, TheGarageAdvancesUpToEachLimitAndOnlyForItsKeys) {
    const auto garage = [] { return GarageEvents::current; };
    const EventCase cases[] = {
        {"mimas at 0", 0, [&] { garage()->VehiclePurchaseComplete(std::string("mimas")); }, 1},
        {"another truck at 0", 0, [&] { garage()->VehiclePurchaseComplete(std::string("titan")); }, 0},
        {"mimas at 3", 3, [&] { garage()->VehiclePurchaseComplete(std::string("mimas")); }, 3},
        {"section at 3", 3, [&] { garage()->BottomSectionChanged(false); }, 4},
        {"section at 4", 4, [&] { garage()->BottomSectionChanged(true); }, 4},
        {"the timber trailer at 4", 4,
         [&] { garage()->TrailerSelect(std::string("trailer_timber_hitch_single")); }, 5},
        {"another trailer at 4", 4,
         [&] { garage()->TrailerSelect(std::string("trailer_dump_hitch_single")); }, 4},
        {"any trailer bought at 5", 5,
         [&] { garage()->TrailerPurchaseComplete(std::string("trailer_dump")); }, 6},
        {"a trailer bought at 6", 6,
         [&] { garage()->TrailerPurchaseComplete(std::string("trailer_timber_hitch_single")); }, 6},
        {"play at 7", 7, [&] { garage()->ClickPlayButton(); }, 8},
        {"play at 8", 8, [&] { garage()->ClickPlayButton(); }, 8},
    };
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        StartApp(c.step);
        Load("Garage");
        c.raise();
        EXPECT_EQ(TutorialManager::StepIndex(), c.expected);
    }
}

// At step 53 the sawmill's Logs are topped up to 13 when it holds 12 or fewer.
TEST_F(TutorialLogicTest, TheBuildingPopupAtFiftyThreeTopsTheSawmillUpToThirteen) {
    for (auto [before, after] : {std::pair{20, 20}, std::pair{13, 13}, std::pair{12, 13}, std::pair{0, 13}}) {
        SCOPED_TRACE(before);
        TearDown();
        SetUp();
        At(53);
        PlayerData::factories["sawmill"].Resources().SetResource(ResourceType::Logs, before);
        MapEvents::current->BuildingPopupOpen(std::string("sawmill"));
        EXPECT_EQ(SawmillLogs(), after);
        EXPECT_EQ(TutorialManager::StepIndex(), 54);
    }
}

// The completed build at 55 asks for one review and ends at 57 with at least 8 Logs, whether the
// map screen's factory popup opened before or after the script heard the build.
TEST_F(TutorialLogicTest, TheBuildAtFiftyFiveAdvancesTwiceAndAsksForOneReview) {
    for (const bool popupFirst : {false, true}) {
        SCOPED_TRACE(popupFirst ? "the factory popup heard first" : "the script heard first");
        TearDown();
        SetUp();
        StartApp(55);
        GameEvents::current->OnRequestReview.Subscribe(&CountReview);
        if (popupFirst) MapEvents::current->OnFactoryBuildingComplete.Subscribe(&OpenFactoryPopupFirst);
        Load("Map");
        if (!popupFirst) MapEvents::current->OnFactoryBuildingComplete.Subscribe(&OpenFactoryPopupFirst);
        PlayerData::factories["sawmill"].Resources().SetResource(ResourceType::Logs, 1);
        MapEvents::current->FactoryBuildingComplete();
        EXPECT_EQ(TutorialManager::StepIndex(), 57);
        EXPECT_EQ(reviews, 1);
        EXPECT_GE(SawmillLogs(), 8);
        MapEvents::current->OnFactoryBuildingComplete.Unsubscribe(&OpenFactoryPopupFirst);
        GameEvents::current->OnRequestReview.Unsubscribe(&CountReview);
    }
}

// The trips that carry the tutorial's cargo write it for the first trailer and leave the second's.
TEST_F(TutorialLogicTest, TheCargoTripsReplaceTheFirstTrailersCargoOnly) {
    struct Case {
        int step;
        std::function<void()> raise;
        std::string cargo;
    };
    const Case cases[] = {
        {37, [] { GameEvents::current->TripBegin(std::string("sawmill")); }, TutorialLogs()},
        {42, [] { MapEvents::current->ResourceImportBegin(ResourceType::Logs); }, TutorialLogs()},
        {72, [] { GameEvents::current->TripBegin(std::string("market")); }, TutorialPlanks()},
        {77, [] { MapEvents::current->ResourceSellBegin(ResourceType::Planks); }, TutorialPlanks()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        TearDown();
        SetUp();
        At(c.step);
        PlayerData::cargo.SetItems("first;", 1);
        PlayerData::cargo.SetItems("second;", 2);
        c.raise();
        EXPECT_EQ(PlayerData::cargo.GetItems(1), c.cargo);
        EXPECT_EQ(PlayerData::cargo.GetItems(2), "second;");
        EXPECT_EQ(TutorialManager::StepIndex(), c.step + 1);
    }
    // The wrong destination at 37 writes nothing and does not advance.
    TearDown();
    SetUp();
    At(37);
    PlayerData::cargo.SetItems("first;", 1);
    GameEvents::current->TripBegin(std::string("market"));
    EXPECT_EQ(PlayerData::cargo.GetItems(1), "first;");
    EXPECT_EQ(TutorialManager::StepIndex(), 37);
}

// The quantity slider: at least 5 at 29, the whole cargo on the trailers at 46 (none without a
// trailer set), more than 3 at 64.
TEST_F(TutorialLogicTest, TheSliderAdvancesAtTheValueEachStepWants) {
    struct Case {
        int step;
        int value;
        bool trailerSet;
        bool advances;
    };
    const Case cases[] = {{29, 4, true, false}, {29, 5, true, true},   {46, 3, true, false},
                          {46, 0, true, true},  {46, 0, false, false}, {64, 3, true, false},
                          {64, 4, true, true},  {81, 0, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.step) + " " + std::to_string(c.value) +
                     (c.trailerSet ? "" : " no trailer"));
        TearDown();
        SetUp();
        At(c.step);
        // An empty trailer set: its cargo amount is 0.
        auto* trailer = GameObject::Create("Trailers")->AddComponent<TrailerController>();
        LoadingManager::SetActiveTrailerForTests(c.trailerSet ? trailer : nullptr);
        LocationEvents::current->LoadingSliderValueChanged(c.value);
        EXPECT_EQ(TutorialManager::StepIndex(), c.step + (c.advances ? 1 : 0));
    }
}

// With the tutorial finished nothing the scripts hear changes the step, the cargo or a stock.
TEST_F(TutorialLogicTest, AFinishedTutorialChangesNothing) {
    store().SetInt("gm_tutorial_complete", 1);
    StartApp(53);
    Load("Map");
    PlayerData::cargo.SetItems("first;", 1);
    PlayerData::factories["sawmill"].Resources().SetResource(ResourceType::Logs, 2);
    GameEvents::current->OnRequestReview.Subscribe(&CountReview);
    MapEvents::current->BuildingPopupOpen(std::string("sawmill"));
    MapEvents::current->FactoryBuildingComplete();
    MapEvents::current->FactoryPopupOpen(std::string("sawmill"));
    GameEvents::current->TripBegin(std::string("sawmill"));
    MapEvents::current->ResourceImportBegin(ResourceType::Logs);
    GameEvents::current->TutorialNext();
    GameEvents::current->OnRequestReview.Unsubscribe(&CountReview);
    EXPECT_EQ(TutorialManager::StepIndex(), 53);
    EXPECT_EQ(PlayerData::cargo.GetItems(1), "first;");
    EXPECT_EQ(SawmillLogs(), 2);
    EXPECT_EQ(reviews, 0);
}

// Each bay visit's fixed steps, in order, by the events a visit raises.
TEST_F(TutorialLogicTest, EachBayVisitAdvancesThroughItsSteps) {
    for (const int first : {25, 43, 61, 78}) {
        SCOPED_TRACE(first);
        TearDown();
        SetUp();
        At(first);
        auto* trailer = GameObject::Create("Trailers")->AddComponent<TrailerController>();
        LoadingManager::SetActiveTrailerForTests(trailer);
        LocationEvents* e = LocationEvents::current;
        const bool loads = first == 25 || first == 61;
        const std::vector<std::function<void()>> visit = {
            [&] { e->LoadingAreaEnter(); },
            [&] { e->SelectionPopupOpen(); },
            [&] { e->LoadingPopupOpen(); },
            [&] { GameEvents::current->TutorialNext(); },  // the popup about the slider, or none
            [&] {
                e->LoadingSliderValueChanged(first == 25 ? 5 : first == 61 ? 4 : 0);
            },
            [&] { loads ? e->LoadingBegin() : e->UnloadingBegin(); },
            [&] { loads ? e->LoadingComplete() : e->UnloadingComplete(); },
            [&] { GameEvents::current->TutorialNext(); },  // the popup after the sequence
            [&] { e->LoadingPopupClose(); },
            [&] { GameEvents::current->TripFinish(std::string("forest")); },
        };
        for (size_t i = 0; i < visit.size(); ++i) {
            // Only the first visit explains the slider: elsewhere its step follows the choice.
            if (i == 3 && first != 25) continue;
            const int before = TutorialManager::StepIndex();
            visit[i]();
            EXPECT_EQ(TutorialManager::StepIndex(), before + 1) << "event " << i;
        }
    }
}

}  // namespace

namespace {

// Once a bay's sequence has completed, a restart resumes after the visit, on the map: a replayed
// forest purchase would want 5 more Logs on a trailer that holds 8 with 5 aboard, and the tutorial
// would wait for ever.
TEST_F(TutorialLogicTest, ACompletedSequenceStoresTheStepAfterItsVisit) {
    struct Case {
        int step;
        bool loads;
        int resume;
    };
    for (const Case& c : {Case{31, true, 35}, Case{48, false, 52}, Case{66, true, 70}, Case{83, false, 87}}) {
        SCOPED_TRACE(c.step);
        TearDown();
        SetUp();
        At(c.step);
        if (c.loads)
            LocationEvents::current->LoadingComplete();
        else
            LocationEvents::current->UnloadingComplete();
        EXPECT_EQ(TutorialManager::StepIndex(), c.step + 1);
        EXPECT_EQ(store().GetInt("gm_tutorial_step", -1), c.resume);
        EXPECT_EQ(ShippedSteps()[c.resume].scene, StepScene::Map);
    }
}

}  // namespace
