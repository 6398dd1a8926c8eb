/*
 * Checks how rigid bodies fall, rest, freeze, take forces and answer raycasts. Tests build a small
 * scene with the shared builders, advance it and compare poses and velocities with values worked
 * out by hand. Step and StepSeconds run the runtime's frames, which also bring transforms up to
 * date; Physics::StepOnce runs one physics step where the arithmetic of a single step matters. The
 * world and its settings are global, so tests that build several scenes in a row destroy their
 * objects or reset the runtime in between.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "PhysicsScene.h"
#include "PhysicsTest.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ConvexCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Time.h"
#include "support/TestRuntime.h"

using namespace physics_test;

class RigidbodyTest : public PhysicsTest {};

TEST_F(RigidbodyTest, FallingBoxComesToRestOnStaticBox) {
    Ground();
    Rigidbody* box = Box("Crate", {0.0f, 5.0f, 0.0f}, Vector3(1.0f), 100.0f);
    StepSeconds(0.5);
    // Free fall at 9.81 m/s² covers about 1.2 m in half a second, which takes the crate from 5 to
    // about 3.8.
    EXPECT_LT(box->transform()->position().y, 4.0f);  // it fell
    StepSeconds(3.0);
    // The ground's top is at 0 and the crate is 1 high, so its centre rests at 0.5.
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.03f);
    EXPECT_LT(glm::length(box->velocity()), 0.05f);
    EXPECT_EQ(box->position(), box->transform()->position());
}

TEST_F(RigidbodyTest, PausedTimeStopsBodies) {
    Rigidbody* ball = Box("Ball", {0.0f, 50.0f, 0.0f}, Vector3(1.0f), 1.0f);
    StepSeconds(0.5);
    const Vector3 before = ball->transform()->position();
    const long steps = Physics::stepCount();
    Time::SetTimeScale(0.0f);
    Step(120);
    // Exact equality, since with time stopped no physics step runs and nothing may nudge the
    // transform either.
    EXPECT_EQ(ball->transform()->position(), before);
    EXPECT_EQ(Physics::stepCount(), steps);
    Time::SetTimeScale(1.0f);
    Step(10);
    EXPECT_LT(ball->transform()->position().y, before.y);
}

TEST_F(RigidbodyTest, ChildCollidersJoinTheNearestBody) {
    Rigidbody* body = Box("Truck", {0.0f, 2.0f, 0.0f}, {2.0f, 1.0f, 6.0f}, 1000.0f);
    GameObject* cab = GameObject::Create("Cab", body->gameObject());
    cab->transform().SetLocalPosition({0.0f, 1.0f, 2.0f});
    auto* cabBox = cab->AddComponent<BoxCollider>();
    // Loose is a child of the truck but carries its own Rigidbody, which is nearer to its collider
    // than the truck's, so it does not become part of the truck.
    Rigidbody* loose = Box("Loose", {0.0f, 1.0f, -2.0f}, Vector3(0.5f), 10.0f, body->gameObject());
    auto* wall = Ground()->GetComponent<BoxCollider>();
    Step(3);
    EXPECT_EQ(cabBox->attachedRigidbody(), body);
    EXPECT_EQ(loose->GetComponent<BoxCollider>()->attachedRigidbody(), loose);
    EXPECT_EQ(wall->attachedRigidbody(), nullptr);

    RaycastHit hit;
    // The ray starts from the body's present position because the body is free to move during the
    // steps above. It comes down at z + 2, where the cab sits above the truck's own box, so the
    // cab must be hit first while the body reported is still the truck.
    ASSERT_TRUE(Physics::Raycast(body->transform()->position() + Vector3(0.0f, 10.0f, 2.0f),
                                 {0.0f, -1.0f, 0.0f}, &hit));
    EXPECT_EQ(hit.collider, cabBox);
    EXPECT_EQ(hit.rigidbody, body);
}

TEST_F(RigidbodyTest, RaycastIgnoresTriggersUnlessAsked) {
    Ground();
    auto* zone = Trigger("Zone", {0.0f, 1.0f, 0.0f}, Vector3(2.0f));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, &hit));
    // The zone fills y 0 to 2, so a ray that stopped at it would report a distance of 8 rather
    // than 10.
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(hit.distance, 10.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, &hit, 100.0f,
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider, zone);
    // A ray 5 long from y = 10 ends at y = 5, above both the zone and the ground.
    EXPECT_FALSE(Physics::Raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, &hit, 5.0f));
}

TEST_F(RigidbodyTest, SettingTheTransformOrSetPositionTeleports) {
    Ground();
    Rigidbody* box = Box("Crate", {0.0f, 0.5f, 0.0f}, Vector3(1.0f), 50.0f);
    StepSeconds(0.5);
    box->transform()->SetPosition({20.0f, 0.5f, 0.0f});
    Step(2);
    EXPECT_NEAR(box->transform()->position().x, 20.0f, 5e-3f);  // settles by a millimetre on its new contact
    box->SetPosition({-20.0f, 0.5f, 5.0f});
    // Setting the position on the body shows at once in position() and in raycasts, before any
    // step. The transform is read only after the steps that follow.
    EXPECT_NEAR(box->position().x, -20.0f, 1e-4f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-20.0f, 5.0f, 5.0f}, {0.0f, -1.0f, 0.0f}, &hit));
    EXPECT_EQ(hit.rigidbody, box);
    Step(2);
    EXPECT_NEAR(box->transform()->position().x, -20.0f, 5e-3f);
}

TEST_F(RigidbodyTest, ForceModes) {
    Physics::SetGravity({0.0f, 0.0f, 0.0f});
    struct Case {
        ForceMode mode;
        // Force and Acceleration act over one step of 0.02 s, giving 0.1 and 0.2; Impulse and
        // VelocityChange act at once, giving 5 and 10. Only Force and Impulse are divided by the
        // mass of 2.
        float expectedSpeed;  // after one step, 2 kg body, 10 units along x
    } cases[] = {{ForceMode::Force, 10.0f / 2.0f * 0.02f},
                 {ForceMode::Acceleration, 10.0f * 0.02f},
                 {ForceMode::Impulse, 10.0f / 2.0f},
                 {ForceMode::VelocityChange, 10.0f}};
    for (const Case& c : cases) {
        Rigidbody* rb = Box("Body", {0.0f, 0.0f, 0.0f}, Vector3(1.0f), 2.0f);
        rb->SetAngularDrag(0.0f);
        Physics::StepOnce();
        rb->AddForce({10.0f, 0.0f, 0.0f}, c.mode);
        Physics::StepOnce();
        EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-4f) << static_cast<int>(c.mode);
        rb->AddRelativeTorque({0.0f, 1.0f, 0.0f}, ForceMode::VelocityChange);
        // A velocity change shows in the angular velocity straight away, with no step in between.
        EXPECT_NEAR(rb->angularVelocity().y, 1.0f, 1e-5f);
        // Each case puts its body at the origin, so the previous one has to be gone before the
        // next is made.
        GameObject::Destroy(rb->gameObject());
        Step(1);
    }
}

TEST_F(RigidbodyTest, FreezeAllHoldsTheBodyOnItsMovingParentAndReleasesWithItsVelocity) {
    Physics::SetGravity({0.0f, 0.0f, 0.0f});
    Rigidbody* bed = Box("Bed", {0.0f, 1.0f, 0.0f}, {2.0f, 0.2f, 6.0f}, 3000.0f);
    Rigidbody* unit = Box("Logs", {0.0f, 1.5f, 1.0f}, Vector3(0.5f), 200.0f, bed->gameObject());
    Step(2);
    // From here the unit is held relative to its parent, so it has to follow the bed as it drives
    // and turns rather than stay put in the world.
    unit->SetConstraints(RigidbodyConstraints::FreezeAll);
    bed->SetVelocity({0.0f, 0.0f, 8.0f});
    bed->SetAngularVelocity({0.0f, 0.3f, 0.0f});
    const Vector3 local = unit->transform()->localPosition();
    StepSeconds(2.0);
    // 8 m/s for 2 s is 16 m when nothing slows the bed; 10 is enough to show that the unit did not
    // hold it back.
    EXPECT_GT(bed->transform()->position().z, 10.0f);
    EXPECT_LT(glm::length(unit->transform()->localPosition() - local), 1e-4f);
    // The body's own position must follow along with the transform, or collisions and queries
    // would find the unit where it was frozen.
    EXPECT_LT(glm::length(unit->position() - unit->transform()->position()), 1e-3f);
    unit->SetConstraints(RigidbodyConstraints::None);
    // The speed expected on release includes the bed's turning: 1 m from the axis at 0.3 rad/s
    // adds 0.3 m/s sideways to the bed's 8 m/s. Without it the unit would start sliding the moment
    // it is let go.
    const Vector3 expected = bed->GetPointVelocity(unit->transform()->position());
    EXPECT_LT(glm::length(unit->velocity() - expected), 1e-3f);
}

// A frozen unit sunk into its own carrier pushes nothing (they move as one), while it still
// pushes any other body; the mass the carrier takes on for it counts in every impulse.
TEST_F(RigidbodyTest, AFrozenRiderNeverPushesItsCarrierAndTheCarriedMassCounts) {
    Physics::SetGravity({0.0f, 0.0f, 0.0f});
    for (bool ownCarrier : {true, false}) {
        SCOPED_TRACE(ownCarrier ? "on its carrier" : "beside another body");
        Rigidbody* bed = Box("Bed", {0.0f, 1.0f, 0.0f}, {2.0f, 0.2f, 6.0f}, 3000.0f);
        Rigidbody* other = Box("Other", {10.0f, 1.0f, 0.0f}, {2.0f, 0.2f, 6.0f}, 3000.0f);
        // The unit's parent is the bed in both rounds; only the slab it is sunk into changes. Its
        // bottom lies 0.15 below that slab's top, so there is an overlap to push apart.
        Rigidbody* carrier = ownCarrier ? bed : other;
        // Half sunk into the slab it lies on.
        Rigidbody* unit =
            Box("Logs", carrier->transform()->position() + Vector3(0.0f, 0.2f, 0.0f), Vector3(0.5f), 200.0f,
                bed->gameObject());
        unit->SetConstraints(RigidbodyConstraints::FreezeAll);
        StepSeconds(0.5);
        if (ownCarrier)
            EXPECT_LT(glm::length(bed->velocity()), 1e-5f);
        else
            EXPECT_GT(glm::length(other->velocity()), 0.1f);
        GameObject::Destroy(bed->gameObject());
        GameObject::Destroy(other->gameObject());
        Step(1);
    }
    Rigidbody* bed = Box("Bed", {0.0f, 1.0f, 0.0f}, {2.0f, 0.2f, 6.0f}, 3000.0f);
    bed->SetCarriedMass(1000.0f);
    // The carried mass leaves mass() alone and counts only in how the body answers an impulse:
    // 4000 / (3000 + 1000) = 1 m/s.
    EXPECT_FLOAT_EQ(bed->mass(), 3000.0f);
    Step(1);
    bed->AddForce({4000.0f, 0.0f, 0.0f}, ForceMode::Impulse);
    Physics::StepOnce();
    EXPECT_NEAR(bed->velocity().x, 1.0f, 1e-4f);
    bed->SetCarriedMass(0.0f);
    bed->AddForce({3000.0f, 0.0f, 0.0f}, ForceMode::Impulse);
    Physics::StepOnce();
    // With the carried mass back at 0 the second impulse adds 3000 / 3000 = 1 m/s to the 1 m/s
    // already there.
    EXPECT_NEAR(bed->velocity().x, 2.0f, 1e-4f);
}

TEST_F(RigidbodyTest, PartialFreezeKeepsAxes) {
    Ground();
    Rigidbody* box = Box("Crate", {0.0f, 3.0f, 0.0f}, Vector3(1.0f), 50.0f);
    // Combining the flags with | gives a plain integer, hence the cast back to the enum.
    box->SetConstraints(static_cast<RigidbodyConstraints>(FreezePositionY | FreezeRotation));
    box->SetVelocity({1.0f, 0.0f, 0.0f});
    StepSeconds(1.0);
    EXPECT_NEAR(box->transform()->position().y, 3.0f, 1e-4f);
    // 1 m/s for 1 s along the free axis is about 1 m. Gravity is on, so an unchanged height shows
    // that the frozen axis holds against it.
    EXPECT_GT(box->transform()->position().x, 0.9f);
}

namespace {
// Drops twelve crates into an untidy pile and returns seven floats for each, position then
// rotation, in the order they were made. Heights are 1.1 apart for crates 1 high, so none overlap
// at the start; crate 4, for example, starts at (0.6, 5.4, 0) with mass 44. The offsets make them
// topple and touch many neighbours, where a change in solving order would show.
std::vector<float> RunPileScenario() {
    Ground();
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 12; ++i)
        bodies.push_back(
            Box("Crate", {(i % 3) * 0.6f, 1.0f + i * 1.1f, (i % 2) * 0.3f}, Vector3(1.0f), 40.0f + i));
    // 150 frames of 1/60 s make 2.5 s, always with the same frame time, as repeatable results
    // require.
    for (int i = 0; i < 150; ++i) Runtime::Get().Frame(1.0 / 60.0);
    std::vector<float> out;
    for (auto* b : bodies) {
        const Vector3 p = b->transform()->position();
        const Quaternion q = b->transform()->rotation();
        out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return out;
}
}  // namespace

TEST_F(RigidbodyTest, TheSameSceneGivesBitIdenticalResults) {
    const std::vector<float> first = RunPileScenario();
    // The second run must start from an empty world, or it would fall onto the first pile.
    Runtime::Get().ResetForTests();
    const std::vector<float> second = RunPileScenario();
    // Equal sizes have to be established first, because the memcmp below reads the first run's
    // length from both buffers.
    ASSERT_EQ(first.size(), second.size());
    // Comparing bytes is stricter than comparing floats: even 0.0 against -0.0 would count as a
    // difference.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}

// Every collider kind rests where its shape says, and rays hit its surface exactly.
TEST_F(RigidbodyTest, EveryShapeRestsAndIsHitWhereItsSurfaceIs) {
    struct Case {
        const char* name;
        std::function<Collider*(GameObject*)> make;
        float restHeight;  // of the object's origin
        float top;         // highest point at rest, relative to the origin
    } cases[] = {
        {"box",
         [](GameObject* o) {
             auto* c = o->AddComponent<BoxCollider>();
             c->SetSize({1.0f, 0.6f, 1.0f});
             return c;
         },
         0.3f, 0.3f},
        {"sphere",
         [](GameObject* o) {
             auto* c = o->AddComponent<SphereCollider>();
             c->SetRadius(0.4f);
             return c;
         },
         0.4f, 0.4f},
        {"capsule on its side",
         [](GameObject* o) {
             auto* c = o->AddComponent<CapsuleCollider>();
             c->SetRadius(0.3f);
             // Lying down, the capsule rests on its radius of 0.3; the height of 2 runs along the
             // ground and plays no part.
             c->SetHeight(2.0f);
             c->SetDirection(0);
             return c;
         },
         0.3f, 0.3f},
        {"convex hull",
         [](GameObject* o) {
             auto* c = o->AddComponent<ConvexCollider>();
             std::vector<Vector3> pts;
             // The three bits of i pick the signs of x, y and z, giving the eight corners of a 1 x
             // 0.5 x 1 block. For i = 5 the corner is (0.5, -0.25, 0.5).
             for (int i = 0; i < 8; ++i)
                 pts.push_back({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.25f : -0.25f, (i & 4) ? 0.5f : -0.5f});
             c->SetPoints(pts);
             return c;
         },
         0.25f, 0.25f},
        {"scaled box, offset centre",
         [](GameObject* o) {
             // The scale applies to the centre as well as the size. The centre at 1 comes to 0.5
             // above the origin and the half height to 0.25, so the box spans 0.25 to 0.75 and the
             // origin rests 0.25 below the ground.
             o->transform().SetLocalScale({2.0f, 0.5f, 2.0f});
             auto* c = o->AddComponent<BoxCollider>();
             c->SetCenter({0.0f, 1.0f, 0.0f});
             return c;
         },
         -0.25f, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ground();
        GameObject* o = GameObject::Create(c.name);
        o->transform().SetPosition({0.0f, 3.0f, 0.0f});
        Collider* collider = c.make(o);
        o->AddComponent<Rigidbody>()->SetMass(10.0f);
        StepSeconds(4.0);
        const float y = o->transform().position().y;
        EXPECT_NEAR(y, c.restHeight, 0.03f);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, &hit));
        EXPECT_EQ(hit.collider, collider);
        // Measured from the height actually reached, so an error in settling does not add to the
        // one allowed for the surface.
        EXPECT_NEAR(hit.point.y, y + c.top, 0.02f);
        // Clears the scene for the next case, which lays its own ground.
        Runtime::Get().ResetForTests();
    }
}

// A body of one collider collides through that collider's own shape only when the collider sits on
// the body's centre of mass; one moved or turned away from it must stay where it is on the body.
TEST_F(RigidbodyTest, ABodyOfOneColliderKeepsItWhereItIsOnTheBody) {
    struct Case {
        const char* name;
        std::function<void(GameObject*, Rigidbody*)> make;
        float restHeight;  // of the object's origin
    } cases[] = {
        {"centred box",
         [](GameObject* o, Rigidbody*) { o->AddComponent<BoxCollider>()->SetSize({1.0f, 0.6f, 1.0f}); }, 0.3f},
        {"centre of mass set below the box's centre",
         [](GameObject* o, Rigidbody* rb) {
             o->AddComponent<BoxCollider>()->SetSize({1.0f, 0.6f, 1.0f});
             // Moving the centre of mass must not move the shape. A box wrongly centred on it
             // would reach 0.6 below the origin and rest at 0.6 instead of 0.3.
             rb->SetCenterOfMass({0.0f, -0.3f, 0.0f});
         },
         0.3f},
        {"box on a child turned a quarter about x",
         [](GameObject* o, Rigidbody*) {
             GameObject* plate = GameObject::Create("Plate", o);
             // The quarter turn stands the 0.4 side upright, giving a rest height of 0.2. If the
             // child's rotation were lost, the plate would rest at 0.5.
             plate->transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
             plate->AddComponent<BoxCollider>()->SetSize({1.0f, 1.0f, 0.4f});
         },
         0.2f},
        {"box on a child half a metre up",
         [](GameObject* o, Rigidbody*) {
             GameObject* top = GameObject::Create("Top", o);
             // The 1 m box then spans 0 to 1 above the origin, so the origin itself comes down to
             // the ground. With the offset lost it would rest at 0.5.
             top->transform().SetLocalPosition({0.0f, 0.5f, 0.0f});
             top->AddComponent<BoxCollider>();
         },
         0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ground();
        GameObject* o = GameObject::Create(c.name);
        o->transform().SetPosition({0.0f, 3.0f, 0.0f});
        // The body is made before its collider here, the reverse of the shape test above, so
        // colliders added later, on children too, must still join it.
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetMass(10.0f);
        c.make(o, rb);
        StepSeconds(4.0);
        EXPECT_NEAR(o->transform().position().y, c.restHeight, 0.03f);
        EXPECT_LT(glm::length(rb->velocity()), 0.05f);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, &hit));
        // The body is compared rather than the collider, because in two of the cases the collider
        // sits on a child object.
        EXPECT_EQ(hit.rigidbody, rb);
        Runtime::Get().ResetForTests();
    }
}
