#pragma once
#include "core/GameTypes.h"
#include "platform/runtime/Math.h"

namespace VehicleTemplates {

// One cargo unit's collider, relative to its object's origin (the pose the save stores), its mass
// and colour. Planks are held by a pivot above the bundle, where the crane's hook takes them.
struct CargoShape {
    ResourceType type = ResourceType::Coal;
    Vector3 size{1.0f};
    Vector3 centre{0.0f};
    float mass = 400.0f;
    Vector3 colour{128.0f};
};

inline CargoShape CargoShapeOf(ResourceType type) {
    switch (type) {
        case ResourceType::Logs:
            return {type, {0.5f, 0.5f, 4.0f}, {0.0f, 0.0f, 0.0f}, 350.0f, {133, 94, 58}};
        case ResourceType::Planks:
            return {type, {1.0f, 0.8f, 2.5f}, {0.0f, -0.65f, 0.0f}, 300.0f, {222, 190, 132}};
        case ResourceType::Iron:
            return {type, {1.0f, 0.4f, 2.0f}, {0.0f, 0.0f, 0.0f}, 450.0f, {150, 156, 166}};
        case ResourceType::Ore:
            return {type, {1.0f, 0.9f, 1.0f}, {0.0f, 0.0f, 0.0f}, 500.0f, {150, 84, 60}};
        case ResourceType::Coal:
        default:
            return {ResourceType::Coal, {1.0f, 0.9f, 1.0f}, {0.0f, 0.0f, 0.0f}, 450.0f, {40, 40, 44}};
    }
}

}  // namespace VehicleTemplates
