#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Math.h"

// One cargo unit as the save stores it: its object name (a resource type name) and its pose
// relative to the trailer's cargo bed.
struct Cargo {
    std::string name;
    Vector3 position{0.0f};
    Quaternion rotation = math::Identity();

    Cargo() = default;
    Cargo(std::string n, const Vector3& p, const Quaternion& r) : name(std::move(n)), position(p), rotation(r) {}
};

// The per-trailer cargo string: each record one compact JSON object followed by ";", e.g.
//   {"name":"Logs","position":{"x":-0.78,"y":1.665,"z":-0.1},"rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0}};
// Floats are written with the shortest digits that read back the same 32-bit value.
namespace CargoFormat {

std::string WriteRecord(const Cargo& cargo);
std::string Write(const std::vector<Cargo>& cargo);

struct ReadResult {
    std::vector<Cargo> records;
    std::vector<std::string> errors;  // one line per record that was skipped
};

// Splits at ";" and parses every piece before the last ";" (whatever follows it is ignored).
// A record that is not a JSON object, lacks a member, has a name that is not a resource type,
// a number that does not fit a float, or a rotation that is not a rotation, is skipped and
// reported in `errors`; the other records still load.
ReadResult Read(std::string_view value);

}  // namespace CargoFormat
