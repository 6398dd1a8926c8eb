/*
 * Moves a tagged box in and out of one trigger volume and checks when the point raises the trip's
 * end. The fixture builds the event hub, volume and box by hand, so no world scene is loaded, and
 * events are read back from TripLog.
 */
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "world/PointController.h"

namespace {

class PointControllerTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        TripLog::Clear();
        GameObject* app = GameObject::Create("App");
        app->AddComponent<GameEvents>()->OnTripFinish.Subscribe(&TripLog::Finished);
        GameObject* o = GameObject::Create("forest");
        auto* box = o->AddComponent<BoxCollider>();
        box->SetIsTrigger(true);
        // Half the depth is 5 m and the mover's part adds 1 m, so z = 30 is clear of the volume
        // and z = 0 is inside.
        box->SetSize({12.0f, 6.0f, 10.0f});
        point = o->AddComponent<PointController>();
        point->name = "forest";
    }
    void TearDown() override {
        TripLog::Clear();
        GameEvents::ResetForTests();
        RuntimeTest::TearDown();
    }
    // A kinematic box that the test moves; `tag` on the object with the collider.
    GameObject* Mover(const std::string& tag) {
        GameObject* o = GameObject::Create("Mover");
        o->transform().SetPosition({0.0f, 1.0f, 30.0f});
        // The tag sits with the collider on a child, while the parent holds the rigidbody and is
        // given no tag of its own.
        GameObject* part = GameObject::Create("Part", o);
        part->SetTag(tag);
        part->AddComponent<BoxCollider>()->SetSize({2.0f, 2.0f, 2.0f});
        o->AddComponent<Rigidbody>()->SetIsKinematic(true);
        return o;
    }
    void MoveTo(GameObject* o, float z) {
        o->transform().SetPosition({0.0f, 1.0f, z});
        // Setting the position only places the object; physics has to step before the trigger can
        // notice it.
        Step(6);
    }
    PointController* point = nullptr;
};

TEST_F(PointControllerTest, OnlyTheFirstEntryOfThePlayerEndsTheTrip) {
    GameObject* truck = Mover("Player");
    Step(3);
    EXPECT_TRUE(TripLog::events.empty());
    MoveTo(truck, 0.0f);
    EXPECT_EQ(TripLog::events, std::vector<std::string>{"TripFinish:forest"});
    EXPECT_TRUE(point->IsActivated());
    // Out and in again: the point has done its work for this scene.
    MoveTo(truck, 30.0f);
    MoveTo(truck, 0.0f);
    EXPECT_EQ(TripLog::events.size(), 1u);
}

TEST_F(PointControllerTest, ObjectsNotTaggedPlayerRaiseNothing) {
    for (const char* tag : {"Vehicle", "Cargo", "Untagged"}) {
        GameObject* other = Mover(tag);
        MoveTo(other, 0.0f);
        EXPECT_TRUE(TripLog::events.empty()) << tag;
        // An activated point stays quiet, so a wrong activation here would spoil the final check
        // too.
        EXPECT_FALSE(point->IsActivated()) << tag;
        GameObject::Destroy(other);
        Step(2);
    }
    // The point still fires for the truck afterwards.
    MoveTo(Mover("Player"), 0.0f);
    EXPECT_EQ(TripLog::events, std::vector<std::string>{"TripFinish:forest"});
}

}  // namespace
