#include <gtest/gtest.h>

#include "content/models/StaticMeshBuilder.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMeshes.h"
#include "platform/runtime/GameObject.h"
#include "support/TestRuntime.h"

namespace {

class StaticMeshBuilderTest : public RuntimeTest {};

std::vector<MeshRenderer*> RenderersUnder(GameObject* o) {
    std::vector<MeshRenderer*> out;
    for (const auto& c : o->components())
        if (auto* r = dynamic_cast<MeshRenderer*>(c.get()); r && r->enabled()) out.push_back(r);
    for (const auto& child : o->children())
        for (MeshRenderer* r : RenderersUnder(child.get())) out.push_back(r);
    return out;
}

// Pieces in two cells, two colours, casting or not, one with a draw distance: one merged renderer
// per (cell, shadow flag, distance), one submesh per colour, every triangle kept in world space;
// the absorbed renderers are gone and their colliders stay.
TEST_F(StaticMeshBuilderTest, MergesByCellShadowAndDistanceWithASubmeshPerColour) {
    const MaterialPtr red = Material::Create(Material::Rgb(200, 30, 30));
    const MaterialPtr blue = Material::Create(Material::Rgb(30, 30, 200));
    const MeshPtr box = ProceduralMeshes::Box(Vector3(1.0f));  // 12 triangles
    GameObject* root = GameObject::Create("Root");
    struct Piece {
        Vector3 at;
        const MaterialPtr* paint;
        bool casts;
    };
    const Piece pieces[] = {{{10, 0, 10}, &red, true},  {{20, 0, 10}, &blue, true}, {{30, 0, 30}, &red, true},
                            {{10, 0, 20}, &red, false}, {{80, 0, 10}, &red, true},  {{10, 0, 80}, &red, true}};
    for (const Piece& p : pieces) {
        GameObject* o = GameObject::Create("Piece", root);
        o->transform().SetPosition(p.at);
        auto* r = o->AddComponent<MeshRenderer>(box, *p.paint);
        r->SetStatic(true);
        r->SetCastShadows(p.casts);
        o->AddComponent<BoxCollider>();
    }
    // A moving renderer is not the builder's.
    GameObject* mover = GameObject::Create("Mover", root);
    mover->AddComponent<MeshRenderer>(box, red);

    StaticMeshBuilder builder;
    builder.Absorb(root);
    builder.Add(*box, glm::translate(Matrix4(1.0f), Vector3(12, 0, 12)), blue, true, 150.0f);
    EXPECT_EQ(builder.triangleCount(), 7u * 12u);
    GameObject* merged = GameObject::Create("Merged");
    // Cell (0,0) casting; cell (0,0) flat; cells (1,0) and (0,1) casting; cell (0,0) casting at 150 m.
    EXPECT_EQ(builder.Build(merged, "Land"), 5);
    Step();

    auto left = RenderersUnder(root);
    ASSERT_EQ(left.size(), 1u) << "only the mover keeps its renderer";
    EXPECT_EQ(left.front()->gameObject(), mover);
    int colliders = 0;
    for (const auto& child : root->children()) colliders += child->GetComponent<BoxCollider>() != nullptr;
    EXPECT_EQ(colliders, 6);

    size_t triangles = 0;
    bool sawTwoColours = false;
    for (MeshRenderer* r : RenderersUnder(merged)) {
        EXPECT_TRUE(r->isStatic());
        const Mesh& m = *r->mesh();
        triangles += m.indices.size() / 3;
        ASSERT_EQ(m.submeshes().size(), r->sharedMaterials().size());
        if (m.submeshes().size() == 2) {
            sawTwoColours = true;
            EXPECT_TRUE(r->castShadows());
            EXPECT_EQ(r->drawDistance(), 0.0f);
            // The red and the blue boxes of cell (0,0): world-space corners, each colour its own range.
            EXPECT_NEAR(m.boundsMin().x, 9.5f, 1e-4f);
            EXPECT_NEAR(m.boundsMax().z, 30.5f, 1e-4f);
        }
        if (r->drawDistance() > 0.0f) {
            EXPECT_EQ(r->drawDistance(), 150.0f);
        }
        if (m.submeshes().size() == 2) {
            // Two red boxes in one submesh, the blue one in the other, each painted by its own material.
            for (size_t s = 0; s < 2; ++s) {
                const bool isRed = r->sharedMaterials()[s]->color() == red->color();
                EXPECT_EQ(m.submeshes()[s].indexCount, isRed ? 72u : 36u);
            }
        }
    }
    EXPECT_TRUE(sawTwoColours);
    EXPECT_EQ(triangles, 7u * 12u);
}

}  // namespace
