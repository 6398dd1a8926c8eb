/*
 * Drives the popups of the loading bay screen through scripted taps and raised location events. A
 * test opens the screen for a described visit, presses the loading button and compares the open
 * popups, the shown text and the log of popup events. Which popup answers the button depends on
 * the trailer, on the cargo aboard against the pending resource, and on whether automatic loading
 * was chosen before. The remaining tests cover selling or discarding foreign cargo and hiding the
 * screen while a loading sequence runs.
 */
#include <string>
#include <vector>

#include "location/LocationScreenFixture.h"
#include "location/PointCraneView.h"
#include "location/PointLoadingPopup.h"
#include "platform/store/KeyValueStore.h"
#include "support/TutorialCargo.h"

namespace {

const std::vector<std::string> kPopups = {"PointTrailerPopup", "PointWarningPopup", "PointSelectionPopup",
                                          "PointLoadingPopup", "PointCraneView"};

// Returns the open popups in the order of kPopups. Comparing the result with a list of one name
// therefore proves two things at once: that popup is open and the other four are closed.
std::vector<std::string> OpenPopups() {
    std::vector<std::string> open;
    for (const std::string& p : kPopups)
        if (!UiFind::AllActive(p).empty()) open.push_back(p);
    return open;
}

TEST_F(LocationScreenTest, TheLoadingButtonIsShownOnlyWhileTheTruckStandsInTheLoadingArea) {
    Open({});
    EXPECT_FALSE(Shown("loadingButton"));
    // The area events are raised directly, so the button's reaction is tested without driving the
    // truck anywhere.
    LocationEvents::current->LoadingAreaEnter();
    EXPECT_TRUE(Shown("loadingButton"));
    LocationEvents::current->LoadingAreaExit();
    EXPECT_FALSE(Shown("loadingButton"));
    // Nothing but the driving screen is up when the bay opens.
    EXPECT_TRUE(OpenPopups().empty());
    EXPECT_TRUE(Shown("UseGas"));
}

// `cargo` and `units` describe what is already aboard and `pending` what the visit wants to load.
// `popup` is the single popup that should open for the combination.
struct Decision {
    const char* what;
    std::string trailer;
    std::string cargo;
    int units;
    ResourceType pending;
    std::string popup;
};

// GoogleTest finds this overload through the type's namespace and prints the case's name on a
// failure. Without it, the struct would be shown as raw bytes.
void PrintTo(const Decision& d, std::ostream* os) {
    *os << d.what;
}

class LoadingButtonDecision : public LocationScreenTest, public ::testing::WithParamInterface<Decision> {};

// The checks have an order: a missing trailer comes before other cargo, and other cargo before the
// selection. The first case below meets both of the first two conditions and must stop at the
// trailer popup.
TEST_P(LoadingButtonDecision, OpensTheFirstMatchingPopup) {
    const Decision& d = GetParam();
    BayVisit visit;
    visit.action = LocationAction::Import;
    visit.location = "sawmill";
    visit.resource = d.pending;
    visit.trailer = d.trailer;
    visit.cargo1 = d.cargo;
    visit.units = d.units;
    Open(visit);
    PressLoadingButton();
    EXPECT_EQ(OpenPopups(), std::vector<std::string>{d.popup});
}

// The last argument turns `what` into the test's name. GoogleTest accepts only letters, digits and
// underscores there and needs each name to be unique, so a new case must not use spaces.
INSTANTIATE_TEST_SUITE_P(Cases, LoadingButtonDecision,
                         ::testing::Values(
                             // With no trailer selected the saved cargo of a trailer set is never looked at.
                             Decision{"NoTrailerEvenWithOtherCargoSaved", "none", TutorialLogs(), 5,
                                      ResourceType::Planks, "PointTrailerPopup"},
                             Decision{"OtherCargoAboard", "trailer_timber_hitch_single", TutorialLogs(), 5,
                                      ResourceType::Planks, "PointWarningPopup"},
                             Decision{"EmptyTrailersPassForAnyResource", "trailer_timber_hitch_single", "", 0,
                                      ResourceType::Planks, "PointSelectionPopup"},
                             Decision{"TheSameCargoAboard", "trailer_timber_hitch_single", TutorialLogs(), 5,
                                      ResourceType::Logs, "PointSelectionPopup"}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(LocationScreenTest, ASelectedTrailerWhoseSetIsGoneCountsAsNoTrailer) {
    BayVisit visit;
    visit.cargo1 = LogsAboard(2);
    visit.units = 2;
    Open(visit);
    // Only the object in the scene is removed; nothing here changes the saved trailer selection.
    // The button therefore has to go by the active trailer and not by the save alone.
    GameObject::Destroy(trailer->gameObject());
    Step(2);
    ASSERT_EQ(LoadingManager::ActiveTrailer(), nullptr);
    PressLoadingButton();
    EXPECT_EQ(OpenPopups(), std::vector<std::string>{"PointTrailerPopup"});
    Play("tap PointTrailerPopup/Close");
    EXPECT_TRUE(OpenPopups().empty());
}

TEST_F(LocationScreenTest, OnceAutomaticLoadingWasChosenTheButtonOpensTheLoadingPopupDirectly) {
    Open({});
    PressLoadingButton();
    EXPECT_EQ(log.With("SelectionPopup"), std::vector<std::string>{"SelectionPopupOpen"});
    Play("tap SelectAutomatic");
    EXPECT_EQ(OpenPopups(), std::vector<std::string>{"PointLoadingPopup"});
    // The log still holds the opening from the first press, so choosing a mode adds just the
    // close.
    EXPECT_EQ(log.With("SelectionPopup"),
              (std::vector<std::string>{"SelectionPopupOpen", "SelectionPopupClose"}));
    EXPECT_TRUE(ui->automaticLoadingEnabled());
    Play("tap PointLoadingPopup/Close");
    EXPECT_TRUE(OpenPopups().empty());
    // Emptied so that the last check speaks only of the second press: the selection popup must not
    // even open and close again in passing.
    log.seen.clear();
    Play("tap loadingButton");
    EXPECT_EQ(OpenPopups(), std::vector<std::string>{"PointLoadingPopup"});
    EXPECT_TRUE(log.With("SelectionPopup").empty());
}

TEST_F(LocationScreenTest, TheCraneChoiceIsLockedUntilTheTutorialIsDoneAndDoesNotSkipTheChoiceLater) {
    Open({});
    PressLoadingButton();
    EXPECT_TRUE(Shown("tutorialLockPanel"));
    // The lock lies over the crane choice: a finger on it reaches no button.
    InputScriptRunner blocked = InputScriptRunner::FromText("tap SelectManual", "bay.txt");
    // The script gets at most ten steps, so a tap that keeps waiting for its button cannot hang
    // the test. Failure is the expected end here, which is why Play is not used.
    for (int i = 0; i < 10 && !blocked.done(); ++i) blocked.Step();
    EXPECT_TRUE(blocked.failed());
    Play("tap PointSelectionPopup/Close");

    // The flag is set while the popup is closed, and the next opening has to show the choice
    // without its lock.
    KeyValueStore::Current().SetInt("gm_tutorial_complete", 1);
    Play("tap loadingButton");
    EXPECT_FALSE(Shown("tutorialLockPanel"));
    log.seen.clear();
    Play("tap SelectManual");
    EXPECT_EQ(OpenPopups(), std::vector<std::string>{"PointCraneView"});
    EXPECT_EQ(log.With("Crane"), std::vector<std::string>{"CraneSelected true"});
    EXPECT_FALSE(ui->automaticLoadingEnabled());
    // Unlike the automatic choice, the crane choice is not a shortcut for later presses: automatic
    // loading stays off, so the button asks again.
    Play("tap loadingButton");
    EXPECT_TRUE(Shown("PointSelectionPopup"));
}

TEST_F(LocationScreenTest, TheWarningSellsHalfTheLoadAtThePriceOfTheTypeAboardAfterTheVideo) {
    BayVisit visit;
    visit.action = LocationAction::Import;
    visit.location = "sawmill";
    visit.resource = ResourceType::Planks;
    visit.cargo1 = TutorialLogs();
    visit.units = 5;
    Open(visit);
    // The balance is set after Open, so the sums below start from exactly 100 whatever the opening
    // did.
    PlayerData::general.SetCoins(100);
    PressLoadingButton();
    ASSERT_TRUE(Shown("PointWarningPopup"));
    // 5 Logs at 7 make 35, half of it truncated.
    EXPECT_EQ(Text("sellText"), "<sprite=0> Sell / 17 <sprite=\"coin\" index=0>");
    // The two images must not be swapped: the logs are the cargo aboard, the planks the resource
    // picked for this visit.
    EXPECT_EQ(UiFind::Control("resourceActualImage")->GetComponent<Image>()->sprite(), "resource_logs");
    EXPECT_EQ(UiFind::Control("resourceSelectedImage")->GetComponent<Image>()->sprite(), "resource_planks");
    EXPECT_EQ(UiFind::Control("PointWarningPopup/trailerImage")->GetComponent<Image>()->sprite(),
              "trailer_timber_hitch_single");

    // A skipped video sells nothing.
    Play("tap PlayAds");
    EXPECT_EQ(AdsManager::rewardType(), RewardType::SellExcess);
    ASSERT_TRUE(ads->Skip());
    EXPECT_EQ(PlayerData::general.Coins(), 100);
    EXPECT_TRUE(Shown("PointWarningPopup"));

    Play("tap PlayAds");
    // The payment is 17 doubled, 34 on top of 100. The saved cargo is cleared and the popup closed
    // at once, without a Step in between.
    ASSERT_TRUE(ads->Complete());
    // IncreaseMoney(Coins, 17), which doubles coin income.
    EXPECT_EQ(PlayerData::general.Coins(), 134);
    EXPECT_EQ(PlayerData::cargo.GetItems(1), "");
    EXPECT_FALSE(Shown("PointWarningPopup"));
    // The units on the trailer in the scene are checked only after two steps, unlike the saved
    // cargo above.
    Step(2);
    EXPECT_EQ(trailer->GetCargoAmount(), 0);
    // An empty trailer suits any resource, so the same button now leads past the warning to the
    // selection.
    Play("tap loadingButton");
    EXPECT_TRUE(Shown("PointSelectionPopup"));
}

TEST_F(LocationScreenTest, DiscardingEmptiesEveryTrailersSavedCargoWithoutPaying) {
    BayVisit visit;
    visit.action = LocationAction::Purchase;
    visit.resource = ResourceType::Logs;
    // The double set has two trailers with a saved cargo each, 2 and 3 planks for the 5 units of
    // the visit. A discard that cleared only the first would fail on the second check.
    visit.trailer = "trailer_timber_hitch_double";
    visit.cargo1 = PlanksAboard(2);
    visit.cargo2 = PlanksAboard(3);
    visit.units = 5;
    Open(visit);
    PlayerData::general.SetCoins(100);
    PressLoadingButton();
    ASSERT_TRUE(Shown("PointWarningPopup"));
    Play("tap DeleteCargo");
    EXPECT_EQ(PlayerData::cargo.GetItems(1), "");
    EXPECT_EQ(PlayerData::cargo.GetItems(2), "");
    EXPECT_EQ(PlayerData::general.Coins(), 100);
    EXPECT_FALSE(Shown("PointWarningPopup"));
    // The popup has stopped listening: a later sell-excess reward pays nothing.
    AdsEvents::current->SellExcess();
    EXPECT_EQ(PlayerData::general.Coins(), 100);
    Play("tap loadingButton");
    EXPECT_TRUE(Shown("PointSelectionPopup"));
}

// Holds pointers to the event methods, so one loop body can raise the begin and complete of either
// sequence through `->*`.
struct Sequence {
    const char* what;
    void (LocationEvents::*begin)();
    void (LocationEvents::*complete)();
};

TEST_F(LocationScreenTest, BothCanvasesAreHiddenFromTheBeginToTheCompleteOfEachSequence) {
    Open({});
    // The canvas is looked up once, before the first sequence hides it, and the same pointer then
    // serves for the hidden and the shown state.
    GameObject* location = UiFind::Control("LocationCanvas");
    ASSERT_NE(location, nullptr);
    for (const Sequence& s :
         {Sequence{"loading", &LocationEvents::LoadingBegin, &LocationEvents::LoadingComplete},
          Sequence{"unloading", &LocationEvents::UnloadingBegin, &LocationEvents::UnloadingComplete}}) {
        SCOPED_TRACE(s.what);
        (LocationEvents::current->*s.begin)();
        EXPECT_FALSE(gameplayCanvas->activeSelf());
        EXPECT_FALSE(location->activeSelf());
        Step(3);
        (LocationEvents::current->*s.complete)();
        EXPECT_TRUE(gameplayCanvas->activeSelf());
        EXPECT_TRUE(location->activeSelf());
    }
}

TEST_F(LocationScreenTest, TheLoadingPopupComesBackRefreshedAfterASequence) {
    BayVisit visit;
    // The two units aboard are logs, like the resource of the default visit, so the button leads
    // to the selection popup and not to the warning.
    visit.cargo1 = LogsAboard(2);
    visit.units = 2;
    Open(visit);
    PlayerData::sources["forest"].Resources().SetLogs(10);
    PressLoadingButton();
    Play("tap SelectAutomatic");
    EXPECT_EQ(Text("availableText"), "Available: <sprite=0> 10");
    LocationEvents::current->LoadingBegin();
    // The stock changes from 10 to 7 while the popup is hidden. Showing the old popup again
    // untouched would still read 10, so the new text proves that the amounts were read again.
    PlayerData::sources["forest"].Resources().SetLogs(7);
    log.seen.clear();
    LocationEvents::current->LoadingComplete();
    EXPECT_TRUE(Shown("PointLoadingPopup"));
    EXPECT_EQ(Text("availableText"), "Available: <sprite=0> 7");
    // The log was cleared during the sequence, so exactly one opening must come from its
    // completion.
    EXPECT_EQ(log.With("LoadingPopup"), std::vector<std::string>{"LoadingPopupOpen"});
}

}  // namespace
