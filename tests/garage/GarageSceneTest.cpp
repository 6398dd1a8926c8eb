/*
 * Plays the garage as a user would, through input scripts that tap named controls, and checks what
 * follows in labels, visible controls, models, stored records and coins. Records a test needs are
 * written before the scene opens, so that the roster and the screen start from them. The fixture's
 * fresh save holds 1200 coins and owns no truck, and the expected sums start there unless a test
 * stores another amount. Table-driven tests run their rows in one scene, so a row may depend on
 * where the previous one ended.
 */
#include "garage/GarageSceneFixture.h"

#include <algorithm>

#include "content/scenes/GarageScene.h"
#include "core/events/GarageEvents.h"
#include "core/events/SettingsEvents.h"
#include "economy/GameData.h"
#include "garage/GarageEventLog.h"
#include "garage/GarageUI.h"
#include "platform/runtime/Time.h"

namespace {

// The tutorial's garage steps through the screen's controls, from a fresh save.
TEST_F(GarageSceneTest, TheGuidedPathBuysTruckAndTrailerUpgradesAndLeavesForTheMap) {
    // The tabs in upperCenterPart belong to an owned truck, so on a fresh save they are hidden and
    // the purchase button offers mimas.
    OpenGarage();
    EXPECT_TRUE(Shown("purchaseButton"));
    EXPECT_EQ(Text("purchaseButton"), "400 <sprite=0>");
    EXPECT_FALSE(Shown("upperCenterPart"));

    // The one purchaseButton serves both sections: the first tap buys the truck, the second the
    // trailer picked after ChangeSection. The order matters, since a trailer of a truck not yet
    // owned is locked.
    Play(
        "tap purchaseButton\n"
        "tap ChangeSection\n"
        "tap trailer_timber_hitch_single\n"
        "tap purchaseButton\n"
        "tap UpgradeVehicle:Power\n"
        "tap playButton\n");

    VehicleData& mimas = PlayerData::vehicles["mimas"];
    EXPECT_TRUE(mimas.IsPurchased());
    EXPECT_TRUE(mimas.IsTrailerPurchased("trailer_timber_hitch_single"));
    EXPECT_EQ(PlayerData::general.SelectedVehicle(), "mimas");
    EXPECT_EQ(PlayerData::general.SelectedTrailer(), "trailer_timber_hitch_single");
    EXPECT_EQ(mimas.PowerLevel(), 1);
    EXPECT_EQ(mimas.HandlingLevel(), 0);
    EXPECT_EQ(PlayerData::general.Coins(), 150);  // 1200 - 400 - 150 - 500, enough for 7 Logs
    EXPECT_TRUE(Logged("[GarageEvents/ClickPlayButton]: Handle event OnClickPlayButton"));
    EXPECT_TRUE(Logged("[ApplicationManager/LoadScene]: Loading the \"Map\" scene"));
    EXPECT_EQ(ApplicationManager::nextSceneName, "Map");
    EXPECT_TRUE(ApplicationManager::showAdWhileLoading);
    // The limit of 1200 steps makes a scene change that never happens fail the test instead of
    // hanging it.
    EXPECT_TRUE(StepUntil([&] { return ActiveScene() == "Map"; }, 1200));

    // Back in the garage: the roster is rebuilt over the new models, the stored choice is shown,
    // and Enter plays exactly once (the first visit's key bindings went with it).
    ApplicationManager::LoadScene("Garage", false);
    ASSERT_TRUE(StepUntil([&] { return ActiveScene() == "Garage"; }, 1200));
    Step(2);
    EXPECT_EQ(VehicleManager::CurrentTrailerKey(), "trailer_timber_hitch_single");
    EXPECT_TRUE(GameObject::Find("Trailers")
                    ->FindChild(GarageModelName("trailer_timber_hitch_single"))
                    ->activeSelf());
    EXPECT_TRUE(Shown("playButton"));
    // The log still holds the click from the first visit, so the count is taken just before the
    // key. A binding left over from that visit would raise it by two.
    const size_t plays = CountLogged("Handle event OnClickPlayButton");
    Play("key Return\n");
    EXPECT_EQ(CountLogged("Handle event OnClickPlayButton"), plays + 1);
}

TEST_F(GarageSceneTest, PurchasePricesReadWithGroupSeparatorsAndTheCoinIcon) {
    OpenGarage();
    const std::vector<std::pair<std::string, std::string>> prices = {{"mimas", "400 <sprite=0>"},
                                                                     {"tethys", "3,000 <sprite=0>"},
                                                                     {"rhea", "8,000 <sprite=0>"},
                                                                     {"titan", "16,000 <sprite=0>"}};
    for (const auto& [truck, text] : prices) {
        // Tapping a truck's item only shows it. Nothing is bought in this loop, so the play button
        // stays hidden for all four trucks.
        Play("tap " + truck + "\n");
        EXPECT_EQ(Text("purchaseButton"), text) << truck;
        EXPECT_FALSE(Shown("playButton"));
    }
}

TEST_F(GarageSceneTest, AnUpgradeButtonNamesItsTypeInAnyCaseAndAnUnknownOneDoesNothing) {
    // Ownership is stored before the scene opens, because upgrades need an owned truck.
    VehicleData("mimas").SetIsPurchased(true);
    OpenGarage();
    auto* ui = GameObject::Find("GarageUI")->GetComponent<GarageUI>();
    ui->UpgradeVehicle("bRaKeS");
    EXPECT_EQ(PlayerData::vehicles["mimas"].BrakesLevel(), 1);
    // The first brakes level costs 500, so 1200 - 500 = 700. The next costs 1000, in line with 500
    // * (level + 1).
    EXPECT_EQ(PlayerData::general.Coins(), 700);
    EXPECT_EQ(Text("Brakes/levelText"), "1 / 10");
    EXPECT_EQ(Text("UpgradeVehicle:Brakes"), "1000 <sprite=0>");  // no group separator here
    ui->UpgradeVehicle("Turbo");
    EXPECT_TRUE(Logged("[GarageUI/UpgradeVehicle]: There is no upgrade \"Turbo\""));
    // One begin event for two calls: the unknown name is turned away in GarageUI before a request
    // is raised.
    EXPECT_EQ(CountLogged("Handle event OnVehicleUpgradeBegin"), 1u);
}

TEST_F(GarageSceneTest, WithTooFewCoinsTheUpgradeIsRefusedAndNothingIsSpent) {
    // 750 - 400 for the truck - 150 for the trailer leaves 200, short of the 500 the first power
    // level costs.
    store().SetInt("gm_general_coins", 750);
    OpenGarage();
    Play("tap purchaseButton\ntap ChangeSection\ntap trailer_timber_hitch_single\ntap purchaseButton\n");
    EXPECT_EQ(PlayerData::general.Coins(), 200);
    EXPECT_EQ(Text("UpgradeVehicle:Power"), "500 <sprite=0>");
    Play("tap UpgradeVehicle:Power\n");
    EXPECT_EQ(PlayerData::vehicles["mimas"].PowerLevel(), 0);
    EXPECT_EQ(PlayerData::general.Coins(), 200);
    EXPECT_TRUE(Logged("[GarageEvents/VehicleUpgradeFailed]: Handle event OnVehicleUpgradeFailed"));
    EXPECT_EQ(Text("Power/levelText"), "0 / 10");
}

TEST_F(GarageSceneTest, ArrowsShowOnlyWhereThereIsANeighbour) {
    OpenGarage();
    // From here on this local type hides the fixture's Step() in the test body. Calls such as
    // runner.Step() are not affected.
    struct Step {
        const char* script;
        std::string truck;
        bool left;
        bool right;
    };
    // Rows build on each other: the first checks the opening state, the third goes from tethys
    // past rhea to titan, and the fourth steps back to rhea. Reordering them changes the expected
    // trucks.
    const std::vector<Step> steps = {
        {"", "mimas", false, true},
        {"tap Next\n", "tethys", true, true},
        {"tap Next\ntap Next\n", "titan", true, false},
        {"key Left\n", "rhea", true, true},
        {"tap mimas\n", "mimas", false, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.truck);
        Play(s.script);
        EXPECT_EQ(VehicleManager::CurrentVehicleKey(), s.truck);
        EXPECT_EQ(Shown("leftArrowButton"), s.left);
        EXPECT_EQ(Shown("rightArrowButton"), s.right);
    }
    // The gamepad browses too: its buttons press the same controls.
    UiInput::Current().GamepadButtonDown("dpright");
    UiInput::Current().GamepadButtonUp("dpright");
    // No frame is stepped after the button events, so the browse must have happened within those
    // calls.
    EXPECT_EQ(VehicleManager::CurrentVehicleKey(), "tethys");
    UiInput::Current().GamepadButtonDown("dpleft");
    UiInput::Current().GamepadButtonUp("dpleft");
    EXPECT_EQ(VehicleManager::CurrentVehicleKey(), "mimas");

    // In the trailer section of mimas: "none" and three hitch trailers, only theirs shown.
    Play("key Tab\n");
    EXPECT_FALSE(Shown("vehicleSection"));
    // Walks the whole trailer catalog, so a button that should be hidden is checked as well as the
    // four that should show.
    for (const auto& key : GameData::trailers.Keys())
        EXPECT_EQ(Shown(key), key == "none" || key.find("_hitch_single") != std::string::npos) << key;
    EXPECT_FALSE(Shown("leftArrowButton"));
    // "none" comes first, so three steps right reach the last of the four entries, where the right
    // arrow goes away.
    Play("key Right\nkey Right\nkey Right\n");
    EXPECT_EQ(VehicleManager::CurrentTrailerKey(), "trailer_dump_hitch_single");
    EXPECT_TRUE(Shown("leftArrowButton"));
    EXPECT_FALSE(Shown("rightArrowButton"));
    // mimas is not owned: the locked marker covers the purchase button, whose price is still set.
    EXPECT_TRUE(Shown("lockedButton"));
    EXPECT_EQ(Text("purchaseButton"), "400 <sprite=0>");
    const int coins = PlayerData::general.Coins();
    // The runner is used directly because Play() reports a failed script as a test failure, and
    // here the failed tap is the expected result.
    InputScriptRunner runner = InputScriptRunner::FromText("tap purchaseButton\n");
    runner.Step();
    EXPECT_TRUE(runner.failed());  // covered, as it would be for a finger
    EXPECT_EQ(PlayerData::general.Coins(), coins);
}

TEST_F(GarageSceneTest, TheSectionSwitchShowsTheStoredTrailerNotTheLastBrowsedOne) {
    VehicleData("mimas").SetIsPurchased(true);
    OpenGarage();
    // The boards trailer is browsed but not bought, so it must not become the stored choice.
    Play("tap ChangeSection\ntap trailer_boards_hitch_single\n");
    EXPECT_EQ(Text("purchaseButton"), "350 <sprite=0>");
    EXPECT_FALSE(Shown("lockedButton"));
    Play("tap ChangeSection\ntap ChangeSection\n");
    // Leaving the trailer section and returning falls back to the stored "none". It counts as
    // owned, so play replaces the price.
    EXPECT_EQ(VehicleManager::CurrentTrailerKey(), "none");
    EXPECT_TRUE(Shown("playButton"));
    EXPECT_FALSE(Shown("purchaseButton"));
}

// The garage tutorial follows the player through the sections by this event: one per switch,
// after the roster has redrawn the bar, naming the section that now shows.
TEST_F(GarageSceneTest, EachSectionSwitchAnnouncesTheSectionNowShown) {
    OpenGarage();
    // Created after the garage is open, since the log needs GarageEvents::current, and destroyed
    // before the fixture's TearDown.
    GarageEventLog log;
    // The garage opens on the vehicle section, so the first switch must end on trailers (false)
    // and the second back on vehicles (true).
    for (const auto& [script, vehicles] :
         {std::pair{"tap ChangeSection\n", false}, std::pair{"key Tab\n", true}}) {
        SCOPED_TRACE(script);
        // Without this, the count below would include the previous switch.
        log.Clear();
        Play(script);
        EXPECT_EQ(Shown("vehicleSection"), vehicles);
        EXPECT_EQ(Shown("trailerSection"), !vehicles);
        // Must be an ASSERT: calling back() on an empty vector is undefined behaviour.
        ASSERT_FALSE(log.lines.empty());
        // Being last in the log shows that the announcement came after the roster's own events.
        EXPECT_EQ(log.lines.back(), std::string("BottomSectionChanged ") + (vehicles ? "true" : "false"));
        EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                                [](const std::string& l) { return l.starts_with("BottomSectionChanged"); }),
                  1);
    }
}

