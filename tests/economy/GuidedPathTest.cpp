#include "economy/GameData.h"
#include "platform/runtime/Time.h"
#include "save/PlayerData.h"
#include "support/EconomyTestFixture.h"

namespace {
class GuidedPathTest : public EconomyTest {};
}  // namespace

// The tutorial's money and stock from a fresh save, with the shipped catalog: every payment is
// affordable when it comes, and the player ends with enough for a first upgrade.
TEST_F(GuidedPathTest, AFreshSaveAffordsTheWholeTutorialAndAFirstUpgrade) {
    LoadShippedCatalog();
    MakeApp(/*withResourceManager=*/true);
    GeneralData& general = PlayerData::general;
    auto pay = [&](int price, const char* what) {
        ASSERT_GE(general.Coins(), price) << what;
        general.DecreaseMoney(Currency::Coins, price);
    };

    // Garage: the truck, then its timber trailer.
    VehicleData& mimas = PlayerData::vehicles["mimas"];
    pay(GameData::vehicles["mimas"].purchasePrice.amount, "mimas");
    mimas.UnlockVehicle();
    pay(GameData::trailers["trailer_timber_hitch_single"].price.amount, "trailer");
    mimas.UnlockTrailer("trailer_timber_hitch_single");
    EXPECT_TRUE(mimas.IsTrailerPurchased("trailer_timber_hitch_single"));

    // Forest: the stock grows while the player drives; at least 5 Logs are bought one by one.
    SourceData& forest = PlayerData::sources["forest"];
    ASSERT_TRUE(StepUntil([&] { return forest.Resources().Logs() >= 5; }, 60 * 70));
    const int logPrice = GameData::resources[ResourceType::Logs].purchasePrice.amount;
    for (int unit = 0; unit < 5; ++unit) {
        pay(logPrice, "a log");
        forest.Resources().Decrease(ResourceType::Logs, 1);
    }

    // Sawmill: deliver, top up to 13 as the tutorial does, build, top up to 8, load 4 Planks.
    FactoryData& sawmill = PlayerData::factories["sawmill"];
    sawmill.Resources().Increase(ResourceType::Logs, 5);
    if (sawmill.Resources().Logs() <= 12) sawmill.Resources().SetLogs(13);
    sawmill.Build();
    ASSERT_TRUE(sawmill.IsBuilt());
    if (sawmill.Resources().Logs() <= 7) sawmill.Resources().SetLogs(8);
    ASSERT_GE(sawmill.GetAvailableAmountOfExportResource(ResourceType::Planks), 4);
    for (int unit = 0; unit < 4; ++unit) sawmill.Craft(ResourceType::Planks);

    // Market: four Planks sold unit by unit, after the drive (the purchases' report is out by then).
    StepSeconds(30.0);
    const int coinsBeforeSale = general.Coins();
    for (int unit = 0; unit < 4; ++unit)
        general.IncreaseMoney(Currency::Coins, GameData::resources[ResourceType::Planks].sellPrice.amount);
    EXPECT_EQ(general.Coins(),
              coinsBeforeSale + 8 * GameData::resources[ResourceType::Planks].sellPrice.amount);

    const int firstUpgrade = static_cast<int>(GameData::vehicles["mimas"].upgradePriceMultiplier * 500.0f);
    EXPECT_GE(general.Coins(), firstUpgrade);
    StepSeconds(3.5);
    EXPECT_EQ(SentEvents().back(),
              "currency_coins_earn value=" +
                  std::to_string(8 * GameData::resources[ResourceType::Planks].sellPrice.amount));
}
