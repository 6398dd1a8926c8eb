#include <gtest/gtest.h>

#include <limits>

#include "content/models/VehicleModels.h"
#include "economy/GameData.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/GameObject.h"
#include "support/EconomyTestFixture.h"

namespace {

struct Bounds {
    Vector3 min{std::numeric_limits<float>::max()};
    Vector3 max{std::numeric_limits<float>::lowest()};
    int parts = 0;
};

// World-space bounds of every mesh under `root`.
Bounds BoundsOf(GameObject* root) {
    Bounds b;
    for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>(true)) {
        const Matrix4 m = r->transform()->localToWorldMatrix();
        const Vector3 lo = r->mesh()->boundsMin(), hi = r->mesh()->boundsMax();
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
        EXPECT_NEAR(t.min.z, VehicleModels::TruckHitchZ(truckKey), 1e-3f) << truckKey;
        for (const std::string& trailerKey : truck.GetListOfAvailableTrailers()) {
            SCOPED_TRACE(truckKey + " + " + trailerKey);
            GameObject* model = VehicleModels::BuildTrailer(trailerKey, nullptr, trailerKey);
            model->transform().SetPosition(Vector3(0, 0, VehicleModels::TruckHitchZ(truckKey)));
            const Bounds b = BoundsOf(model);
            if (trailerKey == "none") {
                EXPECT_EQ(b.parts, 0);
                EXPECT_EQ(VehicleModels::TrailerLength(trailerKey), 0.0f);
                continue;
            }
            EXPECT_LE(b.max.z, t.min.z + 1e-3f);
            EXPECT_GT(b.max.z, t.min.z - 0.05f);
            EXPECT_NEAR(b.min.y, 0.0f, 1e-3f);
            EXPECT_NEAR(b.max.z - b.min.z, VehicleModels::TrailerLength(trailerKey) - 0.4f, 0.05f);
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
        for (const auto& child : model->children()) found += child->name() == "Deck";
        EXPECT_EQ(found, decks) << key;
    }
}

}  // namespace
