/*
 * Plays the crane screen through taps, held buttons and keys, and checks the events it raises
 * against the pictures, texts and buttons it shows. Input travels from a control to an event and
 * back into the view, so some tests raise the event themselves to prove that the view follows
 * events and not just its own taps. The spawn button is covered separately: which action shows it,
 * what amount it prints, and how the five-second countdown blocks and frees it. Stocks are set
 * before the screen is opened, because the amounts are read from them at that point.
 */
#include <string>
#include <vector>

#include "location/LocationScreenFixture.h"
#include "location/PointCraneView.h"
#include "platform/store/KeyValueStore.h"

namespace {

// The crane view as a player reaches it: the tutorial done, the loading button, the crane choice.
class CraneViewTest : public LocationScreenTest {
protected:
    // The tutorial flag is stored before the bay opens, so the screen comes up with the tutorial
    // already done. A failed ASSERT here returns from this helper only; the calling test goes on.
    void OpenCrane(const BayVisit& visit) {
        KeyValueStore::Current().SetInt("gm_tutorial_complete", 1);
        Open(visit);
        PressLoadingButton();
        Play("tap SelectManual");
        ASSERT_TRUE(Shown("PointCraneView"));
    }
    PointCraneView* view() const { return UiFind::Control("PointCraneView")->GetComponent<PointCraneView>(); }
    static BayVisit Pending(LocationAction action, ResourceType type, const std::string& location) {
        BayVisit v;
        v.action = action;
        v.resource = type;
        v.location = location;
        return v;
    }
};

TEST_F(CraneViewTest, TheToggleSwapsTheDrivingControlsForTheCraneControlsAndBack) {
    OpenCrane({});
    // The log filters by the beginning of the event text. Opening the crane view raises the
    // selection once, without any use of the toggle.
    EXPECT_EQ(log.With("CraneSelected"), std::vector<std::string>{"CraneSelected true"});
    // The icon on the toggle shows the mode a tap would lead to: the truck while the crane is
    // being worked, the crane while driving.
    struct Shows {
        bool driving, crane, truckIcon, craneIcon;
    };
    auto expect = [](const Shows& s) {
        EXPECT_EQ(Shown("UseGas"), s.driving);
        EXPECT_EQ(Shown("ChangeCamera"), s.driving);
        EXPECT_EQ(Shown("CraneRotate:-1"), s.crane);
        EXPECT_EQ(Shown("CraneCatch"), s.crane);
        EXPECT_EQ(Shown("vehicleImage"), s.truckIcon);
        EXPECT_EQ(Shown("craneImage"), s.craneIcon);
    };
    expect({false, true, true, false});
    Play("tap ChangeControls");
    expect({true, false, false, true});
    EXPECT_FALSE(view()->isCraneActivated());
    Play("tap ChangeControls");
    expect({false, true, true, false});
    EXPECT_EQ(log.With("CraneSelected"),
              (std::vector<std::string>{"CraneSelected true", "CraneSelected false", "CraneSelected true"}));
    // The view follows a selection raised elsewhere, and the toggle flips from there.
    InputEvents::current->CraneSelected(false);
    expect({true, false, false, true});
    // After the outside event the view is in driving mode, so the flip must give true. A toggle
    // that kept its own idea of the mode would raise false a second time.
    Play("tap ChangeControls");
    EXPECT_EQ(log.seen.back(), "CraneSelected true");
    // The driving screen's HUD stays on while its controls are swapped out.
    EXPECT_TRUE(gameplayCanvas->activeSelf());
    EXPECT_TRUE(gameplayCanvas->GetComponent<GameplayHUD>()->isActiveAndEnabled());
}

TEST_F(CraneViewTest, TheHookPictureFollowsEveryCatchEventAlsoAReleaseFromATrailerBed) {
    OpenCrane({});
    // With the hook open the button offers the catch picture; once it is closed it offers the
    // release picture.
    EXPECT_TRUE(Shown("hookCatchImage"));
    EXPECT_FALSE(Shown("hookReleaseImage"));
    Play("tap CraneCatch");
    EXPECT_EQ(log.With("CraneCatch"), std::vector<std::string>{"CraneCatch true"});
    EXPECT_FALSE(Shown("hookCatchImage"));
    EXPECT_TRUE(Shown("hookReleaseImage"));
    // A bed releases the hook when a carried unit reaches it.
    InputEvents::current->CraneCatch(false);
    EXPECT_TRUE(Shown("hookCatchImage"));
    EXPECT_FALSE(Shown("hookReleaseImage"));
    EXPECT_FALSE(view()->isCraneHookActivated());
    // The outside release must also have reset the view's own flag. Had only the picture changed,
    // this tap would raise CraneCatch false.
    Play("tap CraneCatch");
    EXPECT_EQ(log.With("CraneCatch").back(), "CraneCatch true");
}

TEST_F(CraneViewTest, EachHoldButtonRaisesItsAxisWhileHeldAndZeroOnRelease) {
    OpenCrane({});
    // The event is the name without the axis. For CraneLift:-1 on key O the log must read
    // CraneLift -1 on press and CraneLift 0 on release.
    struct Hold {
        std::string control, key, event;
        int axis;
    };
    const std::vector<Hold> holds = {{"CraneRotate:-1", "J", "CraneRotate", -1},
                                     {"CraneRotate:1", "L", "CraneRotate", 1},
                                     {"CraneMove:1", "I", "CraneMove", 1},
                                     {"CraneMove:-1", "K", "CraneMove", -1},
                                     {"CraneLift:1", "U", "CraneLift", 1},
                                     {"CraneLift:-1", "O", "CraneLift", -1},
                                     {"CraneRotateHook:-1", "N", "CraneRotateHook", -1},
                                     {"CraneRotateHook:1", "M", "CraneRotateHook", 1}};
    for (const Hold& h : holds) {
        SCOPED_TRACE(h.control);
        const std::vector<std::string> expected = {h.event + " " + std::to_string(h.axis), h.event + " 0"};
        log.seen.clear();
        // Holding for 0.3 seconds spans many frames, yet two entries are expected: the axis is
        // raised when it changes, not on every frame.
        Play("hold " + h.control + " 0.3");
        EXPECT_EQ(log.seen, expected);
        // The key does the same through the same control.
        log.seen.clear();
        UiInput::Current().KeyDown(h.key);
        Step(5);
        EXPECT_EQ(log.seen, std::vector<std::string>{expected[0]});
        UiInput::Current().KeyUp(h.key);
        EXPECT_EQ(log.seen, expected);
    }
    // Switching to driving while a motion is held stops it.
    log.seen.clear();
    UiInput::Current().KeyDown("U");
    Play("tap ChangeControls");
    UiInput::Current().KeyUp("U");
    // There is exactly one zero and it follows the selection event, so the switch and the late key
    // release do not both report the stop.
    EXPECT_EQ(log.seen, (std::vector<std::string>{"CraneLift 1", "CraneSelected false", "CraneLift 0"}));
    // Returns to the crane controls, because the Space key works through the catch button and
    // needs it on screen.
    Play("tap ChangeControls");
    log.seen.clear();
    UiInput::Current().KeyDown("Space");
    UiInput::Current().KeyUp("Space");
    EXPECT_EQ(log.seen, std::vector<std::string>{"CraneCatch true"});
    UiInput::Current().KeyDown("V");
    UiInput::Current().KeyUp("V");
    EXPECT_EQ(log.seen.back(), "CraneSelected false");
    // With the crane's controls put away its keys press nothing.
    log.seen.clear();
    UiInput::Current().KeyDown("J");
    UiInput::Current().KeyUp("J");
    EXPECT_TRUE(log.seen.empty());
}

TEST_F(CraneViewTest, APurchaseButtonTapSpawnsRefreshesTheStockAndWaitsFiveSeconds) {
    PlayerData::sources["forest"].Resources().SetLogs(12);
    OpenCrane(Pending(LocationAction::Purchase, ResourceType::Logs, "forest"));
    EXPECT_TRUE(Shown("purchaseButton"));
    EXPECT_FALSE(Shown("exportButton"));
    EXPECT_EQ(Text("purchaseTypeText"), "LOGS");
    EXPECT_EQ(Text("purchaseAmountText"), "<sprite=0> 12");
    EXPECT_FALSE(Shown("countdownButton"));

    // The stock is lowered by hand before the tap and the text is read after it, so 11 can appear
    // only if the view reads the stock again.
    PlayerData::sources["forest"].Resources().SetLogs(11);  // as the spawn takes one
    Play("tap purchaseButton");
    EXPECT_EQ(purchases, 1);
    EXPECT_EQ(Text("purchaseAmountText"), "<sprite=0> 11");
    std::vector<std::string> texts;
    // Each pass reads the text, tries the covered button and then lets one second go by, so the
    // five readings fall at the start of each second and run from 5 down to 1.
    for (int second = 0; second < 5; ++second) {
        ASSERT_TRUE(Shown("countdownButton"));
        texts.push_back(Text("countdownText"));
        // The wait lies over the purchase button and takes its taps.
        InputScriptRunner covered = InputScriptRunner::FromText("tap purchaseButton", "bay.txt");
        covered.Step();
        EXPECT_EQ(purchases, 1);
        StepSeconds(1.0);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Wait 5 sec", "Wait 4 sec", "Wait 3 sec", "Wait 2 sec",
                                               "Wait 1 sec"}));
    // The loop ends right at the five-second mark; one more frame lets the countdown finish and
    // hide its button.
    Step();
    EXPECT_FALSE(Shown("countdownButton"));
    Play("tap purchaseButton");
    EXPECT_EQ(purchases, 2);
    EXPECT_EQ(exports, 0);
}

