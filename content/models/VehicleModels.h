#pragma once
#include <cstddef>
#include <string>

class GameObject;

// The display shapes of trucks and trailers, built from flat-coloured boxes and cylinders. The
// garage shows them, and the driving world's truck and trailer templates can reuse them.
//
// A truck stands on the ground (y = 0) centred on its object's origin, facing +z; its rear hitch
// is at z = TruckHitchZ. A trailer's origin is its front coupling point: the drawbar or kingpin
// is at z = 0 and the body runs towards -z, so a trailer placed at the truck's hitch is coupled.
class VehicleModels {
public:
    // A new object named `name` under `parent`, holding the shapes of truck `key` ("mimas", ...).
    // An unknown key gets a neutral grey truck.
    static GameObject* BuildTruck(const std::string& key, GameObject* parent, const std::string& name);
    // The same for a trailer key ("trailer_timber_hitch_single", ...); "none" is an empty object.
    static GameObject* BuildTrailer(const std::string& key, GameObject* parent, const std::string& name);
    // Unit `index` (front first) of the trailer set `key` alone, its origin at its own coupling
    // point: the World's trailer bodies are separate bodies and each wears its own unit. The units'
    // decks, walls and wheels have the sizes of the driven bodies. Past the last unit: empty.
    static GameObject* BuildTrailerUnit(const std::string& key, size_t index, GameObject* parent,
                                        const std::string& name);
    // Where a trailer's coupling point sits on the truck, along its z axis (negative: behind).
    static float TruckHitchZ(const std::string& key);
    // The length along z that the trailer set of `key` takes behind its coupling point.
    static float TrailerLength(const std::string& key);
};