TEST_F(GarageSceneTest, UpgradeRowsReadLevelAndPriceAndMaxAtTen) {
    VehicleData mimas("mimas");  // a view over the store, usable before the records are made
    mimas.SetIsPurchased(true);
    mimas.SetPowerLevel(9);
    mimas.SetHandlingLevel(10);
    PlayerData::general.SetCoins(5000);
    OpenGarage();
    EXPECT_EQ(Text("Power/levelText"), "9 / 10");
    // 500 * (9 + 1) = 5000, the exact number of coins stored above, so the purchase below tests
    // the boundary where coins equal the price.
    EXPECT_EQ(Text("UpgradeVehicle:Power"), "5000 <sprite=0>");
    EXPECT_EQ(Text("Handling/levelText"), "10 / 10");
    EXPECT_EQ(Text("UpgradeVehicle:Handling"), "MAX");
    EXPECT_EQ(Text("Brakes/levelText"), "0 / 10");
    EXPECT_EQ(Text("UpgradeVehicle:Fuel"), "500 <sprite=0>");

    Play("tap UpgradeVehicle:Power\n");  // exactly the price: 0 coins left
    // The local view reads the same store the garage writes to, so it sees the new level without
    // being made again.
    EXPECT_EQ(mimas.PowerLevel(), 10);
    EXPECT_EQ(PlayerData::general.Coins(), 0);
    EXPECT_EQ(Text("Power/levelText"), "10 / 10");
    EXPECT_EQ(Text("UpgradeVehicle:Power"), "MAX");

    // The purse is refilled so that a lack of coins cannot explain the refusal. Even a price of
    // 500 * 11 = 5500 would be covered, which leaves the level cap as the reason.
    PlayerData::general.SetCoins(6000);
    Play("tap UpgradeVehicle:Handling\n");
    EXPECT_EQ(mimas.HandlingLevel(), 10);
    EXPECT_EQ(PlayerData::general.Coins(), 6000);
}

