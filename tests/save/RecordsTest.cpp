/*
 * Checks the save records of sources, factories and vehicles, whose keys are built from the
 * record's name, and the holder that makes one record per catalog entry. The first tests use
 * records directly over an empty store and look at keys, defaults and limits. Later ones unlock
 * trailers and trucks, which also changes the selection and sends analytics events. The holder
 * needs the catalog to be loaded first, and filling it a second time fails.
 */
#include <limits>

#include "economy/GameData.h"
#include "save/PlayerData.h"
#include "support/EconomyTestFixture.h"

namespace {

class RecordsTest : public EconomyTest {};

}  // namespace

TEST_F(RecordsTest, AFreshSourceHasLevelOneAndNoStock) {
    SourceData forest("forest");
    EXPECT_EQ(forest.SpeedLevel(), 1);
    EXPECT_EQ(forest.CapacityLevel(), 1);
    // Walks the enum's own member list, so a resource type added there is checked as well.
    for (const auto& m : EnumMembers<ResourceType>::list)
        EXPECT_EQ(forest.Resources().GetResource(m.value), 0);
    EXPECT_TRUE(store().values().empty());  // reading never creates a key
}

TEST_F(RecordsTest, EveryPropertyGoesToItsOwnKey) {
    SourceData source("coal_mine");
    source.SetSpeedLevel(3);
    source.SetCapacityLevel(4);
    // The five amounts differ from one another, so two resources with swapped or shared keys would
    // be noticed.
    source.Resources().SetCoal(1);
    source.Resources().SetIron(2);
    source.Resources().SetLogs(3);
    source.Resources().SetOre(4);
    source.Resources().SetPlanks(5);
    FactoryData factory("sawmill");
    factory.SetIsBuilt(true);
    VehicleData truck("tethys");
    truck.SetIsPurchased(true);
    truck.SetTrailer("trailer_boards_hitch_double");
    truck.SetPowerLevel(1);
    truck.SetHandlingLevel(2);
    truck.SetBrakesLevel(3);
    truck.SetFuelLevel(4);
    truck.SetOdometer(12345);

    const std::vector<std::pair<std::string, MemoryKeyValueStore::Value>> expected = {
        {"gm_point_coal_mine_upgrade_speed", 3},
        {"gm_point_coal_mine_upgrade_capacity", 4},
        {"gm_point_coal_mine_resources_coal", 1},
        {"gm_point_coal_mine_resources_iron", 2},
        {"gm_point_coal_mine_resources_logs", 3},
        {"gm_point_coal_mine_resources_ore", 4},
        {"gm_point_coal_mine_resources_planks", 5},
        {"gm_point_sawmill_built", 1},
        {"gm_vehicle_tethys_purchased", 1},
        {"gm_vehicle_tethys_trailer", "trailer_boards_hitch_double"},
        {"gm_vehicle_tethys_upgrade_power", 1},
        {"gm_vehicle_tethys_upgrade_handling", 2},
        {"gm_vehicle_tethys_upgrade_brakes", 3},
        {"gm_vehicle_tethys_upgrade_fuel", 4},
        {"gm_vehicle_tethys_odometer", 12345},
    };
    // Together with the lookups below, the equal count proves that no extra key was written.
    EXPECT_EQ(store().values().size(), expected.size());
    for (const auto& [key, value] : expected) {
        auto it = store().values().find(key);
        // Leaves the test before `it` is dereferenced if the key is missing.
        ASSERT_NE(it, store().values().end()) << key;
        EXPECT_EQ(it->second, value) << key;
    }
    // Another view of the same key reads the same value.
    EXPECT_EQ(SourceData("coal_mine").Resources().Ore(), 4);
    // Access by type and access by named property meet in one key: SetBrakesLevel(3) wrote this
    // value.
    EXPECT_EQ(VehicleData("tethys").GetUpgradeLevel(UpgradeType::Brakes), 3);
    store().SetInt("gm_point_sawmill_built", 7);  // any non-zero reads true
    EXPECT_TRUE(factory.IsBuilt());
}

TEST_F(RecordsTest, StockIsNotClampedAtZeroButNeverWraps) {
    ResourcesData stock("sawmill");
    stock.SetLogs(3);
    // 3 - 5 leaves -2, and the next credit starts from there: -2 + 10 = 8, where a clamp at zero
    // would have given 10.
    stock.Decrease(ResourceType::Logs, 5);
    EXPECT_EQ(stock.Logs(), -2);
    stock.Increase(ResourceType::Logs, 10);
    EXPECT_EQ(stock.GetResource(ResourceType::Logs), 8);

    // One below the top plus 5 stops at the top, and one above the bottom minus 5 stops at the
    // bottom. Each case logs one line, hence the count of 2.
    stock.SetPlanks(std::numeric_limits<int>::max() - 1);
    stock.Increase(ResourceType::Planks, 5);
    EXPECT_EQ(stock.Planks(), std::numeric_limits<int>::max());
    stock.SetCoal(std::numeric_limits<int>::min() + 1);
    stock.Decrease(ResourceType::Coal, 5);
    EXPECT_EQ(stock.Coal(), std::numeric_limits<int>::min());
    EXPECT_EQ(CountLogged("would leave the 32-bit range"), 2u);
}

