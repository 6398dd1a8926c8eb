/*
 * Builds truck and trailer models and measures them by the bounds of their meshes, so that what is
 * drawn can be held against the numbers the game works with: hitch position, trailer length,
 * collider boxes and wheel settings. BoundsOf is the shared measuring tool, in world space or in
 * the frame of another object. One test pairs the catalog's trucks with the trailers they list,
 * one counts decks, and one compares instantiated trailer templates with freshly built garage
 * units. The tests that walk the catalog load it first, and the templates are registered before
 * they are instantiated.
 */
#include <gtest/gtest.h>

#include <limits>

#include "content/models/VehicleModels.h"
#include "content/templates/Templates.h"
#include "economy/VehicleGameData.h"
#include "platform/physics/BoxCollider.h"
#include "platform/runtime/Resources.h"
#include "platform/vehicle/VehiclePhysics.h"
#include "world/TrailerController.h"
#include "economy/GameData.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/GameObject.h"
#include "support/EconomyTestFixture.h"

namespace {

// Starts inverted, with min at the largest float and max at the lowest, so the first corner
// replaces both. When no mesh is found it stays inverted and parts stays 0, so min and max mean
// something only if parts is above 0.
struct Bounds {
    Vector3 min{std::numeric_limits<float>::max()};
    Vector3 max{std::numeric_limits<float>::lowest()};
    int parts = 0;
};

// Bounds of every mesh under `root`, in the frame of `frame` (world space without one).
Bounds BoundsOf(GameObject* root, GameObject* frame = nullptr) {
    Bounds b;
    for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>(true)) {
        Matrix4 m = r->transform()->localToWorldMatrix();
        // Read from right to left: mesh space to world space, then the inverse takes world space
        // into the local space of the frame.
        if (frame) m = glm::inverse(frame->transform().localToWorldMatrix()) * m;
        const Vector3 lo = r->mesh()->boundsMin(), hi = r->mesh()->boundsMax();
        // The three bits of corner choose low or high on each axis: 5 is binary 101, which gives
        // hi.x, lo.y, hi.z. All eight corners are needed, because after a rotation the extremes
        // need not come from lo and hi.
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 local(corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z);
            const Vector3 world = Vector3(m * Vector4(local, 1.0f));
            b.min = glm::min(b.min, world);
            b.max = glm::max(b.max, world);
        }
        ++b.parts;
    }
    return b;
}

class VehicleModelsTest : public EconomyTest {};

// Every trailer a truck can pull, put at the truck's hitch as the garage does, is coupled: it
// starts right behind the truck without running into it, stands on the ground, and is as long
// as its format says.
TEST_F(VehicleModelsTest, EveryTrailerStandsCoupledBehindEveryTruckThatPullsIt) {
    LoadShippedCatalog();
    for (const auto& [truckKey, truck] : GameData::vehicles) {
        GameObject* truckModel = VehicleModels::BuildTruck(truckKey, nullptr, truckKey);
        const Bounds t = BoundsOf(truckModel);
        EXPECT_GT(t.parts, 10) << truckKey;
        EXPECT_NEAR(t.min.y, 0.0f, 1e-3f) << truckKey << " stands on its wheels";
        // The rear of the truck is its lowest z. World bounds are compared directly with the hitch
        // value, which holds only while BuildTruck leaves the model at the origin.
        EXPECT_NEAR(t.min.z, VehicleModels::TruckHitchZ(truckKey), 1e-3f) << truckKey;
        for (const std::string& trailerKey : truck.GetListOfAvailableTrailers()) {
            SCOPED_TRACE(truckKey + " + " + trailerKey);
            GameObject* model = VehicleModels::BuildTrailer(trailerKey, nullptr, trailerKey);
            // The front of a trailer model lies at its own origin, so moving that origin to the
            // hitch is all the coupling takes; the body reaches back towards lower z.
            model->transform().SetPosition(Vector3(0, 0, VehicleModels::TruckHitchZ(truckKey)));
            const Bounds b = BoundsOf(model);
            // This key can stand in a truck's list like any other, but its model has no mesh. Its
            // bounds stay inverted and would fail the position checks below, so the loop moves on.
            if (trailerKey == "none") {
                EXPECT_EQ(b.parts, 0);
                EXPECT_EQ(VehicleModels::TrailerLength(trailerKey), 0.0f);
                continue;
            }
            // These two checks form a narrow window. With the rear of the truck at z = -3, the
            // front of the trailer must lie above -3.05 and at most at -2.999.
            EXPECT_LE(b.max.z, t.min.z + 1e-3f);
            EXPECT_GT(b.max.z, t.min.z - 0.05f);
            EXPECT_NEAR(b.min.y, 0.0f, 1e-3f);
            // TrailerLength includes 0.3 that no mesh fills, so a length of 12 must measure 11.7,
            // give or take 0.05.
            EXPECT_NEAR(b.max.z - b.min.z, VehicleModels::TrailerLength(trailerKey) - 0.3f, 0.05f);  // no last gap
            EXPECT_LE(b.max.x - b.min.x, 2.6f);  // no wider than the trucks
        }
    }
}