TEST_F(GarageSceneTest, TheTruckTabShowsTheOdometerInTheChosenUnit) {
    VehicleData("mimas").SetIsPurchased(true);
    struct Case {
        int metres;
        bool metric;
        std::string text;
    };
    // Distances are rounded to one decimal: 1609 m is 1.609 km, shown as 1.6, and about 0.9998
    // miles, shown as 1.0. The last row adds the group separator.
    const std::vector<Case> cases = {{1609, true, "1.6 km"},
                                     {1609, false, "1.0 mi"},
                                     {0, true, "0.0 km"},
                                     {900, true, "0.9 km"},
                                     {2500000, true, "2,500.0 km"}};
    OpenGarage();
    Play("tap ChangeUpperPanel:1\n");
    EXPECT_FALSE(Shown("UpgradesPanel"));
    for (const Case& c : cases) {
        PlayerData::vehicles["mimas"].SetOdometer(c.metres);
        PlayerData::settings.SetMeasure(c.metric);
        SettingsEvents::current->MeasureChanged(c.metric);  // the settings screen raises it after storing
        // No frame is stepped after the event, so the label must be rewritten while the event is
        // being handled. That also brings in the new odometer value when the unit stays the same.
        EXPECT_EQ(Text("odometer"), c.text) << c.metres;
    }
    // A truck the player does not own closes the tabs; owning one reopens the one chosen last.
    Play("tap Next\n");
    EXPECT_FALSE(Shown("upperCenterPart"));
    Play("tap Previous\n");
    EXPECT_TRUE(Shown("TruckPanel"));
    EXPECT_FALSE(Shown("UpgradesPanel"));
}

