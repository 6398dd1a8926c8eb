#pragma once
#include <vector>

#include "platform/render/Mesh.h"

// The game's geometry is made here rather than loaded: flat-shaded boxes, cylinders, ground
// planes and road strips. Every mesh comes with outward normals and the winding of Mesh.h.
class ProceduralMeshes {
public:
    // A box of `size` centred on the origin, 24 vertices so each face is flat.
    static MeshPtr Box(const Vector3& size = Vector3(1.0f));
    // A cylinder along y, centred on the origin, with `segments` sides (at least 3) and caps.
    static MeshPtr Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 16);
    // A plane in x-z at y = 0 facing up, centred on the origin, split into cellsX x cellsZ squares.
    // Fog is worked out per vertex, so split large grounds into cells of 10 m or less.
    static MeshPtr Plane(float sizeX, float sizeZ, int cellsX = 1, int cellsZ = 1);
    // A flat strip along a polyline (in x-z; y follows the points), `width` wide across its whole
    // length: at bends the edge corners are mitred so the strip keeps its width on both legs
    // (the mitre is limited to 4 half-widths at hairpins). Facing up. Fewer than 2 distinct
    // points give an empty mesh.
    static MeshPtr RoadStrip(const std::vector<Vector3>& points, float width);
};
