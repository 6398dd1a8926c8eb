#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WorldFixture.h"
#include "location/CargoFormat.h"
#include "location/CargoObject.h"
#include "support/TutorialCargo.h"

namespace {

class TutorialCargoTest : public WorldTest, public ::testing::WithParamInterface<bool> {};

// The units the tutorial writes come to rest on the tutorial trailer's bed where they were
// stored, inside the bed's volume (so they are listed) and within its slots.
TEST_P(TutorialCargoTest, TheTutorialsCargoRestsOnTheBedWhereItWasStored) {
    const std::string value = GetParam() ? TutorialLogs() : TutorialPlanks();
    const auto records = CargoFormat::Read(value).records;
    ASSERT_EQ(records.size(), GetParam() ? 5u : 4u);
    PlayerData::vehicles["mimas"].SetIsPurchased(true);
    Select("mimas", "trailer_timber_hitch_single");
    PlayerData::point.SetAction(LocationAction::Import);
    PlayerData::cargo.SetItems(value, 1);
    LoadWorld();
    ASSERT_TRUE(StepUntil([] { return TripLog::Count("VehicleReady") == 1; }, 60));
    Truck()->input().SetHandbrake(1.0f);
    StepSeconds(3.0);

    TrailerController* set = Trailers();
    CargoController* bed = set->CargoControllers().at(0);
    EXPECT_GE(set->GetCapacity(ResourceType::Logs), 6);
    EXPECT_GE(set->GetCapacity(ResourceType::Planks), 4);
    ASSERT_EQ(bed->Cargo().size(), records.size());
    EXPECT_EQ(set->GetCargoType(), *CargoObject::TypeOf(records[0].name));
    std::vector<GameObject*> units;
    for (auto& c : bed->gameObject()->children())
        if (c->CompareTag("Cargo")) units.push_back(c.get());
    ASSERT_EQ(units.size(), records.size());
    for (size_t i = 0; i < units.size(); ++i)
        EXPECT_LT(glm::length(units[i]->transform().localPosition() - records[i].position), 0.03f)
            << records[i].name << " " << i;
    // Nothing moved out of the volume, so nothing was rewritten.
    EXPECT_EQ(PlayerData::cargo.GetItems(1), value);
}

INSTANTIATE_TEST_SUITE_P(LogsAndPlanks, TutorialCargoTest, ::testing::Bool());

}  // namespace
