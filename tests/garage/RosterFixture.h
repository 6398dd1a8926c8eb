#pragma once
#include <memory>
#include <string>

#include "economy/GameData.h"
#include "garage/GarageEventLog.h"
#include "garage/VehicleManager.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Lifecycle.h"
#include "save/PlayerData.h"
#include "support/EconomyTestFixture.h"

// The shipped catalog, the persistent channels and save holder, and a garage roster with one
// empty model object per truck (trailer offset -1 - index, so each truck's is its own) and per
// trailer key any truck can pull.
class RosterTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        VehicleManager::ResetForTests();
        LoadShippedCatalog();
        MakeApp();
    }
    void TearDown() override {
        events.reset();
        VehicleManager::ResetForTests();
        EconomyTest::TearDown();
    }

    // Makes the roster object; its first frame runs on the next Step.
    VehicleManager* MakeRoster() {
        Lifecycle::Scope scope;
        GameObject* root = GameObject::Create("VehicleManager");
        manager = root->AddComponent<VehicleManager>();
        int index = 0;
        for (const auto& [key, design] : GameData::vehicles) {
            manager->vehicles.push_back(
                Vehicle{key, GameObject::Create(key, root), -1.0f - static_cast<float>(index++)});
        }
        for (const auto& [key, design] : GameData::trailers)
            manager->trailers.push_back(Trailer{key, GameObject::Create(key, root)});
        return manager;
    }
    // Roster made, first frame run, events recorded from here on.
    void OpenGarage() {
        MakeRoster();
        events = std::make_unique<GarageEventLog>();
        Step();
    }

    GameObject* Model(const std::string& key) const { return manager->gameObject()->FindChild(key); }
    GarageEvents& garage() { return *GarageEvents::current; }
    int Coins() { return PlayerData::general.Coins(); }

    VehicleManager* manager = nullptr;
    std::unique_ptr<GarageEventLog> events;
};
