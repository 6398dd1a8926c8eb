/*
 * Tests the label that shows a currency amount and flashes when it changes. Amounts are set in
 * PlayerData; the display picks them up on every third frame, writes the grouped text and colours
 * the label for one second of game time, red-orange for a fall and green for a rise. The tests
 * therefore step frames until the text appears and measure the flash from that moment, not from
 * the change of the amount.
 */
#include <gtest/gtest.h>

#include "core/ui/MoneyDisplay.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiFactory.h"
#include "save/PlayerData.h"
#include "support/TestRuntime.h"

namespace {

class MoneyDisplayTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // Amounts are set before a display exists, so 1,500 and 3 are what it first finds.
        PlayerData::general.SetCoins(1500);
        PlayerData::general.SetSkips(3);
        canvas = UiFactory::Canvas("Canvas");
        coins = Make(Currency::Coins, "coinsText");
    }
    Label* Make(Currency currency, const std::string& name) {
        // The scope stays open until the return, so the currency is assigned before it ends.
        Lifecycle::Scope scope;
        Label* label = UiFactory::Label(canvas, name, "");
        label->gameObject()->AddComponent<MoneyDisplay>()->_currency = currency;
        return label;
    }
    // Runs frames until the label shows `text`; the game time at which it did.
    double StepUntilShown(Label* label, const std::string& text) {
        // A text that does not appear within the limit is reported, but the test goes on and still
        // gets a time back.
        EXPECT_TRUE(StepUntil([&] { return label->text() == text; }, 10)) << text;
        return Time::timeAsDouble();
    }
    GameObject* canvas = nullptr;
    Label* coins = nullptr;
};

TEST_F(MoneyDisplayTest, FirstDisplayShowsGroupedAmountWithoutAFlash) {
    StepUntilShown(coins, "1,500 <sprite=0>");
    EXPECT_EQ(coins->color(), Color::White());
    EXPECT_FALSE(coins->GetComponent<MoneyDisplay>()->isColored());
}

TEST_F(MoneyDisplayTest, FallFlashesRedOrangeAndRiseFlashesGreenForOneSecond) {
    StepUntilShown(coins, "1,500 <sprite=0>");
    PlayerData::general.SetCoins(1200);  // a purchase
    const double changed = StepUntilShown(coins, "1,200 <sprite=0>");
    EXPECT_EQ(coins->color(), Color::Rgba32(255, 55, 0, 255));
    // 0.95 s is just short of the full second, so the colour must still be there.
    StepSeconds(0.95);
    EXPECT_EQ(coins->color(), Color::Rgba32(255, 55, 0, 255));
    StepUntil([&] { return coins->color() == Color::White(); }, 10);
    // The end of the flash can only be seen on a frame, hence the tolerance of one frame at 60 per
    // second plus a little for rounding.
    EXPECT_NEAR(Time::timeAsDouble() - changed, 1.0, 1.0 / 60.0 + 1e-6);

    PlayerData::general.SetCoins(12500);  // a reward
    StepUntilShown(coins, "12,500 <sprite=0>");
    EXPECT_EQ(coins->color(), Color::Rgba32(46, 204, 113, 255));
    StepSeconds(1.05);
    EXPECT_EQ(coins->color(), Color::White());
}

// The fall starts the flash and the rise comes half a second later. The text follows at once, but
// the colour stays red-orange and turns white one second after the fall, not after the rise.
TEST_F(MoneyDisplayTest, TwoChangesWithinASecondKeepTheFirstColourAndTiming) {
    StepUntilShown(coins, "1,500 <sprite=0>");
    PlayerData::general.SetCoins(1000);
    const double first = StepUntilShown(coins, "1,000 <sprite=0>");
    StepSeconds(0.5);
    PlayerData::general.SetCoins(3000);  // a rise while the fall's flash runs
    StepUntilShown(coins, "3,000 <sprite=0>");
    EXPECT_EQ(coins->color(), Color::Rgba32(255, 55, 0, 255));
    StepUntil([&] { return coins->color() == Color::White(); }, 60);
    EXPECT_NEAR(Time::timeAsDouble() - first, 1.0, 1.0 / 60.0 + 1e-6);
    StepSeconds(1.0);
    EXPECT_EQ(coins->color(), Color::White());  // the second change got no flash of its own
}

TEST_F(MoneyDisplayTest, ReadsOnlyOnEveryThirdFrame) {
    StepUntilShown(coins, "1,500 <sprite=0>");
    while (Time::frameCount() % 3 != 0) Step();
    // The frame count is now a multiple of 3. The next two frames keep the old text, and the third
    // reads 1,600.
    PlayerData::general.SetCoins(1600);
    Step();  // frames 3k+1 and 3k+2 do not look
    Step();
    EXPECT_EQ(coins->text(), "1,500 <sprite=0>");
    Step();
    EXPECT_EQ(coins->text(), "1,600 <sprite=0>");
}

TEST_F(MoneyDisplayTest, SkipsAndPauseHoldTheFlash) {
    Label* skips = Make(Currency::Skips, "skipsText");
    StepUntilShown(skips, "3 <sprite=0>");
    PlayerData::general.SetSkips(2);
    StepUntilShown(skips, "2 <sprite=0>");
    Time::SetTimeScale(0.0f);
    // 180 frames would be three seconds at 60 per second, well past the flash if it ran on real
    // time.
    Step(180);
    EXPECT_EQ(skips->color(), Color::Rgba32(255, 55, 0, 255));  // game time stands still
    Time::SetTimeScale(1.0f);
    StepSeconds(1.05);
    EXPECT_EQ(skips->color(), Color::White());
}

TEST_F(MoneyDisplayTest, HiddenDuringAFlashComesBackWhiteAndFlashesAgain) {
    StepUntilShown(coins, "1,500 <sprite=0>");
    PlayerData::general.SetCoins(1400);
    StepUntilShown(coins, "1,400 <sprite=0>");
    coins->gameObject()->SetActive(false);  // the screen closes mid-flash
    // Longer than a flash, so the interrupted one would be over by now if it had gone on.
    StepSeconds(2.0);
    coins->gameObject()->SetActive(true);
    // No frame has run since the label came back, so the white is set by the switch itself.
    EXPECT_EQ(coins->color(), Color::White());
    // The green flash shows that the one cut short no longer blocks a new one.
    PlayerData::general.SetCoins(1900);
    StepUntilShown(coins, "1,900 <sprite=0>");
    EXPECT_EQ(coins->color(), Color::Rgba32(46, 204, 113, 255));
}

}  // namespace
