/*
 * Checks generated meshes against geometry worked out by hand: volumes, bounds, areas, distances
 * and vertex counts. Two helpers carry much of this: one sums a signed volume, which shows faces
 * turned inward or missing, and the other compares each triangle's winding with its normals.
 * Solids go through both, while the plane and the road are open surfaces with no volume and are
 * measured by area or edge distance. The last tests cover appending under a transform, and the
 * version and bounds after an edit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/render/ProceduralMeshes.h"

namespace {
// Signed volume by the divergence theorem: positive only if every triangle faces outward.
float SignedVolume(const Mesh& m) {
    // Each triangle forms a tetrahedron with the origin, of volume a · (b × c) / 6, and the parts
    // outside a closed mesh cancel. One flipped triangle merely changes the sum, so callers
    // compare it with the exact volume and not just with zero.
    double v = 0.0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vector3 a = m.vertices[m.indices[i]], b = m.vertices[m.indices[i + 1]],
                      c = m.vertices[m.indices[i + 2]];
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return static_cast<float>(v);
}

// Every triangle's winding agrees with the normals of its corners, and normals are unit length.
void ExpectConsistent(const Mesh& m, const std::string& what) {
    // A failed ASSERT leaves just this helper, and the calling test goes on.
    ASSERT_EQ(m.vertices.size(), m.normals.size()) << what;
    ASSERT_EQ(m.indices.size() % 3, 0u) << what;
    ASSERT_FALSE(m.indices.empty()) << what;
    for (const Vector3& n : m.normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f) << what;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const Vector3 a = m.vertices[m.indices[i]], b = m.vertices[m.indices[i + 1]],
                      c = m.vertices[m.indices[i + 2]];
        // The cross product's length is twice the triangle's area, so zero means that corners
        // coincide or lie on one line.
        const Vector3 face = glm::cross(b - a, c - a);
        ASSERT_GT(glm::length(face), 0.0f) << what << ": degenerate triangle " << i / 3;
        for (int k = 0; k < 3; ++k)
            EXPECT_GT(glm::dot(face, m.normals[m.indices[i + k]]), 0.0f) << what << ": triangle " << i / 3;
    }
}

struct Solid {
    std::string name;
    std::function<MeshPtr()> make;
    float volume;
    Vector3 min, max;
};

TEST(ProceduralMeshesTest, SolidsAreClosedOutwardAndTheirSize) {
    const float hexArea = 6.0f * 0.5f * std::sin(glm::radians(60.0f));  // unit-radius hexagon
    const std::vector<Solid> solids = {
        {"box",
         [] { return ProceduralMeshes::Box(Vector3(2.0f, 3.0f, 4.0f)); },
         24.0f,
         {-1, -1.5f, -2},
         {1, 1.5f, 2}},
        {"hexagonal cylinder",
         [] { return ProceduralMeshes::Cylinder(1.0f, 2.0f, 6); },
         hexArea * 2.0f,
         {-1, -1, -std::sin(glm::radians(60.0f))},
         {1, 1, std::sin(glm::radians(60.0f))}},
        {"round cylinder",
         [] { return ProceduralMeshes::Cylinder(0.5f, 1.0f, 64); },
         64 * 0.5f * 0.25f * std::sin(2.0f * 3.14159265f / 64),
         {-0.5f, -0.5f, -0.5f},
         {0.5f, 0.5f, 0.5f}},
        {"cylinder with too few sides",
         [] { return ProceduralMeshes::Cylinder(1.0f, 1.0f, 1); },
         3.0f * 0.5f * std::sin(glm::radians(120.0f)),
         {-0.5f, -0.5f, -0.87f},
         {1.0f, 0.5f, 0.87f}},
    };
    for (const Solid& s : solids) {
        const MeshPtr m = s.make();
        ExpectConsistent(*m, s.name);
        // The expected volumes are those of the prisms: the 64-sided one has 0.7841, while a true
        // cylinder's 0.7854 is 0.16 % off and would fail the 0.1 % tolerance. Asking for one side
        // is expected to give three.
        EXPECT_NEAR(SignedVolume(*m), s.volume, s.volume * 1e-3f) << s.name;
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(m->boundsMin()[axis], s.min[axis], 0.01f) << s.name << " axis " << axis;
            EXPECT_NEAR(m->boundsMax()[axis], s.max[axis], 0.01f) << s.name << " axis " << axis;
        }
    }
}

TEST(ProceduralMeshesTest, BoxNormalsPointAwayFromTheCentreOfTheirFace) {
    const MeshPtr m = ProceduralMeshes::Box(Vector3(1.0f, 2.0f, 3.0f));
    ASSERT_EQ(m->vertices.size(), 24u);  // flat faces: no vertex shared between faces
    for (size_t i = 0; i < m->vertices.size(); ++i) {
        const Vector3 n = m->normals[i];
        // A face normal is one axis; the vertex lies on that face's plane.
        EXPECT_FLOAT_EQ(std::abs(n.x) + std::abs(n.y) + std::abs(n.z), 1.0f);
        // On the face with normal (0, -1, 0) the vertices have y = -1, and the product is 1, the
        // half height; an inward normal would give -1.
        EXPECT_NEAR(glm::dot(m->vertices[i], n), glm::dot(Vector3(0.5f, 1.0f, 1.5f), glm::abs(n)), 1e-5f);
    }
}

TEST(ProceduralMeshesTest, PlaneFacesUpAndCoversItsSize) {
    const MeshPtr m = ProceduralMeshes::Plane(10.0f, 6.0f, 5, 3);
    ExpectConsistent(*m, "plane");
    EXPECT_EQ(m->indices.size(), 5u * 3u * 6u);
    for (const Vector3& n : m->normals) EXPECT_EQ(n, Vector3(0, 1, 0));
    EXPECT_EQ(m->boundsMin(), Vector3(-5.0f, 0.0f, -3.0f));
    EXPECT_EQ(m->boundsMax(), Vector3(5.0f, 0.0f, 3.0f));
    float area = 0.0f;
    for (size_t i = 0; i < m->indices.size(); i += 3)
        area += 0.5f * glm::length(glm::cross(m->vertices[m->indices[i + 1]] - m->vertices[m->indices[i]],
                                              m->vertices[m->indices[i + 2]] - m->vertices[m->indices[i]]));
    EXPECT_NEAR(area, 60.0f, 1e-3f);
}

// Distance in the ground plan from p to the infinite line through a and b.
float DistanceToLine(const Vector3& p, const Vector3& a, const Vector3& b) {
    // The 2D cross product with a unit direction gives the distance: for a leg along +z from the
    // origin and p = (3.5, 0, 4) it is |0 × 4 - 1 × 3.5| = 3.5. The points a and b must differ in
    // x or z, or there is no direction to normalise.
    const Vector2 d = glm::normalize(Vector2(b.x - a.x, b.z - a.z));
    const Vector2 v(p.x - a.x, p.z - a.z);
    return std::abs(d.x * v.y - d.y * v.x);
}

TEST(ProceduralMeshesTest, RoadStripKeepsItsWidthOnEveryLegAndAtBends) {
    struct Case {
        std::string name;
        std::vector<Vector3> points;
    };
    const std::vector<Case> cases = {
        {"straight", {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}}},
        {"right angle", {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}}},
        {"gentle curve on a slope", {{0, 0, 0}, {2, 1, 10}, {6, 2, 19}, {12, 3, 27}}},
        {"left then right", {{0, 0, 0}, {0, 0, 10}, {-8, 0, 16}, {-8, 0, 30}}},
    };
    const float width = 7.0f;
    for (const Case& c : cases) {
        const MeshPtr m = ProceduralMeshes::RoadStrip(c.points, width);
        ExpectConsistent(*m, c.name);
        ASSERT_EQ(m->vertices.size(), c.points.size() * 2) << c.name;
        for (const Vector3& n : m->normals) EXPECT_EQ(n, Vector3(0, 1, 0)) << c.name;
        for (size_t i = 0; i < c.points.size(); ++i) {
            // At the right angle the corners must be 3.5 from both legs, which puts the right one
            // at (3.5, 0, 6.5) and the left one at (-3.5, 0, 13.5), about 4.95 from the bend and
            // not 3.5.
            const Vector3 left = m->vertices[2 * i], right = m->vertices[2 * i + 1];
            EXPECT_FLOAT_EQ(left.y, c.points[i].y) << c.name;
            // Each edge corner is half a width from the centre line of each leg it belongs to.
            if (i > 0) {
                EXPECT_NEAR(DistanceToLine(left, c.points[i - 1], c.points[i]), width / 2, 1e-3f)
                    << c.name << " " << i;
                EXPECT_NEAR(DistanceToLine(right, c.points[i - 1], c.points[i]), width / 2, 1e-3f)
                    << c.name << " " << i;
            }
            if (i + 1 < c.points.size()) {
                EXPECT_NEAR(DistanceToLine(left, c.points[i], c.points[i + 1]), width / 2, 1e-3f)
                    << c.name << " " << i;
                EXPECT_NEAR(DistanceToLine(right, c.points[i], c.points[i + 1]), width / 2, 1e-3f)
                    << c.name << " " << i;
            }
        }
    }
}

TEST(ProceduralMeshesTest, RoadStripEdgesTheRightWayRound) {
    // Heading +z, the second vertex of each pair is on the right (+x) in this left-handed world.
    const MeshPtr m = ProceduralMeshes::RoadStrip({{0, 0, 0}, {0, 0, 10}}, 4.0f);
    EXPECT_EQ(m->vertices[0], Vector3(-2, 0, 0));
    EXPECT_EQ(m->vertices[1], Vector3(2, 0, 0));
}

TEST(ProceduralMeshesTest, RoadStripSurvivesDegenerateInput) {
    // With no leg of any length there is no direction, and the result has to be an empty mesh, not
    // a null pointer.
    EXPECT_TRUE(ProceduralMeshes::RoadStrip({}, 5.0f)->indices.empty());
    EXPECT_TRUE(ProceduralMeshes::RoadStrip({{1, 0, 1}}, 5.0f)->indices.empty());
    EXPECT_TRUE(ProceduralMeshes::RoadStrip({{1, 0, 1}, {1, 0, 1}}, 5.0f)->indices.empty());
    // A repeated point is dropped rather than making a zero-length leg with no direction.
    const MeshPtr repeated = ProceduralMeshes::RoadStrip({{0, 0, 0}, {0, 0, 5}, {0, 0, 5}, {0, 0, 10}}, 2.0f);
    ExpectConsistent(*repeated, "repeated point");
    EXPECT_EQ(repeated->vertices.size(), 6u);
    // A hairpin keeps its corners finite and near: the mitre is limited.
    const MeshPtr hairpin = ProceduralMeshes::RoadStrip({{0, 0, 0}, {0, 0, 10}, {0.5f, 0, 0}}, 2.0f);
    // The legs meet at about 2.9 degrees, where an unlimited mitre would reach some 40 units. The
    // bound of 12 leaves room for the ends, which lie about 10 away.
    for (const Vector3& v : hairpin->vertices) {
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.z));
        EXPECT_LT(glm::length(v - Vector3(0, 0, 10)), 12.0f);
    }
}

TEST(MeshTest, AppendKeepsFrontsFrontUnderMirroringAndScaling) {
    Mesh merged;
    const MeshPtr box = ProceduralMeshes::Box();
    // Mirroring turns each triangle inside out unless Append swaps the winding; this box would
    // then count as -1 in the volume.
    merged.Append(*box, glm::scale(Matrix4(1.0f), Vector3(-1.0f, 1.0f, 1.0f)));  // mirrored
    // The shift applies before the scale, so the box's far side goes from 0.5 to (0.5 + 3) × 4 =
    // 14.
    merged.Append(
        *box, glm::translate(glm::scale(Matrix4(1.0f), Vector3(4.0f, 1.0f, 1.0f)), {3, 0, 0}));  // stretched
    ExpectConsistent(merged, "merged");
    EXPECT_NEAR(SignedVolume(merged), 1.0f + 4.0f, 1e-4f);
    EXPECT_NEAR(merged.boundsMax().x, 14.0f, 1e-5f);
}

TEST(MeshTest, SubmeshesDefaultToTheWholeMeshAndVersionsMove) {
    const MeshPtr m = ProceduralMeshes::Box();
    ASSERT_EQ(m->submeshes().size(), 1u);
    EXPECT_EQ(m->submeshes()[0].indexCount, m->indices.size());
    const uint64_t before = m->version();
    // The array is edited directly, so MarkChanged has to follow before the version and the bounds
    // are read.
    m->vertices[0] = Vector3(5.0f);
    m->MarkChanged();
    EXPECT_GT(m->version(), before);
    EXPECT_EQ(m->boundsMax(), Vector3(5.0f));
    EXPECT_NE(m->id(), ProceduralMeshes::Box()->id());
}
}  // namespace
