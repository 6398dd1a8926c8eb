#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "core/events/InputEvents.h"
#include "location/BaySceneFixture.h"
#include "location/CargoObject.h"
#include "location/CraneController.h"
#include "location/HookController.h"
#include "location/PointManager.h"
#include "support/TutorialCargo.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/KeyValueStore.h"

namespace {

int Records(const std::string& cargo) { return static_cast<int>(std::count(cargo.begin(), cargo.end(), ';')); }

class CraneBayTest : public BaySceneTest {
protected:
    CraneController* Crane() const {
        GameObject* o = GameObject::Find("Crane");
        return o ? o->GetComponent<CraneController>() : nullptr;
    }
    bool TrainFrozen() const {
        bool frozen = BayVisit::truck && BayVisit::truck->GetComponent<Rigidbody>()->isKinematic();
        for (VehiclePhysics* body : Trailers()->Trailers()) frozen = frozen && body->rigidbody()->isKinematic();
        return frozen;
    }
};

// The holds a player at the forest presses to take a Log from the belt's crane end (heading 180,
// about 9.6 m out) to slot 0 and then slot 1 of the timber trailer parked in the loading area
// (heading -61, about 8.7 m out). They were found once against this yard and stay fixed: the
// simulation repeats bit for bit, so a change of rig, bay or bed that breaks a manual load breaks
// this script.
constexpr const char* kForestTwoLogs =
    "tap loadingButton\ntap SelectManual\ntap purchaseButton\n"
    // Round to the belt, in a little, and down onto the first Log waiting at the end stop.
    "hold CraneRotate:1 16\nhold CraneMove:-1 1.7\nwait 4\nhold CraneLift:-1 1.7\nwait 1\n"
    "tap CraneCatch\nhold CraneLift:1 1.5\nwait 1\n"
    // Over the bed and down: the bed takes it and lets go of the hook.
    "hold CraneRotate:1 10.7\nhold CraneMove:-1 2.2\nwait 5\nhold CraneLift:-1 1.0\nwait 2\n"
    // The second Log, bought while the crane swings back.
    "tap purchaseButton\nhold CraneLift:1 1.0\nhold CraneRotate:-1 10.7\nhold CraneMove:1 1.5\nwait 4\n"
    "hold CraneLift:-1 1.5\nwait 1\ntap CraneCatch\nhold CraneLift:1 1.5\n"
    "hold CraneRotate:1 10.7\nhold CraneMove:-1 3.0\nwait 5\nhold CraneLift:-1 1.0\nwait 2\n";

// A crane-mode purchase through the real controls: each press takes one Log of stock and no
// coins, the belt brings it to the crane, and the bed it is lowered onto takes it into its next
// slot, lets go of the hook and saves it. The truck and trailer stand frozen while the crane is
// selected and are free again after switching back.
TEST_F(CraneBayTest, TwoLogsBoughtWithTheCraneLieInTheTimberBedsSlotsAndCostOnlyStock) {
    Visit("forest", LocationAction::Purchase, ResourceType::Logs);
    PlayerData::sources["forest"].Resources().SetLogs(5);
    PlayerData::general.SetCoins(500);
    KeyValueStore::Current().SetInt("gm_tutorial_complete", 1);
    LoadBay();
    ASSERT_TRUE(DriveIntoLoadingArea());
    Play(kForestTwoLogs);
    EXPECT_TRUE(TrainFrozen());
    const BedCheck beds = CheckBeds(Trailers(), ResourceType::Logs);
    EXPECT_EQ(beds.units, 2);
    EXPECT_LT(beds.worstSlotError, 0.01f);
    EXPECT_TRUE(Crane()->Cargoes().empty());
    EXPECT_EQ(PlayerData::sources["forest"].Resources().Logs(), 3);
    EXPECT_EQ(PlayerData::general.Coins(), 500);
    EXPECT_EQ(Records(PlayerData::cargo.GetItems(1)), 2);
    Play("tap ChangeControls\nwait 0.5\n");
    EXPECT_FALSE(BayVisit::truck->GetComponent<Rigidbody>()->isKinematic());
    for (VehiclePhysics* body : Trailers()->Trailers()) EXPECT_FALSE(body->rigidbody()->isKinematic());
    // Standing on the unfrozen bed, the two Logs stay in their slots and in the save.
    StepSeconds(2.0);
    EXPECT_LT(CheckBeds(Trailers(), ResourceType::Logs).worstSlotError, 0.05f);
    EXPECT_EQ(Records(PlayerData::cargo.GetItems(1)), 2);
}

// An import with the crane at the sawmill: the top Log of the tutorial's five is lifted off the
// bed (which drops it from its list and its save), swung out over the drop zone and let go; the
// zone credits the factory with it.
TEST_F(CraneBayTest, ALogLiftedOffTheBedIntoTheDropZoneIsCreditedToTheSawmill) {
    Visit("sawmill", LocationAction::Import, ResourceType::Logs);
    PlayerData::cargo.SetItems(TutorialLogs(), 1);
    PlayerData::factories["sawmill"].Resources().SetLogs(0);
    KeyValueStore::Current().SetInt("gm_tutorial_complete", 1);
    LoadBay();
    ASSERT_TRUE(DriveIntoLoadingArea());
    Play("tap loadingButton\ntap SelectManual\n"
         "hold CraneRotate:-1 5.45\nhold CraneMove:-1 2.2\nwait 4\n"
         "hold CraneLift:-1 1.5\nwait 1\ntap CraneCatch\nhold CraneLift:1 1.5\nwait 1\n");
    ASSERT_EQ(Crane()->Cargoes().size(), 1u);
    EXPECT_EQ(Trailers()->GetCargoAmount(), 4);
    EXPECT_EQ(Records(PlayerData::cargo.GetItems(1)), 4);
    EXPECT_EQ(PlayerData::factories["sawmill"].Resources().Logs(), 0);
    Play("hold CraneRotate:-1 10.6\nhold CraneMove:1 6\nwait 5\ntap CraneCatch\nwait 3\n");
    EXPECT_TRUE(Crane()->Cargoes().empty());
    EXPECT_EQ(PlayerData::factories["sawmill"].Resources().Logs(), 1);
    EXPECT_EQ(Trailers()->GetCargoAmount(), 4);
    EXPECT_EQ(Records(PlayerData::cargo.GetItems(1)), 4);
}

}  // namespace
