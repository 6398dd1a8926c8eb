#pragma once
#include <limits>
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
    size_t unread = 0;                // pieces past the limit, counted but not parsed
};

// Splits at ";" and parses every piece before the last ";" (whatever follows it is ignored).
// Members are taken by name in any order; a missing member keeps its zero default, and a missing
// or all-zero rotation is no rotation (the identity). A record that is not a JSON object, has a
// name that is not a resource type, a member of the wrong type or a number that does not fit a
// float is skipped and reported in `errors`; the other records still load.
// At most `maxRecords` records are returned and at most `maxRecords` errors: the pieces after
// either limit are only counted in `unread`, so a damaged value costs time in its length and
// memory in the limit, never more.
ReadResult Read(std::string_view value, size_t maxRecords = std::numeric_limits<size_t>::max());

}  // namespace CargoFormat