// The Truck tab's figures follow the shown truck however the player got there: an upgrade made
// on the other tab, a browse to another owned truck, and a detour past a truck not owned.
TEST_F(GarageSceneTest, TheTruckTabAlwaysShowsTheShownTrucksFigures) {
    VehicleData("mimas").SetIsPurchased(true);
    VehicleData tethys("tethys");
    tethys.SetIsPurchased(true);
    // Unlike mimas at level 0, tethys starts at level 5, so figures left over from the other truck
    // cannot pass by chance.
    tethys.SetPowerLevel(5);
    PlayerData::general.SetCoins(5000);
    OpenGarage();
    auto power = [] {
        const std::string text = Text("figuresText");
        // The power figure is the first line of the label. Without a line break, find() gives npos
        // and the whole text is returned.
        return text.substr(0, text.find('\n'));
    };
    struct Step {
        const char* script;
        std::string truck;
        std::string power;  // mimas 100..400, tethys 180..520, a tenth of the range per level
    };
    // One level adds 30 to mimas (300 / 10) and 34 to tethys (340 / 10), so level 1 gives 100 + 30
    // = 130 and level 5 gives 180 + 5 * 34 = 350. Rows continue from the truck and tab the
    // previous row left, and the last two pass over rhea, which is not owned.
    const std::vector<Step> steps = {
        {"tap ChangeUpperPanel:1\n", "mimas", "Engine power 100"},
        {"tap ChangeUpperPanel:0\ntap UpgradeVehicle:Power\ntap ChangeUpperPanel:1\n", "mimas",
         "Engine power 130"},
        {"tap Next\n", "tethys", "Engine power 350"},
        {"tap ChangeUpperPanel:0\ntap Previous\ntap ChangeUpperPanel:1\n", "mimas", "Engine power 130"},
        {"tap Next\ntap Next\ntap Previous\n", "tethys", "Engine power 350"},
        {"tap Next\ntap Previous\ntap Previous\n", "mimas", "Engine power 130"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.script);
        Play(s.script);
        EXPECT_EQ(VehicleManager::CurrentVehicleKey(), s.truck);
        // The figures count only if the panel is open, so the row stops here when the tab did not
        // come back.
        ASSERT_TRUE(Shown("TruckPanel"));
        EXPECT_EQ(power(), s.power);
    }
}

