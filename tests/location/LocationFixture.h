#pragma once
// The loading bay's logic without its scene: the shipped catalog and records, the persistent
// channels, the real truck, trailer and cargo templates on a flat ground, a pending visit set by
// the test, and a log of the bay's events in the order they were raised.
#include <string>
#include <vector>

#include "content/templates/Templates.h"
#include "core/ApplicationManager.h"
#include "core/events/AdsEvents.h"
#include "core/events/GameEvents.h"
#include "core/events/LocationEvents.h"
#include "location/CargoController.h"
#include "location/CargoFormat.h"
#include "location/CargoObject.h"
#include "location/LoadingManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/SceneManager.h"
#include "platform/runtime/Transform.h"
#include "save/PlayerData.h"
#include "support/EconomyTestFixture.h"
#include "world/TrailerController.h"

// The bay's events as raised, "LoadingBegin", "LoadingComplete", "UnloadingBegin", ...
struct BayLog {
    static inline std::vector<std::string> events;
    static void LoadingBegin() { events.push_back("LoadingBegin"); }
    static void LoadingComplete() { events.push_back("LoadingComplete"); }
    static void UnloadingBegin() { events.push_back("UnloadingBegin"); }
    static void UnloadingComplete() { events.push_back("UnloadingComplete"); }
    static void AreaEnter() { events.push_back("LoadingAreaEnter"); }
    static void AreaExit() { events.push_back("LoadingAreaExit"); }
    // The spawns, apart: the sequences' tests compare `events` whole.
    static inline std::vector<std::string> spawns;
    static void VehicleSpawned(GameObject*) { spawns.push_back("VehicleSpawned"); }
    static void TrailerSpawned(GameObject*) { spawns.push_back("TrailerSpawned"); }
    static int Count(const std::string& e) {
        int n = 0;
        for (const auto& x : events) n += x == e;
        return n;
    }
};

class LocationTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        BayLog::events.clear();
        BayLog::spawns.clear();
        LoadingManager::ResetForTests();
        ApplicationManager::ResetForTests();
        LoadShippedCatalog();
        MakeApp();
        VehicleTemplates::RegisterAll();
        GameObject* ground = GameObject::Create("Ground");
        ground->transform().SetPosition({0.0f, -0.5f, 0.0f});
        auto* box = ground->AddComponent<BoxCollider>();
        box->SetSize({400.0f, 1.0f, 400.0f});
        box->SetFriction(0.9f);
        LocationEvents& location = *LocationEvents::current;
        location.OnLoadingBegin.Subscribe(&BayLog::LoadingBegin);
        location.OnLoadingComplete.Subscribe(&BayLog::LoadingComplete);
        location.OnUnloadingBegin.Subscribe(&BayLog::UnloadingBegin);
        location.OnUnloadingComplete.Subscribe(&BayLog::UnloadingComplete);
        location.OnLoadingAreaEnter.Subscribe(&BayLog::AreaEnter);
        location.OnLoadingAreaExit.Subscribe(&BayLog::AreaExit);
        GameEvents::current->OnVehicleSpawned.Subscribe(&BayLog::VehicleSpawned);
        GameEvents::current->OnTrailerSpawned.Subscribe(&BayLog::TrailerSpawned);
        Visit("forest", LocationAction::Purchase, ResourceType::Logs);
    }
    void TearDown() override {
        LoadingManager::ResetForTests();
        ApplicationManager::ResetForTests();
        BayLog::events.clear();
        EconomyTest::TearDown();
    }

    // The pending visit, as LoadLocation stores it.
    static void Visit(const std::string& location, LocationAction action, ResourceType type) {
        PlayerData::general.SetCurrentPosition(location);
        PlayerData::point.SetAction(action);
        PlayerData::point.SetResource(type);
    }

    // The scene's manager, enabled now: it hears rewards before anything opened later.
    LoadingManager* MakeManager() {
        return GameObject::Create("LoadingManager")->AddComponent<LoadingManager>();
    }
    // A trailer set spawned as the bay spawns it (the manager takes it as the active trailer).
    TrailerController* SpawnTrailer(const std::string& key = "trailer_timber_hitch_single",
                                    const Vector3& at = {0.0f, 0.0f, 0.0f}) {
        GameObject* set = Resources::Instantiate("App/Prefabs/Trailers/" + key, at);
        if (!set) return nullptr;
        GameEvents::current->TrailerSpawned(set);
        return set->GetComponent<TrailerController>();
    }
    // Lays `count` units of `type` on a bed the way a purchase does, and waits until it lists
    // them (it parents and snaps each, and saves).
    void Fill(CargoController* bed, ResourceType type, int count) {
        const LocationAction pending = PlayerData::point.Action();
        PlayerData::point.SetAction(LocationAction::Purchase);
        const auto& slots = bed->CargoPresets().at(type).transforms;
        const size_t before = bed->Cargo().size();
        for (int i = 0; i < count; ++i) CargoObject::Spawn(EnumName(type), slots.at(before + i));
        ASSERT_TRUE(StepUntil([&] { return bed->Cargo().size() == before + count; }, 120));
        PlayerData::point.SetAction(pending);
    }
    static size_t Stored(int index) {
        return CargoFormat::Read(PlayerData::cargo.GetItems(index)).records.size();
    }
    // Cargo objects anywhere in the scene (on beds or loose).
    static size_t CargoInScene() {
        size_t n = 0;
        for (Rigidbody* rb : SceneManager::FindObjectsOfType<Rigidbody>())
            n += rb->gameObject()->CompareTag(CargoObject::kTag) && !rb->gameObject()->destroyPending();
        return n;
    }
    static float Distance(const Transform& a, const Transform& b) {
        return glm::length(a.position() - b.position());
    }
};
