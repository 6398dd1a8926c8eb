/*
 * Checks the trailer set's totals on object trees assembled in code, without loading a scene.
 * MakeSet nests a bed with a cargo controller under each body, and both tests read the result
 * through the set's getters: one with two beds, one with none, where the error from waking is
 * looked for in the log.
 */
#include <gtest/gtest.h>

#include "core/events/InputEvents.h"
#include "location/CargoController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Lifecycle.h"
#include "platform/vehicle/VehiclePhysics.h"
#include "save/PlayerData.h"
#include "support/TestRuntime.h"
#include "world/TrailerController.h"

namespace {

using TrailerControllerTest = RuntimeTest;

// A set built by hand: `slots[i]` Logs slots on body i, and no other preset.
TrailerController* MakeSet(const std::vector<int>& slots) {
    Lifecycle::Scope deferred;  // fields first, then the set wakes
    GameObject* root = GameObject::Create("Set");
    auto* set = root->AddComponent<TrailerController>();
    for (size_t i = 0; i < slots.size(); ++i) {
        GameObject* body = GameObject::Create("Body" + std::to_string(i), root);
        body->AddComponent<Rigidbody>();
        set->_trailers.push_back(body->AddComponent<VehiclePhysics>());
        GameObject* bed = GameObject::Create("Bed", body);
        auto* cargo = bed->AddComponent<CargoController>();
        CargoPreset logs{ResourceType::Logs, {}};
        // Capacity follows from these transforms: {6, 6} gives six on each bed and 12 for the set.
        for (int k = 0; k < slots[i]; ++k)
            logs.transforms.push_back(&GameObject::Create("Slot", bed)->transform());
        // Pushed once its slots are filled, because push_back stores a copy.
        cargo->_cargoPresets.push_back(logs);
    }
    // The scope outlives the loop, so the caller receives a set that woke with its lists filled.
    return set;
}

TEST_F(TrailerControllerTest, CapacityAddsTheSlotsOfEveryBed) {
    TrailerController* set = MakeSet({6, 6});
    EXPECT_EQ(set->GetCapacity(ResourceType::Logs), 12);
    EXPECT_EQ(set->CargoControllers().size(), 2u);
}

TEST_F(TrailerControllerTest, AnEmptySetReportsItsErrorAndFallsBackToThePendingResource) {
    PlayerData::point.SetResource(ResourceType::Ore);
    TrailerController* set = MakeSet({});
    EXPECT_TRUE(Logged("[TrailerController/Awake]: No trailers attached to the controller!"));
    EXPECT_TRUE(set->CargoControllers().empty());
    EXPECT_EQ(set->GetCargoAmount(), 0);
    EXPECT_EQ(set->GetCargoType(), ResourceType::Ore);
}

}  // namespace
