/*
 * Prepares a runtime for each test and collects what happens in it through static event handlers.
 * SetUp registers the content, then subscribes TripLog to the current GameEvents; a test calls
 * Select and LoadWorld and steps frames while the log fills. Truck and Trailers go through the
 * objects the spawn handlers stored, so they return null until those events have fired. The log is
 * static and would carry over between tests, so it is cleared before and after each one.
 */
#pragma once
// The World scene as the game loads it: the shipped catalog and world layout, the persistent
// application object, every template. Tests pick the truck, trailer and upgrade levels, load
// "World" and watch the game's events.
#include <string>
#include <vector>

#include "content/Content.h"
#include "core/GlobalScripts.h"
#include "core/events/GameEvents.h"
#include "location/CargoController.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/SceneManager.h"
#include "platform/vehicle/VehiclePhysics.h"
#include "save/PlayerData.h"
#include "support/EconomyTestFixture.h"
#include "world/AutoDriver.h"
#include "world/GameManager.h"
#include "world/PlayerController.h"
#include "world/TrailerController.h"

// Records the trip's events in order, with what the truck reported at that moment.
struct TripLog {
    static inline std::vector<std::string> events;
    static inline std::vector<int> attachStepsAtReady;
    static inline std::vector<float> odometerAtFinish;
    static inline std::vector<int> cargoAtFinish;  // units on the trailer set, -1 without one
    static inline Ref<GameObject> truck;
    static inline Ref<GameObject> trailer;

    static PlayerController* Player() { return truck ? truck->GetComponent<PlayerController>() : nullptr; }
    static void Spawned(GameObject* o) {
        events.push_back("VehicleSpawned");
        truck = o;
    }
    static void TrailerSpawned(GameObject* o) {
        events.push_back("TrailerSpawned");
        trailer = o;
    }
    static void Ready() {
        events.push_back("VehicleReady");
        attachStepsAtReady.push_back(Player() ? Player()->AttachSteps() : -1);
    }
    static void Finished(const std::string& key) {
        // The key is part of the entry: a finish at "forest" is found by
        // Count("TripFinish:forest"), not by Count("TripFinish").
        events.push_back("TripFinish:" + key);
        // Each finish adds one entry here and one to cargoAtFinish, so equal indexes describe the
        // same finish.
        odometerAtFinish.push_back(Player() ? Player()->Odometer() : -1.0f);
        auto* set = trailer ? trailer->GetComponent<TrailerController>() : nullptr;
        cargoAtFinish.push_back(set ? set->GetCargoAmount() : -1);
    }
    static int Count(const std::string& e) {
        int n = 0;
        // The comparison adds 0 or 1, and only whole strings match.
        for (auto& x : events) n += x == e;
        return n;
    }
    // Also drops the spawned objects, so a test that loads World twice can clear in between and
    // wait for Trailers() to become non-null again.
    static void Clear() {
        events.clear();
        attachStepsAtReady.clear();
        odometerAtFinish.clear();
        cargoAtFinish.clear();
        truck = nullptr;
        trailer = nullptr;
    }
};

class WorldTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        TripLog::Clear();
        GameManager::ResetForTests();
        LoadShippedCatalog();
        GameObject* app = MakeApp();
        GameObject::DontDestroyOnLoad(app);
        ContentOptions options;
        options.dataDir = HAULROAD_SOURCE_DATA_DIR;
        options.saveDir = temp_.path().string();
        RegisterContent(options);
        // Dereferenced unchecked, so the event object must exist by this point in SetUp.
        GameEvents& events = *GameEvents::current;
        events.OnVehicleSpawned.Subscribe(&TripLog::Spawned);
        events.OnTrailerSpawned.Subscribe(&TripLog::TrailerSpawned);
        events.OnVehicleReady.Subscribe(&TripLog::Ready);
        events.OnTripFinish.Subscribe(&TripLog::Finished);
    }
    void TearDown() override {
        AutoDriver::ResetForTests();
        GameManager::ResetForTests();
        TripLog::Clear();
        EconomyTest::TearDown();
    }

    // Only stores the choice, so it belongs before LoadWorld; "none" as the trailer gives a truck
    // on its own.
    void Select(const std::string& truck, const std::string& trailer) {
        PlayerData::general.SetSelectedVehicle(truck);
        PlayerData::general.SetSelectedTrailer(trailer);
    }
    // Loads "World" directly (the transition screen is not under test) and runs its first frames.
    void LoadWorld() {
        SceneManager::LoadScene("World");
        // Two frames need not bring VehicleReady, so tests that depend on it wait with StepUntil.
        Step(2);
    }
    std::string ActiveScene() const {
        Scene* s = SceneManager::activeScene();
        // Without an active scene the name is empty, so a wait for a named scene keeps stepping.
        return s ? s->name() : "";
    }
    VehiclePhysics* Truck() const {
        return TripLog::truck ? TripLog::truck->GetComponent<VehiclePhysics>() : nullptr;
    }
    TrailerController* Trailers() const {
        return TripLog::trailer ? TripLog::trailer->GetComponent<TrailerController>() : nullptr;
    }

    // Holds the save directory; as a member it outlives TearDown.
    TempDir temp_;
};