TEST_F(GarageSceneTest, EachTruckShowsItsOwnStoredTrailerModelBehindIt) {
    VehicleData("tethys").SetTrailer("trailer_dump_hitch_double");
    OpenGarage();
    GameObject* trailers = GameObject::Find("Trailers");
    ASSERT_NE(trailers, nullptr);
    // Joins the names of all active models. If the previous trailer stayed visible beside the new
    // one, the joined text would match neither key.
    auto shownTrailer = [&] {
        std::string shown;
        for (const auto& child : trailers->children())
            if (child->activeSelf()) shown += child->name();
        // "_display" is 8 characters long; cutting it off turns the model's name back into a
        // catalog key.
        if (shown.ends_with("_display")) shown.resize(shown.size() - 8);
        return shown;
    };
    EXPECT_EQ(shownTrailer(), "none");
    Play("tap tethys\n");
    EXPECT_EQ(shownTrailer(), "trailer_dump_hitch_double");
    // The distance behind the truck depends on the truck, so the model must be moved as well as
    // switched on.
    EXPECT_EQ(trailers->FindChild(GarageModelName("trailer_dump_hitch_double"))->transform().position().z,
              GarageTrailerOffset("tethys"));
    Play("tap ChangeSection\n");
    // Opening the trailer section keeps the stored trailer of the truck being shown, here tethys,
    // and does not go back to "none".
    EXPECT_EQ(VehicleManager::CurrentTrailerKey(), "trailer_dump_hitch_double");
}

}  // namespace

