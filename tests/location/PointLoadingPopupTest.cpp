/*
 * Opens the loading popup for each kind of pending action and checks how stock, free slots, price
 * and slider value turn into texts, limits and start events. The slider value is the quantity
 * everything else hangs on: it feeds the labels, the coin check and the number sent with the start
 * event. A start can come from the action button or from a completed reward video, and both are
 * compared through the same event log. Table-driven cases cover the four actions, and single tests
 * cover fractions, shrinking stock and an overfull trailer.
 */
#include <string>
#include <vector>

#include "location/LocationScreenFixture.h"
#include "location/PointLoadingPopup.h"
#include "support/TutorialCargo.h"

namespace {

// The loading popup opened as a player opens it: into the loading area, the loading button,
// automatic loading.
class LoadingPopupTest : public LocationScreenTest {
protected:
    // Set stocks before calling this, since the slider's maximum is worked out from them on
    // opening; a later stock change needs a ResourceProduced event to show.
    void OpenPopup(const BayVisit& visit) {
        Open(visit);
        PressLoadingButton();
        Play("tap SelectAutomatic");
        ASSERT_TRUE(Shown("PointLoadingPopup"));
    }
    Slider* slider() const { return UiFind::Control("slider")->GetComponent<Slider>(); }
};

struct TextCase {
    // Also used as the test name, so it must be unique within its suite and consist of letters and
    // digits only.
    const char* what;
    BayVisit visit;
    int sawmillLogs;  // the factory's stock of Logs (for an export, two make one Plank)
    float n;          // the slider value
    float maximum;
    // The order must match the list of control names in the test, because the two are paired by
    // index.
    std::vector<std::string> texts;  // header, resource, require, available, trailer, action, ads
};

// GoogleTest finds this by argument type and prints the short name in failure messages in place of
// the raw bytes of the struct.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.what;
}

// The unit count is passed apart from the cargo records and nothing here compares them, so the
// caller keeps them in step: four Planks on the first bed and three on the second go with units 7.
BayVisit Visit(LocationAction action, ResourceType resource, const std::string& location, std::string cargo1,
               int units, std::string trailer = "trailer_timber_hitch_single", std::string cargo2 = "") {
    BayVisit v;
    v.action = action;
    v.resource = resource;
    v.location = location;
    v.cargo1 = std::move(cargo1);
    v.cargo2 = std::move(cargo2);
    v.units = units;
    v.trailer = std::move(trailer);
    return v;
}

class LoadingPopupTexts : public LoadingPopupTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(LoadingPopupTexts, FollowThePendingActionAndTheSliderValue) {
    const TextCase& c = GetParam();
    PlayerData::sources["forest"].Resources().SetLogs(12);
    PlayerData::factories["sawmill"].Resources().SetLogs(c.sawmillLogs);
    OpenPopup(c.visit);
    EXPECT_EQ(slider()->maxValue(), c.maximum);
    // Casting to int and back leaves a whole value unchanged, so 3 goes through a scripted slide
    // like a player's, while 2.5 becomes 2 and takes the other branch.
    if (c.n == static_cast<float>(static_cast<int>(c.n))) {
        Play("slide slider " + std::to_string(static_cast<int>(c.n)));
    } else {
        // A slider authored without whole numbers: the texts show the value's shortest form.
        slider()->SetWholeNumbers(false);
        // Whole numbers have to be off before the value is set, or the slider would round the
        // fraction away.
        slider()->SetValue(c.n);
    }
    // Stops here if the slider clamped or rounded the value, since every text below is computed
    // from it.
    ASSERT_EQ(slider()->value(), c.n);
    const std::vector<std::string> names = {"headerText",  "resourceText", "requireText", "availableText",
                                            "trailerText", "actionText",   "adsText"};
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(Text("PointLoadingPopup/" + names[i]), c.texts[i]) << names[i];
    // The icons of the pending resource and the selected trailer.
    EXPECT_EQ(UiFind::Control("PointLoadingPopup/resourceImage")->GetComponent<Image>()->sprite(),
              "resource_" + EnumLowerName(c.visit.resource));
    EXPECT_EQ(UiFind::Control("PointLoadingPopup/trailerImage")->GetComponent<Image>()->sprite(),
              c.visit.trailer);
}