TEST_F(CraneViewTest, AnExportShowsTheCraftableAmountAndTheOtherActionsNoSpawnButton) {
    // Two Logs make one Plank and an odd one is left over, so 7 Logs show 3 and the 9 set later
    // show 4.
    PlayerData::factories["sawmill"].Resources().SetLogs(7);
    OpenCrane(Pending(LocationAction::Export, ResourceType::Planks, "sawmill"));
    EXPECT_FALSE(Shown("purchaseButton"));
    EXPECT_TRUE(Shown("exportButton"));
    EXPECT_EQ(Text("exportTypeText"), "PLANKS");
    EXPECT_EQ(Text("exportAmountText"), "<sprite=0> 3");
    // A production tick refreshes the amount.
    PlayerData::factories["sawmill"].Resources().SetLogs(9);
    GameEvents::current->ResourceProduced();
    EXPECT_EQ(Text("exportAmountText"), "<sprite=0> 4");
    Play("tap exportButton");
    EXPECT_EQ(exports, 1);
    EXPECT_EQ(purchases, 0);
    EXPECT_TRUE(Shown("countdownButton"));
}

TEST_F(CraneViewTest, AnImportOrASaleHasNoSpawnButton) {
    for (LocationAction action : {LocationAction::Import, LocationAction::Sell}) {
        SCOPED_TRACE(EnumName(action));
        OpenCrane(
            Pending(action, ResourceType::Logs, action == LocationAction::Import ? "sawmill" : "market"));
        EXPECT_FALSE(Shown("purchaseButton"));
        EXPECT_FALSE(Shown("exportButton"));
        // The log is detached before its scene is replaced, and the ui pointer is cleared
        // afterwards, so the second action opens a fresh bay without anything held over from the
        // first.
        log.Detach();
        SceneManager::LoadScene("LocationScreenTest");
        Step(2);
        ui = nullptr;
    }
}

