/*
 * Builds boxes, cylinders, ground planes and road strips as indexed triangle meshes, with one
 * normal stored beside every vertex. A builder allocates a new mesh, appends its geometry and
 * calls MarkChanged after the last append, so the arrays are complete by then. Boxes and cylinders
 * choose each triangle's order by testing its cross product against the wanted normal. Planes and
 * strips instead rely on a fixed vertex layout, so their index order must change together with the
 * order in which vertices are pushed.
 */
#include "platform/render/ProceduralMeshes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// Adds a quad a-b-c-d (in order around its edge) facing along `normal`, choosing the winding
// from the normal so callers cannot get it backwards.
void AddQuad(Mesh& m, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
             const Vector3& normal) {
    // Taken before the pushes, so the local indices 0 to 3 land on this quad's own vertices
    // whatever the mesh already holds.
    const auto base = static_cast<uint32_t>(m.vertices.size());
    for (const Vector3& v : {a, b, c, d}) {
        m.vertices.push_back(v);
        m.normals.push_back(normal);
    }
    // Only the sign matters. When a, b, c turn against the normal, the last two indices of both
    // triangles are swapped, which flips the facing without moving a vertex; Box's negative faces
    // take this path.
    const bool forward = glm::dot(glm::cross(b - a, c - a), normal) >= 0.0f;
    const uint32_t order[6] = {0, 1, 2, 0, 2, 3};
    const uint32_t reversed[6] = {0, 2, 1, 0, 3, 2};
    for (uint32_t i : forward ? order : reversed) m.indices.push_back(base + i);
}
}  // namespace

MeshPtr ProceduralMeshes::Box(const Vector3& size) {
    auto m = std::make_shared<Mesh>();
    const Vector3 h = size * 0.5f;
    const Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis) {
        const Vector3 n = axes[axis];
        // Taking the next two axes cyclically makes u x v equal n. For size (2, 4, 6) and axis 1,
        // n is y, u is z and v is x, so the upper face is centred at (0, 2, 0) and reaches 3 along
        // z and 1 along x.
        const Vector3 u = axes[(axis + 1) % 3];
        const Vector3 v = axes[(axis + 2) % 3];
        for (float sign : {1.0f, -1.0f}) {
            const Vector3 c = n * sign * h;
            const Vector3 du = u * h;
            const Vector3 dv = v * h;
            AddQuad(*m, c - du - dv, c + du - dv, c + du + dv, c - du + dv, n * sign);
        }
    }
    m->MarkChanged();
    return m;
}

MeshPtr ProceduralMeshes::Cylinder(float radius, float height, int segments) {
    // With two segments d0 and d1 would be opposite and their sum zero, leaving the normalize
    // below undefined; three is the least that encloses a volume.
    segments = std::max(segments, 3);
    auto m = std::make_shared<Mesh>();
    const float top = height * 0.5f;
    const float step = 2.0f * std::numbers::pi_v<float> / static_cast<float>(segments);
    auto ring = [&](int i) {
        // The modulo makes ring(segments) return exactly ring(0), so the last side meets the first
        // without a rounding gap.
        const float a = step * static_cast<float>(i % segments);
        return Vector3(std::cos(a), 0.0f, std::sin(a));
    };
    // Sides: smooth normals across the seam-free ring, one quad per segment.
    for (int i = 0; i < segments; ++i) {
        const Vector3 d0 = ring(i);
        const Vector3 d1 = ring(i + 1);
        const auto base = static_cast<uint32_t>(m->vertices.size());
        const Vector3 corners[4] = {d0 * radius - Vector3(0, top, 0), d1 * radius - Vector3(0, top, 0),
                                    d1 * radius + Vector3(0, top, 0), d0 * radius + Vector3(0, top, 0)};
        const Vector3 normals[4] = {d0, d1, d1, d0};
        for (int k = 0; k < 4; ++k) {
            m->vertices.push_back(corners[k]);
            m->normals.push_back(normals[k]);
        }
        // The corner normals differ across the quad, so the winding is tested against the
        // direction halfway between them.
        const Vector3 mid = glm::normalize(d0 + d1);
        const bool forward =
            glm::dot(glm::cross(corners[1] - corners[0], corners[2] - corners[0]), mid) >= 0.0f;
        const uint32_t order[6] = {0, 1, 2, 0, 2, 3};
        const uint32_t reversed[6] = {0, 2, 1, 0, 3, 2};
        for (uint32_t k : forward ? order : reversed) m->indices.push_back(base + k);
    }
    // Caps: a fan around a centre vertex each.
    for (float sign : {1.0f, -1.0f}) {
        const Vector3 n(0.0f, sign, 0.0f);
        // Caps get their own rim vertices because their normals point along y, while the side
        // vertices at the same positions point outward.
        const auto centre = static_cast<uint32_t>(m->vertices.size());
        m->vertices.push_back(n * top);
        m->normals.push_back(n);
        for (int i = 0; i < segments; ++i) {
            m->vertices.push_back(ring(i) * radius + n * top);
            m->normals.push_back(n);
        }
        for (int i = 0; i < segments; ++i) {
            // The modulo closes the fan: with 16 segments the last triangle joins rim vertices 16
            // and 1, counted from the centre.
            uint32_t a = centre, b = centre + 1 + static_cast<uint32_t>(i),
                     c = centre + 1 + static_cast<uint32_t>((i + 1) % segments);
            if (glm::dot(glm::cross(m->vertices[b] - m->vertices[a], m->vertices[c] - m->vertices[a]), n) <
                0.0f)
                std::swap(b, c);
            m->indices.insert(m->indices.end(), {a, b, c});
        }
    }
    m->MarkChanged();
    return m;
}

