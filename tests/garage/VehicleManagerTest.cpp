/*
 * Drives the garage roster through its garage events and checks what comes out: the static
 * getters, the stored player data, the models left active and the log of events. The first frame
 * turns the stored selection into what is on show, so a stored choice has to be seeded before that
 * frame runs. Browsing then moves the truck or trailer on show, and purchases and upgrades spend
 * coins and write ownership or levels back. The roster tests run on the shipped catalog, while the
 * price test fills a small catalog of its own.
 */
#include <functional>
#include <vector>

#include "garage/RosterFixture.h"

namespace {

using Lines = std::vector<std::string>;

class VehicleManagerTest : public RosterTest {};

TEST_F(VehicleManagerTest, TheFirstFrameShowsTheStoredTruckAndItsTrailer) {
    PlayerData::vehicles["tethys"].SetTrailer("trailer_boards_hitch_double");
    PlayerData::general.SetSelectedVehicle("tethys");
    OpenGarage();

    // Indexes follow the order in which the roster was filled from the catalog: mimas is 0 and
    // tethys 1.
    EXPECT_EQ(VehicleManager::GetCurrentVehicleIndex(), 1);
    EXPECT_EQ(VehicleManager::CurrentTrailerKey(), "trailer_boards_hitch_double");
    EXPECT_EQ(VehicleManager::GetCurrentTrailerIndex(), 5);  // none, 3 hitch single, timber, boards
    EXPECT_EQ(VehicleManager::GetCountOfVehicles(), 4);
    EXPECT_EQ(VehicleManager::GetCountOfTrailers(), 7);
    for (const auto& [key, design] : GameData::vehicles) EXPECT_EQ(Model(key)->activeSelf(), key == "tethys");
    for (const auto& [key, design] : GameData::trailers)
        EXPECT_EQ(Model(key)->activeSelf(), key == "trailer_boards_hitch_double") << key;
    // The model stands at the truck's own trailer offset: tethys has index 1, so -1 - 1 = -2.
    EXPECT_EQ(Model("trailer_boards_hitch_double")->transform().position(), Vector3(0, 0, -2.0f));
    // The truck change shows its trailer, then the first frame shows the stored trailer again.
    EXPECT_EQ(events->lines, (Lines{"TrailerChanged trailer_boards_hitch_double", "VehicleChanged tethys",
                                    "TrailerChanged trailer_boards_hitch_double"}));
}

TEST_F(VehicleManagerTest, ATruckShowsItsOwnStoredTrailerAndTheModelMovesBehindIt) {
    PlayerData::vehicles["mimas"].SetTrailer("trailer_dump_hitch_single");
    OpenGarage();
    // No truck was selected, so the garage opens on mimas, whose offset is -1 - 0 = -1.
    EXPECT_EQ(Model("trailer_dump_hitch_single")->transform().position().z, -1.0f);

    garage().VehicleNext();  // tethys never had a trailer
    EXPECT_EQ(PlayerData::general.SelectedVehicle(), "tethys");
    EXPECT_EQ(VehicleManager::CurrentTrailerKey(), "none");
    EXPECT_EQ(VehicleManager::GetCurrentTrailerIndex(), 0);
    EXPECT_TRUE(Model("none")->activeSelf());
    EXPECT_FALSE(Model("trailer_dump_hitch_single")->activeSelf());
    EXPECT_EQ(Model("none")->transform().position().z, -2.0f);

    // The trailer is remembered per truck: returning to mimas brings its own trailer back, and the
    // general selection follows, although tethys has just shown "none".
    garage().VehicleSelect(std::string("mimas"));
    EXPECT_EQ(VehicleManager::CurrentTrailerKey(), "trailer_dump_hitch_single");
    EXPECT_EQ(PlayerData::general.SelectedTrailer(), "trailer_dump_hitch_single");
}

TEST_F(VehicleManagerTest, BrowsingStopsAtBothEndsOfEachList) {
    OpenGarage();
    // Drops the events of the opening frame, so that the log below holds only what browsing
    // raises.
    events->Clear();
    // Truck and trailer both stand at index 0 here, so stepping back must be silent, not wrap
    // round to the end.
    garage().VehiclePrevious();
    garage().TrailerPrevious();
    EXPECT_TRUE(events->lines.empty());

    for (int i = 0; i < 3; ++i) garage().VehicleNext();
    EXPECT_EQ(VehicleManager::CurrentVehicleKey(), "titan");
    events->Clear();
    garage().VehicleNext();
    EXPECT_TRUE(events->lines.empty());
    EXPECT_EQ(VehicleManager::GetCurrentVehicleIndex(), 3);

    // Read only after titan is reached, because the trailer list depends on which truck is on
    // show.
    const int last = VehicleManager::GetCountOfTrailers() - 1;
    for (int i = 0; i < last; ++i) garage().TrailerNext();
    EXPECT_EQ(VehicleManager::GetCurrentTrailerIndex(), last);
    events->Clear();
    garage().TrailerNext();
    EXPECT_TRUE(events->lines.empty());
    garage().TrailerPrevious();
    EXPECT_EQ(VehicleManager::GetCurrentTrailerIndex(), last - 1);
}

TEST_F(VehicleManagerTest, BrowsingAnUnownedTrailerKeepsTheStoredOneUntilItIsBought) {
    PlayerData::vehicles["mimas"].SetIsPurchased(true);
    OpenGarage();
    garage().TrailerSelect(std::string("trailer_timber_hitch_single"));
    EXPECT_TRUE(Model("trailer_timber_hitch_single")->activeSelf());
    EXPECT_FALSE(VehicleManager::IsTrailerPurchased());
    // Selecting an unowned trailer changes the model on show but not the stored choice.
    EXPECT_EQ(PlayerData::general.SelectedTrailer(), "none");

    PlayerData::general.SetCoins(150);  // exactly the price
    // The key passed here has no effect: the trailer on show is the one bought, and only the
    // purchase makes it the stored choice.
    garage().TrailerPurchaseBegin(std::string("ignored"));
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(PlayerData::general.SelectedTrailer(), "trailer_timber_hitch_single");
    EXPECT_TRUE(VehicleManager::IsTrailerPurchased());
    EXPECT_EQ(events->lines.back(), "TrailerPurchaseComplete trailer_timber_hitch_single");

    // Owned by mimas only: tethys can pull it but does not own it.
    garage().VehicleNext();
    garage().TrailerSelect(std::string("trailer_timber_hitch_single"));
    EXPECT_FALSE(VehicleManager::IsTrailerPurchased());
    EXPECT_EQ(PlayerData::general.SelectedTrailer(), "none");
}

TEST_F(VehicleManagerTest, BuyingATruckWithExactlyItsPriceLeavesNothing) {
    PlayerData::general.SetCoins(400);  // exactly the price
    OpenGarage();
    events->Clear();
    garage().VehiclePurchaseBegin(std::string());
    EXPECT_EQ(Coins(), 0);
    EXPECT_TRUE(PlayerData::vehicles["mimas"].IsPurchased());
    // The whole log is compared, so a purchase must raise its completion and no change event
    // besides.
    EXPECT_EQ(events->lines, (Lines{"VehiclePurchaseComplete mimas"}));
    EXPECT_EQ(SentEvents(), (std::vector<std::string>{"unlock_vehicle_mimas"}));
}

// Every refusal: the one failure event, no completion, coins and store untouched.
TEST_F(VehicleManagerTest, RefusedRequestsChangeNothing) {
    struct Case {
        const char* what;
        int coins;
        bool owned;  // mimas and its timber trailer already owned
        int powerLevel;
        std::function<void(GarageEvents&)> request;
        const char* expected;
    };
    const auto buyTruck = [](GarageEvents& g) { g.VehiclePurchaseBegin(std::string()); };
    // The purchase acts on the trailer on show, so the trailer has to be selected first.
    const auto buyTrailer = [](GarageEvents& g) {
        g.TrailerSelect(std::string("trailer_timber_hitch_single"));
        g.TrailerPurchaseBegin(std::string());
    };
    const auto upgrade = [](GarageEvents& g) {
        g.VehicleUpgradeBegin(std::string("mimas"), UpgradeType::Power);
    };
    // Too few coins means one below the price where the item's price is the limit: 399 of 400, 149
    // of 150, 499 of 500. Coins are checked before ownership or the level cap, so an owned truck
    // with 10 coins reports NotEnoughMoney, and so does the owned trailer at 149. At level 10 the
    // price is 500 * 10 + 500 = 5500: 5499 coins fail on money, while 5500 get as far as the cap.
    const std::vector<Case> cases = {
        {"truck, too few coins", 399, false, 0, buyTruck, "VehiclePurchaseFailed NotEnoughMoney"},
        {"truck owned", 5000, true, 0, buyTruck, "VehiclePurchaseFailed ItemAlreadyUnlocked"},
        {"truck owned, too few coins", 10, true, 0, buyTruck, "VehiclePurchaseFailed NotEnoughMoney"},
        {"trailer, too few coins", 149, true, 0, buyTrailer, "TrailerPurchaseFailed NotEnoughMoney"},
        {"trailer owned", 5000, true, 0, buyTrailer, "TrailerPurchaseFailed ItemAlreadyUnlocked"},
        {"upgrade, too few coins", 499, true, 0, upgrade, "VehicleUpgradeFailed NotEnoughMoney"},
        {"upgrade at 10", 5500, true, 10, upgrade, "VehicleUpgradeFailed ItemAlreadyUnlocked"},
        {"upgrade at 10, too few coins", 5499, true, 10, upgrade, "VehicleUpgradeFailed NotEnoughMoney"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerData::general.SetCoins(c.coins);
        PlayerData::vehicles["mimas"].SetIsPurchased(c.owned);
        // Trailer ownership is kept per truck and trailer pair, hence both names in the key.
        store().SetInt("gm_vehicle_mimas_trailer_timber_hitch_single", c.owned ? 1 : 0);
        PlayerData::vehicles["mimas"].SetTrailer(c.owned ? "trailer_timber_hitch_single" : "none");
        PlayerData::vehicles["mimas"].SetPowerLevel(c.powerLevel);
        // The garage opens once, in the first pass and after its data is seeded; later cases reuse
        // the same roster.
        if (!manager) OpenGarage();
        garage().VehicleSelect(std::string("mimas"));
        // Taken after the truck is selected, so that anything the selection stores is not mistaken
        // for an effect of the refused request.
        const auto before = store().values();
        events->Clear();
        const size_t sent = analytics->events().size();
        c.request(garage());
        // Keeps only outcomes, since selecting the trailer within a request may log change events
        // too.
        Lines failures;
        for (const auto& line : events->lines)
            if (line.find("Failed") != std::string::npos || line.find("Complete") != std::string::npos)
                failures.push_back(line);
        EXPECT_EQ(failures, (Lines{c.expected}));
        EXPECT_EQ(store().values(), before);
        EXPECT_EQ(analytics->events().size(), sent);
    }
}

TEST_F(VehicleManagerTest, UpgradesCostFiveHundredMoreEachLevelUpToTen) {
    PlayerData::vehicles["mimas"].SetIsPurchased(true);
    PlayerData::general.SetCoins(100000);
    OpenGarage();
    int spent = 0;
    // Prices run from 500 at level 0 to 5000 at level 9, 27500 in all, which leaves 72500 coins.
    for (int level = 0; level < 10; ++level) {
        EXPECT_EQ(VehicleManager::GetUpgradePrice(UpgradeType::Brakes), 500 * level + 500);
        garage().VehicleUpgradeBegin(std::string("mimas"), UpgradeType::Brakes);
        spent += 500 * level + 500;
    }
    EXPECT_EQ(PlayerData::vehicles["mimas"].BrakesLevel(), 10);
    EXPECT_EQ(Coins(), 100000 - spent);
    // The formula still quotes a price at level 10, although an upgrade from there is refused.
    EXPECT_EQ(VehicleManager::GetUpgradePrice(UpgradeType::Brakes), 5500);
    EXPECT_EQ(VehicleManager::GetUpgradeLevel(UpgradeType::Power), 0);  // the others stay
}

TEST_F(VehicleManagerTest, AStoredTruckOrTrailerTheGarageCannotShowFallsBack) {
    PlayerData::general.SetSelectedVehicle("ganymede");  // not in this catalog
    OpenGarage();
    EXPECT_EQ(VehicleManager::CurrentVehicleKey(), "mimas");
    EXPECT_TRUE(
        Logged("[VehicleManager/Start]: The stored truck \"ganymede\" is not in the garage; "
               "showing the first one"));
    events->Clear();
    // An unowned trailer can still be shown, but one the truck cannot pull is dropped without an
    // event, and the trailer on show stays.
    garage().TrailerSelect(std::string("trailer_dump_long_single"));  // mimas cannot pull it
    EXPECT_TRUE(events->lines.empty());
    EXPECT_EQ(VehicleManager::CurrentTrailerKey(), "none");
}

}  // namespace

// The catalog is read by position for prices; these multipliers exercise the float product.
class UpgradePriceTest : public EconomyTest {
protected:
    // The application object is not made here, because the test first has to fill its own catalog.
    void SetUp() override {
        EconomyTest::SetUp();
        VehicleManager::ResetForTests();
    }
    void TearDown() override {
        VehicleManager::ResetForTests();
        EconomyTest::TearDown();
    }
};

TEST_F(UpgradePriceTest, TheMultipliedPriceIsTruncatedTowardZero) {
    struct Case {
        float multiplier;
        int level;
        int price;
    };
    // The price is multiplier * (500 * level + 500) with the fraction dropped: 0.125 * 500 = 62.5
    // gives 62. The last row depends on float rounding: 0.7f lies just under 0.7, so a double
    // product with 1500 would be about 1049.99998 and truncate to 1049, while the float product
    // rounds to 1050.
    const std::vector<Case> cases = {{1.25f, 0, 625}, {0.3f, 0, 150}, {0.125f, 0, 62},
                                     {1.6f, 9, 8000}, {0.3f, 3, 600}, {0.7f, 2, 1050}};
    GameDataAssets assets;
    for (size_t i = 0; i < cases.size(); ++i) {
        VehicleGameData truck;
        truck.trailers = TrailerFormat::HitchSingle;
        truck.upgradePriceMultiplier = cases[i].multiplier;
        assets.vehicles.push_back({"truck" + std::to_string(i), truck});
    }
    assets.trailers.push_back({"none", TrailerGameData{}});
    for (const char* key :
         {"trailer_timber_hitch_single", "trailer_boards_hitch_single", "trailer_dump_hitch_single"})
        assets.trailers.push_back({key, TrailerGameData{}});
    FillCatalog(assets);
    MakeApp();
    {
        Lifecycle::Scope scope;
        GameObject* root = GameObject::Create("VehicleManager");
        auto* manager = root->AddComponent<VehicleManager>();
        // Rows go in catalog order, because prices are looked up by position. The models stay
        // empty, as only prices are checked.
        for (const auto& v : assets.vehicles) manager->vehicles.push_back(Vehicle{v.key, {}, -3.0f});
        for (const auto& t : assets.trailers) manager->trailers.push_back(Trailer{t.key, {}});
    }
    // Set before the step, whose first frame reads the stored truck.
    PlayerData::general.SetSelectedVehicle("truck0");
    Step();
    for (size_t i = 0; i < cases.size(); ++i) {
        PlayerData::vehicles["truck" + std::to_string(i)].SetFuelLevel(cases[i].level);
        // The price is quoted for the truck on show, so each truck is selected before its price is
        // read.
        GarageEvents::current->VehicleSelect("truck" + std::to_string(i));
        EXPECT_EQ(VehicleManager::GetUpgradePrice(UpgradeType::Fuel), cases[i].price)
            << cases[i].multiplier << " at level " << cases[i].level;
    }
}
