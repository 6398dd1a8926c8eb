/*
 * Checks how coin and skip balances change and how the changes are reported to analytics. A
 * balance is stored at once while its report waits in a delayed sender, so the tests read the
 * balance first, let time pass with Settle and then compare the sent events. Coin income is
 * doubled before it is added; skips and spending are not. Sums outside the int range stop at its
 * ends.
 */
#include <limits>

#include "save/PlayerData.h"
#include "support/EconomyTestFixture.h"

namespace {

class MoneyTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        // The catalog comes before the app, because player records are refused without it.
        LoadShippedCatalog();
        MakeApp();
        Step();
    }
    // Lets the delayed report go out.
    void Settle() { StepSeconds(3.2); }
    GeneralData& general = PlayerData::general;
};

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

}  // namespace

TEST_F(MoneyTest, EachOperationChangesItsBalanceAtOnceAndReportsOnce) {
    struct Case {
        const char* what;
        bool increase;
        Currency currency;
        int coins, skips;  // before
        int value;
        int coinsAfter, skipsAfter;
        std::string event;  // "" for none
    };
    // The doubling reaches both balance and report: 1200 + 2 * 300 = 1800 with 600 reported, and
    // -30 becomes -60, leaving 40. The two casts give values that are no Currency member.
    const std::vector<Case> cases = {
        {"coin income is doubled", true, Currency::Coins, 1200, 0, 300, 1800, 0,
         "currency_coins_earn value=600"},
        {"skips are not", true, Currency::Skips, 1200, 2, 5, 1200, 7, "currency_skips_earn value=5"},
        {"spending past the balance goes negative", false, Currency::Coins, 100, 0, 250, -150, 0,
         "currency_coins_spend value=250"},
        {"spending nothing still reports", false, Currency::Coins, 1200, 0, 0, 1200, 0,
         "currency_coins_spend value=0"},
        {"skips can be spent", false, Currency::Skips, 0, 4, 3, 0, 1, "currency_skips_spend value=3"},
        {"a negative credit is not refused", true, Currency::Coins, 100, 0, -30, 40, 0,
         "currency_coins_earn value=-60"},
        {"another currency value earns nothing", true, static_cast<Currency>(7), 1200, 0, 50, 1200, 0, ""},
        {"and spends nothing", false, static_cast<Currency>(-1), 1200, 0, 50, 1200, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        general.SetCoins(c.coins);
        general.SetSkips(c.skips);
        const size_t before = analytics->events().size();
        if (c.increase)
            general.IncreaseMoney(c.currency, c.value);
        else
            general.DecreaseMoney(c.currency, c.value);
        // Stored at once, before any report.
        EXPECT_EQ(store().GetInt("gm_general_coins", 1200), c.coinsAfter);
        EXPECT_EQ(store().GetInt("gm_general_skips"), c.skipsAfter);
        EXPECT_EQ(analytics->events().size(), before);
        Settle();
        const auto sent = SentEvents();
        if (c.event.empty()) {
            EXPECT_EQ(sent.size(), before);
        } else {
            ASSERT_EQ(sent.size(), before + 1);
            EXPECT_EQ(sent.back(), c.event);
        }
    }
}

TEST_F(MoneyTest, ASaleCreditedUnitByUnitIsReportedOnceAsTheDoubledSum) {
    for (int unit = 0; unit < 4; ++unit) {
        general.IncreaseMoney(Currency::Coins, 80);
        // Each credit restarts the wait: four seconds pass here without a report, although 3.2 are
        // enough after a single credit. The pending sum grows to 4 * 160 = 640 and leaves as one
        // event.
        StepSeconds(1.0);
    }
    EXPECT_EQ(general.Coins(), 1200 + 4 * 160);
    EXPECT_TRUE(SentEvents().empty());
    Settle();
    EXPECT_EQ(SentEvents(), std::vector<std::string>{"currency_coins_earn value=640"});
}

TEST_F(MoneyTest, ABalanceThatWouldOverflowSaturatesWithAWarning) {
    general.SetCoins(kMax - 10);
    general.IncreaseMoney(Currency::Coins, 100);
    EXPECT_EQ(general.Coins(), kMax);
    EXPECT_TRUE(Logged("[GeneralData/IncreaseMoney]: Coins balance would leave the 32-bit range"));

    // The doubled credit itself may not fit: balance and report both saturate.
    general.SetCoins(0);
    general.IncreaseMoney(Currency::Coins, kMax);
    EXPECT_EQ(general.Coins(), kMax);
    Settle();
    EXPECT_EQ(SentEvents().back(), "currency_coins_earn value=2147483647");

    // A debit past the bottom holds at the bottom instead of wrapping to a fortune.
    general.SetCoins(kMin + 5);
    general.DecreaseMoney(Currency::Coins, 100);
    EXPECT_EQ(general.Coins(), kMin);
    general.SetSkips(kMax);
    // Skips are not doubled, so a single one is enough to pass the top.
    general.IncreaseMoney(Currency::Skips, 1);
    EXPECT_EQ(general.Skips(), kMax);
    EXPECT_TRUE(Logged("Skips balance would leave the 32-bit range"));

    // A credit that only fits because the balance is negative is taken whole.
    general.SetCoins(-2'000'000'000);
    // The doubled credit of 3,000,000,000 is itself above kMax, but the sum with -2,000,000,000
    // fits. Clamping the credit before adding it would leave only 147,483,647.
    general.IncreaseMoney(Currency::Coins, 1'500'000'000);
    EXPECT_EQ(general.Coins(), 1'000'000'000);
}
