#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "economy/GameData.h"
#include "location/LocationFixture.h"
#include "platform/runtime/Lifecycle.h"
#include "platform/runtime/Time.h"
#include "platform/vehicle/VehiclePhysics.h"

namespace {

using LoadingManagerTest = LocationTest;

const std::vector<std::string> kLoadingOnly{"LoadingBegin", "LoadingComplete"};
const std::vector<std::string> kUnloadingOnly{"UnloadingBegin", "UnloadingComplete"};

// Stands in for the loading popup, which opens after the manager and reacts to the same reward
// by starting the sequence.
class PopupStandIn : public Component {
public:
    int quantity = 0;
    bool unload = false;

protected:
    void OnEnable() override {
        AdsEvents::current->OnFreeLoading.Subscribe(this, &PopupStandIn::StartSequence);
    }
    void OnDisable() override {
        AdsEvents::current->OnFreeLoading.Unsubscribe(this, &PopupStandIn::StartSequence);
    }

private:
    void StartSequence() {
        if (unload)
            LocationEvents::current->ClickStartUnloading(quantity);
        else
            LocationEvents::current->ClickStartLoading(quantity);
    }
};

// Every way to a sequence with nothing to move: begin and complete at once, with nothing between,
// no money or stock touched, and the reward flag gone afterwards.
TEST_F(LoadingManagerTest, ASequenceWithNothingToMoveRaisesBeginAndCompleteAtOnceAndClearsTheReward) {
    struct Case {
        const char* name;
        bool unload;
        int quantity;
        bool withTrailer;
        int preloaded;  // Logs on the single bed (8 slots)
    };
    const Case cases[] = {
        {"load 0", false, 0, true, 0},
        {"load onto full trailer", false, 3, true, 8},
        {"load without trailer", false, 3, false, 0},
        {"unload 0", true, 0, true, 4},
        {"unload empty trailer", true, 3, true, 0},
        {"unload without trailer", true, 3, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerData::cargo.ClearItems();  // the last case's trailer left its cargo saved
        Visit("forest", LocationAction::Purchase, ResourceType::Logs);
        LoadingManager* manager = MakeManager();
        TrailerController* set = c.withTrailer ? SpawnTrailer() : nullptr;
        if (set) Fill(set->CargoControllers().at(0), ResourceType::Logs, c.preloaded);
        if (c.unload) Visit("market", LocationAction::Sell, ResourceType::Logs);
        PlayerData::general.SetCoins(1000);
        PlayerData::sources["forest"].Resources().SetLogs(50);
        const size_t unitsBefore = CargoInScene();
        AdsEvents::current->FreeLoading();
        ASSERT_TRUE(manager->IsAdsReward());
        BayLog::events.clear();

        if (c.unload)
            LocationEvents::current->ClickStartUnloading(c.quantity);
        else
            LocationEvents::current->ClickStartLoading(c.quantity);

        EXPECT_EQ(BayLog::events, c.unload ? kUnloadingOnly : kLoadingOnly);
        EXPECT_FALSE(manager->IsAdsReward());
        EXPECT_FALSE(manager->IsRunning());
        StepSeconds(1.5);
        EXPECT_EQ(BayLog::events.size(), 2u);
        EXPECT_EQ(CargoInScene(), unitsBefore);
        EXPECT_EQ(PlayerData::general.Coins(), 1000);
        EXPECT_EQ(PlayerData::sources["forest"].Resources().Logs(), 50);
        if (set) GameObject::Destroy(set->gameObject());
        GameObject::Destroy(manager->gameObject());
        Step(2);
    }
}

// Each settled form, one unit a second, with and without the reward (Logs buy at 20, sell at 25;
// the sawmill makes a Plank from 2 Logs; coin income is doubled by IncreaseMoney itself).
TEST_F(LoadingManagerTest, EachUnitIsSettledWithTheEconomyInItsPaidOrRewardedForm) {
    struct Case {
        const char* name;
        const char* location;
        LocationAction action;
        ResourceType type;
        int preloaded;
        int quantity;
        bool reward;
        int coinDelta;
        int logsDelta;  // at the source or factory of the visit
        int unitsAfter;
    };
    const Case cases[] = {
        {"purchase 5", "forest", LocationAction::Purchase, ResourceType::Logs, 0, 5, false, -100, -5, 5},
        {"free purchase 5", "forest", LocationAction::Purchase, ResourceType::Logs, 0, 5, true, 0, -5, 5},
        {"export 2", "sawmill", LocationAction::Export, ResourceType::Planks, 0, 2, false, 0, -4, 2},
        {"free export 2", "sawmill", LocationAction::Export, ResourceType::Planks, 0, 2, true, 0, 0, 2},
        {"import 4", "sawmill", LocationAction::Import, ResourceType::Logs, 4, 4, false, 0, 4, 0},
        {"import 4 x2", "sawmill", LocationAction::Import, ResourceType::Logs, 4, 4, true, 0, 8, 0},
        {"sell 3", "market", LocationAction::Sell, ResourceType::Logs, 3, 3, false, 3 * 25 * 2, 0, 0},
        {"sell 3 x2", "market", LocationAction::Sell, ResourceType::Logs, 3, 3, true, 3 * 25 * 4, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerData::cargo.ClearItems();
        LoadingManager* manager = MakeManager();
        TrailerController* set = SpawnTrailer();
        CargoController* bed = set->CargoControllers().at(0);
        Fill(bed, c.type == ResourceType::Planks ? ResourceType::Planks : ResourceType::Logs, c.preloaded);
        Visit(c.location, c.action, c.type);
        PlayerData::general.SetCoins(1000);
        ResourcesData* stock =
            PlayerData::sources.Contains(c.location)     ? &PlayerData::sources[c.location].Resources()
            : PlayerData::factories.Contains(c.location) ? &PlayerData::factories[c.location].Resources()
                                                         : nullptr;
        if (stock) stock->SetLogs(10);
        if (c.reward) AdsEvents::current->LoadX2();
        const bool unload = c.action == LocationAction::Import || c.action == LocationAction::Sell;
        BayLog::events.clear();

        if (unload)
            LocationEvents::current->ClickStartUnloading(c.quantity);
        else
            LocationEvents::current->ClickStartLoading(c.quantity);
        // The first unit is settled before the click returns, the rest one a second.
        const int perUnitCoins = c.coinDelta / c.quantity;
        EXPECT_EQ(PlayerData::general.Coins(), 1000 + perUnitCoins);
        StepSeconds(c.quantity - 0.5);
        EXPECT_EQ(BayLog::events.size(), 1u);
        StepSeconds(0.6);
        EXPECT_EQ(BayLog::events, unload ? kUnloadingOnly : kLoadingOnly);
        EXPECT_EQ(PlayerData::general.Coins(), 1000 + c.coinDelta);
        if (stock) {
            EXPECT_EQ(stock->Logs(), 10 + c.logsDelta);
        }
        EXPECT_FALSE(manager->IsAdsReward());
        Step(2);
        EXPECT_EQ(static_cast<int>(bed->Cargo().size()), c.unitsAfter);
        EXPECT_EQ(static_cast<int>(Stored(1)), c.unitsAfter);
        EXPECT_EQ(static_cast<int>(CargoInScene()), c.unitsAfter);
        for (const auto& unit : bed->Cargo()) {
            EXPECT_EQ(unit->name(), EnumName(c.type));
            EXPECT_EQ(unit->parent(), bed->gameObject());
            EXPECT_EQ(unit->GetComponent<Rigidbody>()->constraints(), RigidbodyConstraints::None);
        }
        GameObject::Destroy(set->gameObject());
        GameObject::Destroy(manager->gameObject());
        Step(2);
    }
}

TEST_F(LoadingManagerTest, LoadedUnitsAreSnappedSavedAndFrozenWhileTheSequenceRunsEvenOnAMovingBed) {
    MakeManager();
    TrailerController* set = SpawnTrailer();
    CargoController* bed = set->CargoControllers().at(0);
    const auto& slots = bed->CargoPresets().at(ResourceType::Logs).transforms;
    PlayerData::general.SetCoins(1000);
    PlayerData::sources["forest"].Resources().SetLogs(10);
    LocationEvents::current->ClickStartLoading(5);
    StepSeconds(2.5);
    ASSERT_EQ(bed->Cargo().size(), 3u);
    std::vector<Vector3> local;
    std::vector<Quaternion> turn;
    for (size_t i = 0; i < 3; ++i) {
        Transform& unit = bed->Cargo()[i]->transform();
        EXPECT_LT(Distance(unit, *slots[i]), 1e-3f) << i;
        EXPECT_EQ(bed->Cargo()[i]->parent(), bed->gameObject());
        EXPECT_EQ(bed->Cargo()[i]->GetComponent<Rigidbody>()->constraints(), RigidbodyConstraints::FreezeAll);
        local.push_back(unit.localPosition());
        turn.push_back(unit.localRotation());
    }
    // The bed is shoved sideways and turned mid-sequence: frozen units ride along exactly.
    Rigidbody* body = set->Trailers().at(0)->rigidbody();
    body->SetVelocity({3.0f, 0.0f, 0.0f});
    body->SetAngularVelocity({0.0f, 0.5f, 0.0f});
    // Short of the fourth unit (at 3 s), whose arrival snaps every listed unit to its slot again.
    StepSeconds(0.4);
    EXPECT_GT(glm::length(bed->transform()->position()), 0.3f);
    for (size_t i = 0; i < 3; ++i) {
        // Not a drift within a tolerance: the frozen unit's pose on its bed does not change at all,
        // and the physics has it where its transform is.
        const Transform& unit = bed->Cargo()[i]->transform();
        EXPECT_EQ(unit.localPosition(), local[i]) << i;
        EXPECT_EQ(unit.localRotation(), turn[i]) << i;
        EXPECT_LT(glm::length(bed->Cargo()[i]->GetComponent<Rigidbody>()->position() - unit.position()),
                  1e-4f);
    }
    StepSeconds(2.2);
    EXPECT_EQ(BayLog::Count("LoadingComplete"), 1);
    const auto records = CargoFormat::Read(PlayerData::cargo.GetItems(1)).records;
    ASSERT_EQ(records.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(records[i].name, "Logs");
        EXPECT_LT(
            glm::length(records[i].position - bed->transform()->InverseTransformPoint(slots[i]->position())),
            1e-3f)
            << i;
    }
    EXPECT_EQ(PlayerData::general.Coins(), 1000 - 5 * 20);
    EXPECT_EQ(PlayerData::sources["forest"].Resources().Logs(), 5);
}

TEST_F(LoadingManagerTest, TwoTrailersAreFilledInOrderFromWhereTheFirstOneStands) {
    MakeManager();
    TrailerController* set = SpawnTrailer("trailer_timber_hitch_double");
    ASSERT_EQ(set->CargoControllers().size(), 2u);
    CargoController* first = set->CargoControllers()[0];
    CargoController* second = set->CargoControllers()[1];
    const auto& firstSlots = first->CargoPresets().at(ResourceType::Logs).transforms;
    const auto& secondSlots = second->CargoPresets().at(ResourceType::Logs).transforms;
    ASSERT_EQ(firstSlots.size(), 8u);
    Fill(first, ResourceType::Logs, 7);
    PlayerData::general.SetCoins(1000);
    PlayerData::sources["forest"].Resources().SetLogs(10);
    const double start = Time::timeAsDouble();
    LocationEvents::current->ClickStartLoading(3);
    ASSERT_TRUE(StepUntil([] { return BayLog::Count("LoadingComplete") == 1; }, 400));
    // Three one-second waits.
    EXPECT_NEAR(Time::timeAsDouble() - start, 3.0, 0.05);
    // Checked as the sequence ends, before the released units settle under gravity.
    ASSERT_EQ(first->Cargo().size(), 8u);
    ASSERT_EQ(second->Cargo().size(), 2u);
    EXPECT_LT(Distance(first->Cargo()[7]->transform(), *firstSlots[7]), 1e-3f);
    EXPECT_LT(Distance(second->Cargo()[0]->transform(), *secondSlots[0]), 1e-3f);
    EXPECT_LT(Distance(second->Cargo()[1]->transform(), *secondSlots[1]), 1e-3f);
    EXPECT_EQ(Stored(1), 8u);
    EXPECT_EQ(Stored(2), 2u);
    EXPECT_EQ(PlayerData::general.Coins(), 1000 - 3 * 20);
}

TEST_F(LoadingManagerTest, UnloadingRunsFromTheLastTrailerBackAndFromTheNewestUnitAndSavesAfterEach) {
    MakeManager();
    TrailerController* set = SpawnTrailer("trailer_timber_hitch_double");
    CargoController* first = set->CargoControllers()[0];
    CargoController* second = set->CargoControllers()[1];
    Fill(first, ResourceType::Logs, 2);
    Fill(second, ResourceType::Logs, 3);
    const std::vector<Ref<GameObject>> f = first->Cargo(), s = second->Cargo();
    Visit("sawmill", LocationAction::Import, ResourceType::Logs);
    PlayerData::factories["sawmill"].Resources().SetLogs(0);
    LocationEvents::current->ClickStartUnloading(4);
    // Step by step: (units left on the first bed, on the second, records saved for each).
    struct Expect {
        std::vector<Ref<GameObject>> first, second;
        size_t stored1, stored2;
        int sawmillLogs;
    };
    const Expect steps[] = {
        {{f[0], f[1]}, {s[0], s[1]}, 2, 2, 1},
        {{f[0], f[1]}, {s[0]}, 2, 1, 2},
        {{f[0], f[1]}, {}, 2, 0, 3},
        {{f[0]}, {}, 1, 0, 4},
    };
    for (size_t k = 0; k < std::size(steps); ++k) {
        SCOPED_TRACE(k);
        if (k > 0) StepSeconds(1.0);
        EXPECT_TRUE(first->Cargo() == steps[k].first);
        EXPECT_TRUE(second->Cargo() == steps[k].second);
        EXPECT_EQ(Stored(1), steps[k].stored1);
        EXPECT_EQ(Stored(2), steps[k].stored2);
        EXPECT_EQ(PlayerData::factories["sawmill"].Resources().Logs(), steps[k].sawmillLogs);
    }
    EXPECT_EQ(BayLog::Count("UnloadingComplete"), 0);
    StepSeconds(1.0);
    EXPECT_EQ(BayLog::events, kUnloadingOnly);
    Step(1);
    EXPECT_TRUE(f[0]);
    EXPECT_FALSE(f[1]);
    EXPECT_FALSE(s[0]);
}

// The reward is heard by the manager before the popup (which subscribed later) starts the
// sequence, so its first step already runs in the rewarded form. Only the loading rewards count.
TEST_F(LoadingManagerTest, TheRewardIsSetBeforeThePopupStartsTheSequenceAndOnlyLoadingRewardsCount) {
    LoadingManager* manager = MakeManager();
    SpawnTrailer();
    PopupStandIn* popup = GameObject::Create("LoadingPopup")->AddComponent<PopupStandIn>();
    popup->quantity = 2;
    PlayerData::general.SetCoins(1000);
    PlayerData::sources["forest"].Resources().SetLogs(10);
    AdsEvents::current->FreeLoading();
    EXPECT_EQ(PlayerData::general.Coins(), 1000);
    StepSeconds(2.1);
    EXPECT_EQ(BayLog::events, kLoadingOnly);
    EXPECT_EQ(PlayerData::general.Coins(), 1000);
    EXPECT_EQ(PlayerData::sources["forest"].Resources().Logs(), 8);
    GameObject::Destroy(popup->gameObject());
    Step(1);

    struct Case {
        const char* name;
        std::function<void(AdsEvents&)> raise;
        bool sets;
    };
    const Case cases[] = {
        {"FreeLoading", [](AdsEvents& a) { a.FreeLoading(); }, true},
        {"UnloadX2", [](AdsEvents& a) { a.UnloadX2(); }, true},
        {"LoadX2", [](AdsEvents& a) { a.LoadX2(); }, true},
        {"SellX2", [](AdsEvents& a) { a.SellX2(); }, true},
        {"SellExcess", [](AdsEvents& a) { a.SellExcess(); }, false},
        {"Teleport", [](AdsEvents& a) { a.Teleport(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.raise(*AdsEvents::current);
        EXPECT_EQ(manager->IsAdsReward(), c.sets);
        // No sequence started: the flag stays until the next one, of whatever kind, ends.
        Step(3);
        EXPECT_EQ(manager->IsAdsReward(), c.sets);
        LocationEvents::current->ClickStartUnloading(0);
        EXPECT_FALSE(manager->IsAdsReward());
    }
}

// A trailer set that goes away mid-sequence ends it at the next step with the complete event:
// nothing more is settled, the flag is cleared, and the active trailer reads null.
TEST_F(LoadingManagerTest, ATrailerSetDestroyedMidSequenceEndsItWithTheCompleteEvent) {
    for (bool unload : {false, true}) {
        SCOPED_TRACE(unload ? "unloading" : "loading");
        PlayerData::cargo.ClearItems();
        Visit("forest", LocationAction::Purchase, ResourceType::Logs);
        LoadingManager* manager = MakeManager();
        TrailerController* set = SpawnTrailer();
        EXPECT_EQ(LoadingManager::ActiveTrailer(), set);
        if (unload) Fill(set->CargoControllers()[0], ResourceType::Logs, 6);
        if (unload) Visit("market", LocationAction::Sell, ResourceType::Logs);
        PlayerData::general.SetCoins(1000);
        PlayerData::sources["forest"].Resources().SetLogs(10);
        AdsEvents::current->SellX2();
        BayLog::events.clear();
        if (unload)
            LocationEvents::current->ClickStartUnloading(5);
        else
            LocationEvents::current->ClickStartLoading(5);
        StepSeconds(1.5);  // two units settled
        GameObject::Destroy(set->gameObject());
        StepSeconds(1.0);
        EXPECT_EQ(BayLog::events, unload ? kUnloadingOnly : kLoadingOnly);
        EXPECT_EQ(LoadingManager::ActiveTrailer(), nullptr);
        EXPECT_FALSE(manager->IsAdsReward());
        EXPECT_FALSE(manager->IsRunning());
        if (unload) {
            EXPECT_EQ(PlayerData::general.Coins(), 1000 + 2 * 25 * 4);
        } else {
            EXPECT_EQ(PlayerData::general.Coins(), 1000);  // rewarded: free
            EXPECT_EQ(PlayerData::sources["forest"].Resources().Logs(), 8);
        }
        StepSeconds(4.0);
        EXPECT_EQ(BayLog::events.size(), 2u);
        GameObject::Destroy(manager->gameObject());
        Step(2);
    }
}

// The scene ending mid-sequence (the manager's object goes) stops it quietly: no complete event,
// nothing settled afterwards, and the trailer set it held is untouched.
TEST_F(LoadingManagerTest, TheSceneEndingMidSequenceStopsItWithoutFurtherSettlement) {
    LoadingManager* manager = MakeManager();
    TrailerController* set = SpawnTrailer();
    PlayerData::general.SetCoins(1000);
    PlayerData::sources["forest"].Resources().SetLogs(10);
    LocationEvents::current->ClickStartLoading(5);
    StepSeconds(1.5);
    GameObject::Destroy(manager->gameObject());
    StepSeconds(5.0);
    EXPECT_EQ(BayLog::events, std::vector<std::string>{"LoadingBegin"});
    EXPECT_EQ(PlayerData::general.Coins(), 1000 - 2 * 20);
    EXPECT_EQ(set->CargoControllers()[0]->Cargo().size(), 2u);
    // A new manager (the next visit) starts afresh on the same trailer.
    MakeManager();
    GameEvents::current->TrailerSpawned(set->gameObject());
    LocationEvents::current->ClickStartLoading(1);
    StepSeconds(1.1);
    EXPECT_EQ(BayLog::Count("LoadingComplete"), 1);
    Step(2);
    EXPECT_EQ(set->CargoControllers()[0]->Cargo().size(), 3u);
}

// A bed without slots for the type gets nothing loaded: the units go to the next bed. Unloading
// still empties such a bed (its free space is negative).
TEST_F(LoadingManagerTest, ABedWithoutSlotsForTheTypeIsSkippedWhenLoadingButStillUnloaded) {
    MakeManager();
    TrailerController* set = nullptr;
    {
        Lifecycle::Scope deferred;  // the presets are edited before the beds build their maps
        GameObject* object = Resources::Instantiate("App/Prefabs/Trailers/trailer_timber_hitch_double", {});
        CargoController* firstBed = object->GetComponentInChildren<CargoController>(true);
        std::erase_if(firstBed->_cargoPresets,
                      [](const CargoPreset& p) { return p.resourceType == ResourceType::Coal; });
        set = object->GetComponent<TrailerController>();
    }
    GameEvents::current->TrailerSpawned(set->gameObject());
    CargoController* first = set->CargoControllers()[0];
    CargoController* second = set->CargoControllers()[1];
    ASSERT_EQ(first->CargoPresets().count(ResourceType::Coal), 0u);
    Visit("coal_mine", LocationAction::Purchase, ResourceType::Coal);
    PlayerData::general.SetCoins(1000);
    PlayerData::sources["coal_mine"].Resources().SetCoal(10);
    LocationEvents::current->ClickStartLoading(2);
    StepSeconds(2.1);
    EXPECT_EQ(BayLog::events, kLoadingOnly);
    Step(2);
    EXPECT_TRUE(first->Cargo().empty());
    EXPECT_EQ(second->Cargo().size(), 2u);
    EXPECT_EQ(PlayerData::general.Coins(), 1000 - 2 * 15);

    // Two Logs on the first bed, then a Coal sale: the first bed has no Coal slots, yet is emptied.
    Fill(first, ResourceType::Logs, 2);
    Visit("market", LocationAction::Sell, ResourceType::Coal);
    BayLog::events.clear();
    LocationEvents::current->ClickStartUnloading(10);
    StepSeconds(4.1);
    EXPECT_EQ(BayLog::events, kUnloadingOnly);
    EXPECT_TRUE(first->Cargo().empty());
    EXPECT_TRUE(second->Cargo().empty());
    EXPECT_EQ(PlayerData::general.Coins(), 1000 - 2 * 15 + 4 * 20 * 2);
}

// Records the sequence may not settle with are checked before the first unit: nothing is charged
// for what cannot be loaded, and the complete event still comes.
TEST_F(LoadingManagerTest, AVisitWithoutItsRecordsMovesNothingAndStillCompletes) {
    struct Case {
        const char* name;
        const char* location;
        LocationAction action;
        const char* error;
    };
    const Case cases[] = {
        {"purchase at the market", "market", LocationAction::Purchase,
         "There is no source \"market\"; nothing loaded"},
        {"export at a source", "forest", LocationAction::Export,
         "There is no factory \"forest\"; nothing loaded"},
        {"import at a source", "forest", LocationAction::Import,
         "There is no factory \"forest\"; nothing unloaded"},
    };
    LoadingManager* manager = MakeManager();
    TrailerController* set = SpawnTrailer();
    Fill(set->CargoControllers()[0], ResourceType::Logs, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Visit(c.location, c.action, ResourceType::Logs);
        PlayerData::general.SetCoins(1000);
        BayLog::events.clear();
        const bool unload = c.action == LocationAction::Import;
        if (unload)
            LocationEvents::current->ClickStartUnloading(2);
        else
            LocationEvents::current->ClickStartLoading(2);
        EXPECT_EQ(BayLog::events, unload ? kUnloadingOnly : kLoadingOnly);
        EXPECT_FALSE(manager->IsRunning());
        bool logged = false;
        for (const std::string& line : logLines()) logged |= line.find(c.error) != std::string::npos;
        EXPECT_TRUE(logged);
        Step(2);
        EXPECT_EQ(set->CargoControllers()[0]->Cargo().size(), 2u);
        EXPECT_EQ(PlayerData::general.Coins(), 1000);
    }
}

// The screen is hidden while a sequence runs; a start that still comes in (a stray tap, a script)
// must not stack a second sequence into the slots the first is filling.
TEST_F(LoadingManagerTest, AStartWhileASequenceRunsIsRefused) {
    LoadingManager* manager = MakeManager();
    TrailerController* set = SpawnTrailer();
    PlayerData::general.SetCoins(1000);
    PlayerData::sources["forest"].Resources().SetLogs(10);
    LocationEvents::current->ClickStartLoading(3);
    StepSeconds(0.5);
    LocationEvents::current->ClickStartLoading(2);
    LocationEvents::current->ClickStartUnloading(2);
    EXPECT_TRUE(Logged("[LoadingManager/StartLoading]: A loading sequence is already running; 2 ignored"));
    EXPECT_TRUE(manager->IsRunning());
    StepSeconds(3.0);
    EXPECT_EQ(BayLog::events, kLoadingOnly);
    EXPECT_EQ(set->CargoControllers()[0]->Cargo().size(), 3u);
    EXPECT_EQ(PlayerData::general.Coins(), 1000 - 3 * 20);
    // Once it has ended, the next one runs.
    LocationEvents::current->ClickStartLoading(1);
    StepSeconds(1.1);
    EXPECT_EQ(BayLog::Count("LoadingComplete"), 2);
}

// A listed unit destroyed behind the bed's back (its entry reads null) is dropped without pay and
// without a wait; the sale goes on with the units that are there.
TEST_F(LoadingManagerTest, AListedUnitThatIsGoneIsDroppedWithoutPay) {
    MakeManager();
    TrailerController* set = SpawnTrailer();
    CargoController* bed = set->CargoControllers()[0];
    Fill(bed, ResourceType::Logs, 3);
    GameObject::Destroy(bed->Cargo()[2].get());
    Step(1);
    ASSERT_FALSE(bed->Cargo()[2]);
    Visit("market", LocationAction::Sell, ResourceType::Logs);
    PlayerData::general.SetCoins(0);
    LocationEvents::current->ClickStartUnloading(2);
    EXPECT_EQ(PlayerData::general.Coins(), 50);
    EXPECT_EQ(bed->Cargo().size(), 1u);
    StepSeconds(2.05);
    EXPECT_EQ(BayLog::events, kUnloadingOnly);
    EXPECT_EQ(PlayerData::general.Coins(), 100);
    EXPECT_TRUE(bed->Cargo().empty());
    EXPECT_EQ(PlayerData::cargo.GetItems(1), "");
}

// The sequence puts each unit frozen at its slot and relies on the bed's volume to list it. Every
// shipped trailer must therefore hold every slot of every type inside its bed's volume.
TEST_F(LoadingManagerTest, EveryShippedTrailerListsAFrozenUnitInEachOfItsSlots) {
    size_t checked = 0;
    for (const std::string& key : GameData::trailers.Keys()) {
        if (key == "none") continue;
        for (const auto& m : EnumMembers<ResourceType>::list) {
            SCOPED_TRACE(key + " " + std::string(m.name));
            PlayerData::cargo.ClearItems();
            GameObject* object = Resources::Instantiate("App/Prefabs/Trailers/" + key, {});
            ASSERT_NE(object, nullptr);
            TrailerController* set = object->GetComponent<TrailerController>();
            ASSERT_FALSE(set->CargoControllers().empty());
            for (CargoController* bed : set->CargoControllers()) {
                ASSERT_TRUE(bed->CargoPresets().count(m.value));
                for (Transform* slot : bed->CargoPresets().at(m.value).transforms)
                    CargoObject::Spawn(m.name, slot)
                        ->GetComponent<Rigidbody>()
                        ->SetConstraints(RigidbodyConstraints::FreezeAll);
            }
            Step(3);
            for (CargoController* bed : set->CargoControllers()) {
                const size_t capacity = bed->CargoPresets().at(m.value).transforms.size();
                EXPECT_GT(capacity, 0u);
                EXPECT_EQ(bed->Cargo().size(), capacity) << "bed " << bed->Index();
                EXPECT_EQ(Stored(bed->Index()), capacity) << "bed " << bed->Index();
            }
            ++checked;
            GameObject::Destroy(object);
            Step(1);
        }
    }
    EXPECT_GE(checked, 5u * 10u);
}

TEST_F(LoadingManagerTest, TheActiveTrailerIsTheLastSpawnedSetAndNullOnceItIsDestroyed) {
    MakeManager();
    EXPECT_EQ(LoadingManager::ActiveTrailer(), nullptr);
    TrailerController* a = SpawnTrailer();
    TrailerController* b = SpawnTrailer("trailer_timber_hitch_single", {0.0f, 0.0f, 30.0f});
    EXPECT_EQ(LoadingManager::ActiveTrailer(), b);
    GameObject::Destroy(a->gameObject());
    Step(1);
    EXPECT_EQ(LoadingManager::ActiveTrailer(), b);
    GameObject::Destroy(b->gameObject());
    Step(1);
    EXPECT_EQ(LoadingManager::ActiveTrailer(), nullptr);
}

}  // namespace