namespace {

TEST_F(GarageSceneTest, PauseAndSettingsOpenOverTheScreenAndCloseAgain) {
    OpenGarage();
    Play("tap Open:GamePausePopup\n");
    EXPECT_TRUE(Shown("GamePausePopup"));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // A runner stepped by hand, since this tap is meant to fail and Play() would report that as an
    // error.
    InputScriptRunner covered = InputScriptRunner::FromText("tap purchaseButton\n");
    covered.Step();
    EXPECT_TRUE(covered.failed());  // the popup's dim layer takes the tap
    // The popup's own button must still work while the time scale is 0, or the game could not be
    // resumed.
    Play("tap GamePausePopup/Close\n");
    EXPECT_FALSE(Shown("GamePausePopup"));
    EXPECT_EQ(Time::timeScale(), 1.0f);

    Play("tap Open:SettingsUI\n");
    EXPECT_TRUE(Shown("SettingsUI"));
    Play("tap SettingsUI/Close\n");
    EXPECT_FALSE(Shown("SettingsUI"));
    // The fresh save's coins are intact, so the covered tap on the purchase button bought nothing.
    EXPECT_EQ(PlayerData::general.Coins(), 1200);

    // The same key opens the pause popup and closes it again, and time must run once more
    // afterwards.
    Play("key Escape\n");
    EXPECT_TRUE(Shown("GamePausePopup"));
    Play("key Escape\n");
    EXPECT_FALSE(Shown("GamePausePopup"));
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace

namespace {

// Tools and renderer tests load the garage on its own: it shows the stored truck and hears
// nothing, since there are no channels to hear.
TEST_F(GarageSceneTest, WithoutTheApplicationObjectTheGarageStillShowsItsTruck) {
    ASSERT_EQ(GarageEvents::current, nullptr);
    // Loads the scene directly, without OpenGarage(), because the start-up scene would create the
    // channels this test needs to be absent.
    SceneManager::LoadScene("Garage");
    Step(3);
    EXPECT_EQ(VehicleManager::CurrentVehicleKey(), "mimas");
    EXPECT_TRUE(GameObject::Find("Vehicles")->FindChild(GarageModelName("mimas"))->activeSelf());
    Play("tap Next\ntap purchaseButton\n");  // requests go nowhere
    // The controls can still be tapped, but with nobody to receive the requests neither the shown
    // truck nor the coins change.
    EXPECT_EQ(VehicleManager::CurrentVehicleKey(), "mimas");
    EXPECT_EQ(PlayerData::general.Coins(), 1200);
}

}  // namespace

namespace {

// A catalog of one truck that pulls nothing: no arrows in either section, one trailer button.
class LoneTruckGarageTest : public GarageSceneTest {
protected:
    // The fixture's SetUp calls this in place of loading the shipped catalog, before the content
    // is registered.
    void FillTheCatalog() override {
        GameDataAssets assets;
        VehicleGameData truck;
        truck.trailers = TrailerFormat::None;
        truck.purchasePrice.amount = 12500;
        assets.vehicles.push_back({"mimas", truck});
        // A truck that pulls nothing still needs the "none" entry, which is the one button its
        // trailer section shows.
        assets.trailers.push_back({"none", TrailerGameData{}});
        FillCatalog(assets);
    }
};

TEST_F(LoneTruckGarageTest, OneTruckAndOnlyNoneShowNoArrows) {
    // The usual 1200 coins would not cover the truck; 20000 - 12500 leaves the 7500 checked below.
    store().SetInt("gm_general_coins", 20000);
    OpenGarage();
    EXPECT_FALSE(Shown("leftArrowButton"));
    EXPECT_FALSE(Shown("rightArrowButton"));
    EXPECT_EQ(Text("purchaseButton"), "12,500 <sprite=0>");
    Play("tap purchaseButton\ntap ChangeSection\n");
    EXPECT_EQ(PlayerData::general.Coins(), 7500);
    EXPECT_TRUE(Shown("none"));
    // The path limits the search to the trailer section, and the count rules out a duplicate
    // button.
    EXPECT_EQ(UiFind::AllActive("trailerSection/none").size(), 1u);
    EXPECT_FALSE(Shown("leftArrowButton"));
    EXPECT_FALSE(Shown("rightArrowButton"));
    EXPECT_TRUE(Shown("playButton"));  // "none" is always owned
    EXPECT_FALSE(Shown("purchaseButton"));
}

}  // namespace