TEST_F(CraneViewTest, ACountdownCutShortByASequenceLeavesTheSpawnButtonFree) {
    PlayerData::sources["forest"].Resources().SetLogs(12);
    OpenCrane(Pending(LocationAction::Purchase, ResourceType::Logs, "forest"));
    Play("tap purchaseButton");
    StepSeconds(2.0);
    ASSERT_TRUE(Shown("countdownButton"));
    LocationEvents::current->LoadingBegin();
    StepSeconds(1.0);
    LocationEvents::current->LoadingComplete();
    // Only three of the five seconds have passed, so the button is gone because of the loading
    // sequence and not because the countdown ran out. It does not come back when the sequence
    // completes.
    EXPECT_FALSE(Shown("countdownButton"));
    Play("tap purchaseButton");
    EXPECT_EQ(purchases, 2);
}

TEST_F(CraneViewTest, TwoCountdownsRunSideBySideAndTheFirstToEndHidesTheButton) {
    PlayerData::sources["forest"].Resources().SetLogs(12);
    OpenCrane(Pending(LocationAction::Purchase, ResourceType::Logs, "forest"));
    // Called directly because the countdown button covers the purchase button, so a second tap
    // could not start another countdown.
    view()->EnableCountdown();
    StepSeconds(2.5);
    view()->EnableCountdown();
    EXPECT_EQ(Text("countdownText"), "Wait 5 sec");
    // The first countdown has now run 2.5 + 2.6 = 5.1 seconds and ends. The second still has 2.4
    // seconds to go, yet the shared button is hidden.
    StepSeconds(2.6);
    EXPECT_FALSE(Shown("countdownButton"));
}

}  // namespace
