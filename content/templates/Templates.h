#pragma once
#include <string>
#include <vector>

#include "platform/runtime/Math.h"

// The object templates of the driving game: trucks ("App/Prefabs/Vehicles/" + key), trailer sets
// ("App/Prefabs/Trailers/" + key) and cargo units ("App/Prefabs/Resources/" + type name).
//
// Conventions every template keeps, so any truck pulls any trailer set it may:
//   - a vehicle's origin is on the ground under its body, +z forward;
//   - every truck's hitch is at kTruckHitch; the trailer set spawns kTrailerSpawnBehind metres
//     behind the truck (WorldLayout), and its first body's coupling sits exactly on that hitch;
//   - each bed's top is kBedTop above its cargo bed's origin, which is the body's origin.
namespace VehicleTemplates {

inline constexpr Vector3 kTruckHitch{0.0f, 1.1f, -3.0f};
inline constexpr float kBedTop = 1.415f;

// The body kinds a trailer set is made of, by its format: hitch (short drawbar trailers),
// short and long.
enum class BodyKind { Hitch, Short, Long };
std::vector<BodyKind> BodiesOf(const std::string& trailerKey);

void RegisterTrucks();
void RegisterTrailers();
void RegisterCargo();
inline void RegisterAll() {
    RegisterTrucks();
    RegisterTrailers();
    RegisterCargo();
}

}  // namespace VehicleTemplates
