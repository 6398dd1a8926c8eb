#include "location/CargoFormat.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "core/GameTypes.h"

namespace CargoFormat {

namespace {

void AppendFloat(std::string& out, float v) {
    if (!std::isfinite(v)) v = 0.0f;  // JSON has no NaN or infinity; a broken pose reads as the origin
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof(buf), v);
    std::string_view digits(buf, static_cast<size_t>(end - buf));
    out += digits;
    // "1" reads back the same, but "1.0" is the form the shipped strings use.
    if (digits.find_first_of(".e") == std::string_view::npos) out += ".0";
}

void AppendString(std::string& out, std::string_view s) { out += nlohmann::json(s).dump(); }

// A member that is absent keeps `*out` (its zero default); one that is present must be a number
// that fits a float.
bool ReadFloat(const nlohmann::json& obj, const char* member, float* out) {
    auto it = obj.find(member);
    if (it == obj.end()) return true;
    if (!it->is_number()) return false;
    const double d = it->get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    *out = static_cast<float>(d);
    return true;
}

}  // namespace

std::string WriteRecord(const Cargo& c) {
    std::string out;
    out.reserve(128);
    out += "{\"name\":";
    AppendString(out, c.name);
    out += ",\"position\":{\"x\":";
    AppendFloat(out, c.position.x);
    out += ",\"y\":";
    AppendFloat(out, c.position.y);
    out += ",\"z\":";
    AppendFloat(out, c.position.z);
    out += "},\"rotation\":{\"x\":";
    AppendFloat(out, c.rotation.x);
    out += ",\"y\":";
    AppendFloat(out, c.rotation.y);
    out += ",\"z\":";
    AppendFloat(out, c.rotation.z);
    out += ",\"w\":";
    AppendFloat(out, c.rotation.w);
    out += "}}";
    return out;
}

std::string Write(const std::vector<Cargo>& cargo) {
    std::string out;
    for (const auto& c : cargo) {
        out += WriteRecord(c);
        out += ';';
    }
    return out;
}

ReadResult Read(std::string_view value, size_t maxRecords) {
    ReadResult result;
    size_t start = 0;
    int index = 0;
    while (true) {
        const size_t semi = value.find(';', start);
        if (semi == std::string_view::npos) break;  // the piece after the last ";" is ignored
        // Skipped records count too, so a long run of garbage logs a bounded number of lines.
        if (result.records.size() >= maxRecords || result.errors.size() >= maxRecords) {
            ++result.unread;
            start = semi + 1;
            continue;
        }
        const std::string_view piece = value.substr(start, semi - start);
        start = semi + 1;
        const std::string where = "record " + std::to_string(index++) + ": ";
        const auto doc = nlohmann::json::parse(piece.begin(), piece.end(), nullptr, /*allow_exceptions=*/false);
        if (!doc.is_object()) {
            result.errors.push_back(where + "not a JSON object");
            continue;
        }
        // A missing name is the empty name, which is no resource type.
        std::string n;
        if (auto name = doc.find("name"); name != doc.end()) {
            if (!name->is_string()) {
                result.errors.push_back(where + "\"name\" is not a string");
                continue;
            }
            n = name->get<std::string>();
        }
        if (!ParseEnum<ResourceType>(n, /*ignoreCase=*/false)) {
            result.errors.push_back(where + "\"" + n + "\" is not a resource type");
            continue;
        }
        Cargo c;
        c.name = n;
        auto pos = doc.find("position");
        if (pos != doc.end() && (!pos->is_object() || !ReadFloat(*pos, "x", &c.position.x) ||
                                 !ReadFloat(*pos, "y", &c.position.y) || !ReadFloat(*pos, "z", &c.position.z))) {
            result.errors.push_back(where + "\"position\" needs numbers x, y and z");
            continue;
        }
        float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
        auto rot = doc.find("rotation");
        if (rot != doc.end() && (!rot->is_object() || !ReadFloat(*rot, "x", &x) || !ReadFloat(*rot, "y", &y) ||
                                 !ReadFloat(*rot, "z", &z) || !ReadFloat(*rot, "w", &w))) {
            result.errors.push_back(where + "\"rotation\" needs numbers x, y, z and w");
            continue;
        }
        // In double: the squares of large float members would overflow a float.
        const double len = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
        if (len <= 1e-6) {
            // The zero quaternion (all members missing or zero) rotates nothing.
            c.rotation = math::Identity();
        } else {
            // Stored rotations are unit quaternions up to float rounding; only a clearly
            // denormalised one is rescaled, so a pose reads back exactly as it was written.
            const float scale = std::fabs(len - 1.0) > 1e-3 ? static_cast<float>(1.0 / len) : 1.0f;
            c.rotation = Quaternion(w * scale, x * scale, y * scale, z * scale);
        }
        result.records.push_back(std::move(c));
    }
    return result;
}

}  // namespace CargoFormat