// At 30 a log, 3 cost 90 and 8 cost 240. With an empty trailer the eight slots set the limit, as
// they are fewer than the 12 in stock. Unloading is limited by what is aboard: 6 for the import, 5
// for the sales. The video label doubles the gain: 6 units become 12, a sale of 4 at 7 goes from
// 28 to 56, and 2.5 goes from 17.5 to 35.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadingPopupTexts,
    ::testing::Values(
        TextCase{"Purchase",
                 Visit(LocationAction::Purchase, ResourceType::Logs, "forest", LogsAboard(2), 2),
                 0,
                 3,
                 6,  // min(12 in stock, 8 slots - 2 aboard)
                 {"Purchase", "Logs", "Require: 30 <sprite=0>", "Available: <sprite=0> 12",
                  "2 <sprite=0> / 8 <sprite=0>\n+ 3 <sprite=0>", "Puchase / <sprite=0> 90",
                  "<sprite=0> Free loading"}},
        TextCase{"PurchaseLimitedByStock",
                 Visit(LocationAction::Purchase, ResourceType::Logs, "forest", "", 0),
                 0,
                 8,
                 8,
                 {"Purchase", "Logs", "Require: 30 <sprite=0>", "Available: <sprite=0> 12",
                  "0 <sprite=0> / 8 <sprite=0>\n+ 8 <sprite=0>", "Puchase / <sprite=0> 240",
                  "<sprite=0> Free loading"}},
        TextCase{"ImportOfSixAboard",
                 Visit(LocationAction::Import, ResourceType::Logs, "sawmill", LogsAboard(6), 6),
                 4,
                 6,
                 6,
                 {"Import", "Logs", "Require: 0 <sprite=0>", "Available: <sprite=0> 4",
                  "6 <sprite=0> / 8 <sprite=0>\n- 6 <sprite=0>", "Unload / +6 <sprite=\"storage\" index=0>",
                  "<sprite=0> Unload / +12 <sprite=\"storage\" index=0>"}},
        TextCase{"ExportOfThreeCraftableIntoOneFreeSlot",
                 Visit(LocationAction::Export, ResourceType::Planks, "sawmill", PlanksAboard(4), 7,
                       "trailer_timber_hitch_double", PlanksAboard(3)),
                 6,
                 1,
                 1,  // min(3 craftable, 8 slots - 7 aboard)
                 {"Export", "Planks", "Require: 0 <sprite=0>", "Available: <sprite=0> 3",
                  "7 <sprite=0> / 8 <sprite=0>\n+ 1 <sprite=0>", "Load / +1 <sprite=\"storage\" index=0>",
                  "<sprite=0> Load / +2 <sprite=\"storage\" index=0>"}},
        TextCase{"Sell",
                 Visit(LocationAction::Sell, ResourceType::Logs, "market", TutorialLogs(), 5),
                 0,
                 4,
                 5,
                 {"Sell", "Logs", "Price: 7 <sprite=0>", "Available: <sprite=0> 0",
                  "5 <sprite=0> / 8 <sprite=0>\n- 4 <sprite=0>", "Unload / +28 <sprite=0>",
                  "<sprite=0> Unload / +56 <sprite=\"coin\" index=0>"}},
        TextCase{"SellOfAFractionalValue",
                 Visit(LocationAction::Sell, ResourceType::Logs, "market", TutorialLogs(), 5),
                 0,
                 2.5f,
                 5,
                 {"Sell", "Logs", "Price: 7 <sprite=0>", "Available: <sprite=0> 0",
                  "5 <sprite=0> / 8 <sprite=0>\n- 2.5 <sprite=0>", "Unload / +17.5 <sprite=0>",
                  "<sprite=0> Unload / +35 <sprite=\"coin\" index=0>"}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(LoadingPopupTest, OneOpeningRaisesTheOpenEventTwiceAndTheSliderReportsItsValue) {
    PlayerData::sources["forest"].Resources().SetLogs(12);
    Open({});
    PressLoadingButton();
    // Drops what the loading button raised, so the two open events counted below both belong to
    // the one choice of automatic loading.
    log.seen.clear();
    Play("tap SelectAutomatic");
    EXPECT_EQ(log.With("LoadingPopup"), (std::vector<std::string>{"LoadingPopupOpen", "LoadingPopupOpen"}));
    // Each slide gives one event with its final value; nothing is reported for the values passed
    // on the way.
    Play("slide slider 5\nslide slider 2");
    EXPECT_EQ(log.With("LoadingSlider"),
              (std::vector<std::string>{"LoadingSliderValueChanged 5", "LoadingSliderValueChanged 2"}));
    // The arrow keys step the slider.
    for (int i = 0; i < 3; ++i) {
        UiInput::Current().KeyDown("Right");
        UiInput::Current().KeyUp("Right");
    }
    UiInput::Current().KeyDown("Left");
    UiInput::Current().KeyUp("Left");
    // The slides left the value at 2; three steps right and one left end at 4.
    EXPECT_EQ(slider()->value(), 4.0f);
    Play("tap PointLoadingPopup/Close");
    EXPECT_EQ(log.With("LoadingPopupClose"), std::vector<std::string>{"LoadingPopupClose"});
}

TEST_F(LoadingPopupTest, APurchaseStartsOnlyWhenTheCoinsCoverItAndAZeroQuantityStartsNothing) {
    PlayerData::sources["forest"].Resources().SetLogs(12);
    OpenPopup({});
    // The balance is changed while the popup is open, so the coin check has to read it at the
    // moment of the tap.
    PlayerData::general.SetCoins(100);
    Play("tap actionButton");                  // the slider at 0
    Play("slide slider 4\ntap actionButton");  // 120 > 100
    EXPECT_TRUE(log.With("ClickStart").empty());
    // Refused taps take nothing from the balance.
    EXPECT_EQ(PlayerData::general.Coins(), 100);
    Play("slide slider 3\ntap actionButton");  // 90
    EXPECT_EQ(log.With("ClickStart"), std::vector<std::string>{"ClickStartLoading 3"});
    // Exactly the price is enough.
    PlayerData::general.SetCoins(90);
    Play("tap actionButton");
    // The slider is still at 3, which costs 90, so a balance equal to the price passes and brings
    // the second start.
    EXPECT_EQ(log.With("ClickStart").size(), 2u);
}

struct StartCase {
    // Serves as the test name too, under the same limits as in the text cases.
    const char* what;
    BayVisit visit;
    RewardType reward;
    // A single string is enough for both ways of starting, because the event for a doubled reward
    // carries the plain quantity 2 and not 4.
    std::string started;  // by the action button and by the completed video, with quantity 2
};

void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.what;
}

class LoadingPopupStarts : public LoadingPopupTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(LoadingPopupStarts, TheActionButtonAndTheCompletedVideoStartTheSequence) {
    const StartCase& c = GetParam();
    PlayerData::sources["forest"].Resources().SetLogs(12);
    PlayerData::factories["sawmill"].Resources().SetLogs(10);
    // Covers the purchase case, where two Logs at 30 cost 60, so the action button is not held
    // back by the balance.
    PlayerData::general.SetCoins(1000);
    OpenPopup(c.visit);

    // A video completed with nothing chosen starts nothing; a skipped one neither.
    Play("tap adsButton");
    EXPECT_EQ(AdsManager::rewardType(), c.reward);
    // Returns true only if the tap really put a video up, so the missing start is due to the zero
    // quantity and not to a video that never ran.
    ASSERT_TRUE(ads->Complete());
    Play("slide slider 2\ntap adsButton");
    ASSERT_TRUE(ads->Skip());
    EXPECT_TRUE(log.With("ClickStart").empty());

    Play("tap actionButton");
    // The reward of a free purchase skips the coin check.
    PlayerData::general.SetCoins(0);
    // The slider still stands at 2, and with no coins left a start can come only from the reward
    // path.
    Play("tap adsButton");
    ASSERT_TRUE(ads->Complete());
    EXPECT_EQ(log.With("ClickStart"), (std::vector<std::string>{c.started, c.started}));

    // Closed, the popup no longer hears the rewards.
    Play("tap PointLoadingPopup/Close");
    log.seen.clear();
    // The loading button leads straight to the popup this time, with no choice in between. Opening
    // and closing twice would reveal a subscription left behind by either round.
    Play("tap loadingButton");
    Play("tap PointLoadingPopup/Close");
    // All four rewards are raised directly, whatever the pending action, so a handler left over
    // for any of them would show up in the log.
    AdsEvents& a = *AdsEvents::current;
    a.FreeLoading();
    a.UnloadX2();
    a.LoadX2();
    a.SellX2();
    EXPECT_TRUE(log.With("ClickStart").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoadingPopupStarts,
    ::testing::Values(
        StartCase{"Purchase", Visit(LocationAction::Purchase, ResourceType::Logs, "forest", "", 0),
                  RewardType::FreeLoading, "ClickStartLoading 2"},
        StartCase{"Import", Visit(LocationAction::Import, ResourceType::Logs, "sawmill", TutorialLogs(), 5),
                  RewardType::UnloadX2, "ClickStartUnloading 2"},
        StartCase{"Export", Visit(LocationAction::Export, ResourceType::Planks, "sawmill", "", 0),
                  RewardType::LoadX2, "ClickStartLoading 2"},
        StartCase{"Sell", Visit(LocationAction::Sell, ResourceType::Logs, "market", TutorialLogs(), 5),
                  RewardType::SellX2, "ClickStartUnloading 2"}),
    [](const auto& info) { return std::string(info.param.what); });

// The fraction is cut off, not rounded: 2.75 starts 2 units, and the slider event reports 2 as
// well, although the labels show fractions in full.
TEST_F(LoadingPopupTest, AFractionalQuantityStartsItsWholeUnits) {
    OpenPopup(Visit(LocationAction::Sell, ResourceType::Logs, "market", TutorialLogs(), 5));
    slider()->SetWholeNumbers(false);
    slider()->SetValue(2.75f);
    Play("tap actionButton");
    EXPECT_EQ(log.With("ClickStart"), std::vector<std::string>{"ClickStartUnloading 2"});
    EXPECT_EQ(log.With("LoadingSlider"), std::vector<std::string>{"LoadingSliderValueChanged 2"});
}

TEST_F(LoadingPopupTest, AProductionTickRedrawsTheStockAndANewMaximumClampsTheSlider) {
    PlayerData::sources["forest"].Resources().SetLogs(6);
    OpenPopup({});
    // Six is the maximum at this stock, so the slider stands above the limit that the next event
    // brings.
    Play("slide slider 6");
    PlayerData::sources["forest"].Resources().SetLogs(4);
    GameEvents::current->ResourceProduced();
    EXPECT_EQ(Text("availableText"), "Available: <sprite=0> 4");
    EXPECT_EQ(slider()->maxValue(), 4.0f);
    EXPECT_EQ(slider()->value(), 4.0f);
    // The clamped value has reached the label too: 4 at 30 make 120, where the old 6 would read
    // 180.
    EXPECT_EQ(Text("actionText"), "Puchase / <sprite=0> 120");
}

TEST_F(LoadingPopupTest, MoreUnitsAboardThanSlotsNeverGiveANegativeQuantity) {
    // A ninth log on top of a full bed (the crane can stack one there): 9 aboard, 8 slots.
    BayVisit visit;
    visit.cargo1 =
        LogsAboard(8) + CargoFormat::WriteRecord(Cargo("Logs", {0.0f, 2.7f, -0.1f}, math::Identity())) + ";";
    // Set by hand to match the nine records. Free slots come to 8 - 9 = -1, which must end as a
    // maximum of 0 and not as a negative range.
    visit.units = 9;
    PlayerData::sources["forest"].Resources().SetLogs(12);
    // With 12 Logs in stock and plenty of coins, the lack of room is the one thing left that can
    // hold back the start.
    PlayerData::general.SetCoins(1000);
    OpenPopup(visit);
    EXPECT_EQ(slider()->maxValue(), 0.0f);
    EXPECT_EQ(slider()->value(), 0.0f);
    EXPECT_EQ(Text("trailerText"), "9 <sprite=0> / 8 <sprite=0>\n+ 0 <sprite=0>");
    Play("tap actionButton");
    EXPECT_TRUE(log.With("ClickStart").empty());
}

}  // namespace
