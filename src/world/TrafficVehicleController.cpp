/*
 * Repaints a car at each enabling: it draws a number, loads the material of that number and puts
 * it in slot 0 of the listed renderers.
 */
#include "world/TrafficVehicleController.h"

#include <cstdio>

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Resources.h"

std::string TrafficVehicleController::PaintPath(int n) {
    char buffer[48];
    // At least two digits, zero-padded: 3 gives "traffic_color_03".
    std::snprintf(buffer, sizeof buffer, "App/Materials/Traffic/traffic_color_%02d", n);
    return buffer;
}

void TrafficVehicleController::OnEnable() {
    // Both bounds can be drawn, so the numbers run from 1 to kPaints.
    std::uniform_int_distribution<int> draw(1, kPaints);
    paint_ = draw(random_);
    const MaterialPtr paint = Resources::Load<Material>(PaintPath(paint_));
    // Without the material the car keeps the one it had.
    if (!paint) return;
    for (MeshRenderer* renderer : _meshes) {
        if (!renderer) continue;
        std::vector<MaterialPtr> materials = renderer->sharedMaterials();
        if (materials.empty())
            materials.push_back(paint);
        else
            materials[0] = paint;
        renderer->SetSharedMaterials(std::move(materials));
    }
}