TEST_F(VehicleModelsTest, SetsOfTwoAndThreeHaveAsManyDecks) {
    const std::vector<std::pair<std::string, size_t>> cases = {{"trailer_timber_hitch_single", 1},
                                                               {"trailer_dump_hitch_double", 2},
                                                               {"trailer_boards_long_short", 2},
                                                               {"trailer_timber_short_triple", 3},
                                                               {"none", 0}};
    for (const auto& [key, decks] : cases) {
        GameObject* model = VehicleModels::BuildTrailer(key, nullptr, key);
        size_t found = 0;
        // The comparison adds 1 or 0. The loop does not go deeper than the model's children, so a
        // deck nested further down would not be counted.
        for (const auto& child : model->children()) found += child->name() == "Deck";
        EXPECT_EQ(found, decks) << key;
    }
}

// The World's trailer bodies wear the garage's model of their unit over colliders that are
// unchanged: the model's deck covers the bed collider, its tyres are the posed wheels, and no
// other mesh is left on the body (the old flat boxes are gone).
TEST_F(VehicleModelsTest, EveryTrailerTemplateWearsTheGarageModelOverItsColliders) {
    LoadShippedCatalog();
    VehicleTemplates::RegisterAll();
    const std::vector<std::string> colliders = {"Bed", "Frame", "StakesLeft", "StakesRight", "Headboard",
                                                "Tailboard"};
    int checked = 0;
    for (const auto& m : EnumMembers<TrailerFormat>::list)
        for (const std::string& key : VehicleGameData::TrailerKeysOf(m.value)) {
            SCOPED_TRACE(key);
            GameObject* set = Resources::Instantiate("App/Prefabs/Trailers/" + key, {0.0f, 0.0f, 0.0f});
            ASSERT_NE(set, nullptr);
            const auto& bodies = set->GetComponent<TrailerController>()->Trailers();
            // The index i below picks both a body of the set and a unit of the garage model, so
            // the two lists must agree in length before they are compared.
            ASSERT_EQ(bodies.size(), VehicleTemplates::BodiesOf(key).size());
            ASSERT_GT(bodies.size(), 0u);
            for (size_t i = 0; i < bodies.size(); ++i) {
                SCOPED_TRACE("body " + std::to_string(i));
                GameObject* body = bodies[i]->gameObject();
                GameObject* model = body->FindChild("Model");
                ASSERT_NE(model, nullptr);
                // The same shapes as the garage's unit, placed on the body's coupling point.
                GameObject* reference = VehicleModels::BuildTrailerUnit(key, i, nullptr, "Reference");
                reference->SetParent(body, false);
                reference->transform().SetLocalPosition(model->transform().localPosition());
                const Bounds want = BoundsOf(reference, body);
                // The reference has to leave the body before the body is measured, or its meshes
                // would be added to got.parts. Detaching it first means the count does not depend
                // on when Destroy takes effect.
                reference->SetParent(nullptr, false);
                GameObject::Destroy(reference);
                const Bounds got = BoundsOf(body, body);
                EXPECT_GT(want.parts, 10);
                // The count catches a stray mesh that lies inside the model's bounds, which the
                // comparison of min and max cannot notice.
                EXPECT_EQ(got.parts, want.parts) << "the body shows its model and nothing else";
                for (int a = 0; a < 3; ++a) {
                    EXPECT_NEAR(got.min[a], want.min[a], 1e-3f) << "axis " << a;
                    EXPECT_NEAR(got.max[a], want.max[a], 1e-3f) << "axis " << a;
                }
                // The coupling point of the model is the body's.
                EXPECT_NEAR(want.max.z, bodies[i]->couplingPoint().z, 1e-3f);
                // The model's deck is the bed collider.
                GameObject* bed = body->FindChild("Bed");
                ASSERT_NE(bed, nullptr);
                auto* bedBox = bed->GetComponent<BoxCollider>();
                ASSERT_NE(bedBox, nullptr);
                const Bounds deck = BoundsOf(model->FindChild("Deck"), body);
                const Vector3 bedAt = bed->transform().localPosition();
                for (int a = 0; a < 3; ++a) {
                    // The collider size is the full extent, so half of it lies on each side: a bed
                    // at y = 1.0 with a height of 0.2 spans 0.9 to 1.1. This takes the box as
                    // centred on the bed, unrotated and unscaled, with the bed directly under the
                    // body.
                    EXPECT_NEAR(deck.min[a], bedAt[a] - bedBox->size()[a] * 0.5f, 1e-3f) << "axis " << a;
                    EXPECT_NEAR(deck.max[a], bedAt[a] + bedBox->size()[a] * 0.5f, 1e-3f) << "axis " << a;
                }
                for (const std::string& name : colliders) {
                    GameObject* part = body->FindChild(name);
                    ASSERT_NE(part, nullptr) << name;
                    auto* box = part->GetComponent<BoxCollider>();
                    ASSERT_NE(box, nullptr) << name;
                    // The named parts must be solid and have no mesh of their own, since the model
                    // gives the body its looks. CargoBed below is the opposite kind, a trigger
                    // that detects things without blocking them.
                    EXPECT_FALSE(box->isTrigger()) << name;
                    EXPECT_EQ(part->GetComponent<MeshRenderer>(), nullptr) << name;
                }
                GameObject* cargoBed = body->FindChild("CargoBed");
                ASSERT_NE(cargoBed, nullptr);
                EXPECT_TRUE(cargoBed->GetComponent<BoxCollider>()->isTrigger());
                // Every posed wheel carries one of the model's tyres, of the wheel's radius.
                const auto& wheels = bodies[i]->wheels();
                // Without this, a body with no wheels would pass the loop below unchecked.
                ASSERT_FALSE(wheels.empty());
                for (const WheelSettings& w : wheels) {
                    ASSERT_NE(w.visual, nullptr);
                    GameObject* tyre = w.visual->FindChild("Wheel");
                    ASSERT_NE(tyre, nullptr) << "a model tyre at " << w.position.x << ", " << w.position.z;
                    const Bounds t = BoundsOf(tyre, body);
                    // A radius of 0.5 must give a tyre 1.0 high. BoundsOf boxes in the turned
                    // corners, so a wheel spun by 45 degrees would measure larger; the tyres have
                    // to be at rest here.
                    EXPECT_NEAR(t.max.y - t.min.y, 2.0f * w.radius, 1e-3f);
                    EXPECT_NEAR((t.min.z + t.max.z) * 0.5f, w.position.z, 1e-3f);
                    // The sideways tolerance is much wider than the others: the middle of a tyre
                    // may sit a little inside or outside the wheel position.
                    EXPECT_NEAR((t.min.x + t.max.x) * 0.5f, w.position.x, 0.2f);
                }
                ++checked;
            }
        }
    // Shows that the nested loops really visited bodies; with no trailer keys they would check
    // nothing and the test would still pass.
    EXPECT_GT(checked, 10);
}

}  // namespace