TEST_F(RecordsTest, ValuesOutsideTheEnumerationsReadMinusOneAndWriteNothing) {
    ResourcesData stock("forest");
    const auto bogusResource = static_cast<ResourceType>(9);
    EXPECT_EQ(stock.GetResource(bogusResource), -1);
    stock.SetResource(bogusResource, 4);
    // Increase must not take the -1 of an unknown type for a balance and store -1 + 4 = 3; the
    // empty store below shows that it does not.
    stock.Increase(bogusResource, 4);
    VehicleData truck("mimas");
    const auto bogusUpgrade = static_cast<UpgradeType>(-1);
    EXPECT_EQ(truck.GetUpgradeLevel(bogusUpgrade), -1);
    truck.SetUpgradeLevel(bogusUpgrade, 3);
    EXPECT_TRUE(store().values().empty());

    // A real member is stored as given, with 6 not clamped, and the other levels keep their
    // default of 0.
    truck.SetUpgradeLevel(UpgradeType::Fuel, 6);
    EXPECT_EQ(truck.FuelLevel(), 6);
    EXPECT_EQ(truck.GetUpgradeLevel(UpgradeType::Power), 0);
}

TEST_F(RecordsTest, NoneIsOwnedByEveryTruckAndOtherTrailersPerTruck) {
    VehicleData mimas("mimas"), titan("titan");
    EXPECT_FALSE(titan.IsPurchased());
    // "none" counts as owned without a key of its own, even on a truck that has not been bought.
    EXPECT_TRUE(titan.IsTrailerPurchased("none"));
    EXPECT_FALSE(mimas.IsTrailerPurchased("trailer_dump_hitch_single"));

    // Unlocking stores ownership under the truck's and the trailer's name and also selects the
    // trailer. The truck selected by default is mimas, so the general data and this record both
    // read gm_vehicle_mimas_trailer.
    mimas.UnlockTrailer("trailer_dump_hitch_single");
    EXPECT_EQ(store().GetInt("gm_vehicle_mimas_trailer_dump_hitch_single"), 1);
    EXPECT_TRUE(mimas.IsTrailerPurchased("trailer_dump_hitch_single"));
    EXPECT_FALSE(titan.IsTrailerPurchased("trailer_dump_hitch_single"));
    EXPECT_EQ(PlayerData::general.SelectedTrailer(), "trailer_dump_hitch_single");
    EXPECT_EQ(mimas.Trailer(), "trailer_dump_hitch_single");  // the selected truck's trailer is one value
    EXPECT_EQ(SentEvents(),
              std::vector<std::string>{"unlock_vehicle_mimas_trailer trailer=trailer_dump_hitch_single"});
    EXPECT_TRUE(
        Logged("Event \"unlock_vehicle_mimas_trailer\" with parameter \"trailer\" and value "
               "\"trailer_dump_hitch_single\" logged to Firebase"));
}

TEST_F(RecordsTest, UnlockingATruckBuysAndSelectsIt) {
    VehicleData rhea("rhea");
    rhea.UnlockVehicle();
    EXPECT_TRUE(rhea.IsPurchased());
    EXPECT_EQ(PlayerData::general.SelectedVehicle(), "rhea");
    EXPECT_EQ(SentEvents(), std::vector<std::string>{"unlock_vehicle_rhea"});
}

TEST_F(RecordsTest, TheHolderMakesOneRecordPerCatalogKeyInCatalogOrder) {
    LoadShippedCatalog();
    // Making the app fills the records from the catalog, so the catalog has to be loaded before
    // this call.
    MakeApp();
    EXPECT_EQ(PlayerData::sources.size(), GameData::sources.size());
    EXPECT_EQ(PlayerData::factories.size(), GameData::factories.size());
    EXPECT_EQ(PlayerData::vehicles.size(), GameData::vehicles.size());
    size_t i = 0;
    // Walks records and catalog in step, so the right keys in a wrong order would fail too.
    for (const auto& [key, record] : PlayerData::sources) {
        EXPECT_EQ(key, GameData::sources.At(i++).first);
        EXPECT_EQ(record.Key(), key);
        EXPECT_EQ(record.Resources().Key(), key);
    }
    i = 0;
    for (const auto& [key, record] : PlayerData::vehicles) EXPECT_EQ(key, GameData::vehicles.At(i++).first);
    EXPECT_NO_THROW(PlayerData::factories["sawmill"]);
    // A key that is no source throws; the lookup does not create an empty record as std::map
    // would.
    EXPECT_THROW(PlayerData::sources["market"], std::out_of_range);

    // A second filling fails on the first key already there and keeps what there is.
    std::string error;
    EXPECT_FALSE(PlayerData::FillRecords(&error));
    EXPECT_NE(error.find("\"forest\" already exists"), std::string::npos) << error;
    EXPECT_EQ(PlayerData::sources.size(), GameData::sources.size());
}

TEST_F(RecordsTest, RecordsBeforeTheCatalogAreRefused) {
    std::string error;
    EXPECT_FALSE(PlayerData::FillRecords(&error));
    EXPECT_TRUE(PlayerData::sources.empty());
    EXPECT_TRUE(Logged("The catalog must be loaded before the records are made"));
}