MeshPtr ProceduralMeshes::Plane(float sizeX, float sizeZ, int cellsX, int cellsZ) {
    // At least one cell each way, since the cell counts are divisors below.
    cellsX = std::max(cellsX, 1);
    cellsZ = std::max(cellsZ, 1);
    auto m = std::make_shared<Mesh>();
    const Vector3 up(0.0f, 1.0f, 0.0f);
    for (int z = 0; z <= cellsZ; ++z)
        for (int x = 0; x <= cellsX; ++x) {
            m->vertices.emplace_back(sizeX * (static_cast<float>(x) / static_cast<float>(cellsX) - 0.5f),
                                     0.0f,
                                     sizeZ * (static_cast<float>(z) / static_cast<float>(cellsZ) - 0.5f));
            m->normals.push_back(up);
        }
    // Cells share vertices, so a row holds one more than its cells. With cellsX = 2 the row is 3,
    // and the cell at x = 1, z = 1 uses a = 4, b = 5, c = 8, d = 7.
    const auto row = static_cast<uint32_t>(cellsX + 1);
    for (uint32_t z = 0; z < static_cast<uint32_t>(cellsZ); ++z)
        for (uint32_t x = 0; x < static_cast<uint32_t>(cellsX); ++x) {
            const uint32_t a = z * row + x, b = a + 1, c = a + row + 1, d = a + row;
            // (d - a) x (b - a) = z x x = +y: up-facing with this order.
            m->indices.insert(m->indices.end(), {a, d, c, a, c, b});
        }
    m->MarkChanged();
    return m;
}

MeshPtr ProceduralMeshes::RoadStrip(const std::vector<Vector3>& input, float width) {
    auto m = std::make_shared<Mesh>();
    std::vector<Vector3> points;
    for (const Vector3& p : input) {
        // Compared with the last point kept, in x-z only, so a point straight above it is dropped
        // too. Otherwise rightOf would normalize a zero vector.
        const bool repeat =
            !points.empty() && glm::length(Vector2(p.x - points.back().x, p.z - points.back().z)) < 1e-4f;
        if (!repeat) points.push_back(p);
    }
    if (points.size() < 2) return m;

    const float half = width * 0.5f;
    auto rightOf = [](const Vector3& from, const Vector3& to) {
        const Vector2 d = glm::normalize(Vector2(to.x - from.x, to.z - from.z));
        return Vector3(d.y, 0.0f, -d.x);  // x right of z forward, seen from above
    };
    const Vector3 up(0.0f, 1.0f, 0.0f);
    for (size_t i = 0; i < points.size(); ++i) {
        Vector3 offset;
        if (i == 0) {
            offset = rightOf(points[0], points[1]) * half;
        } else if (i + 1 == points.size()) {
            offset = rightOf(points[i - 1], points[i]) * half;
        } else {
            const Vector3 r0 = rightOf(points[i - 1], points[i]);
            const Vector3 r1 = rightOf(points[i], points[i + 1]);
            const Vector3 sum = r0 + r1;
            const float len = glm::length(sum);
            if (len < 1e-4f) {
                offset = r0 * half;  // the path turns straight back
            } else {
                const Vector3 miter = sum / len;
                // Dividing by the cosine of half the bend keeps both legs at full width: for width
                // 8 and a right angle, 4 / 0.707 puts the corner 5.66 from the path. The floor of
                // 0.25 takes over at bends beyond about 151 degrees and caps that at 16.
                const float cosHalf = std::max(glm::dot(miter, r0), 0.25f);
                offset = miter * (half / cosHalf);
            }
        }
        // Left goes in before right, so point i owns vertices 2i and 2i + 1, which the index loop
        // below depends on.
        m->vertices.push_back(points[i] - offset);
        m->vertices.push_back(points[i] + offset);
        m->normals.push_back(up);
        m->normals.push_back(up);
    }
    for (uint32_t i = 0; i + 1 < points.size(); ++i) {
        const uint32_t l0 = 2 * i, r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
        // (l1 - l0) x (r0 - l0) = forward x right = up in this left-handed frame.
        m->indices.insert(m->indices.end(), {l0, l1, r1, l0, r1, r0});
    }
    m->MarkChanged();
    return m;
}
