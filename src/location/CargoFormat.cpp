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

bool ReadFloat(const nlohmann::json& obj, const char* member, float* out) {
    auto it = obj.find(member);
    if (it == obj.end() || !it->is_number()) return false;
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

ReadResult Read(std::string_view value) {
    ReadResult result;
    size_t start = 0;
    int index = 0;
    while (true) {
        const size_t semi = value.find(';', start);
        if (semi == std::string_view::npos) break;  // the piece after the last ";" is ignored
        const std::string_view piece = value.substr(start, semi - start);
        start = semi + 1;
        const std::string where = "record " + std::to_string(index++) + ": ";
        const auto doc = nlohmann::json::parse(piece.begin(), piece.end(), nullptr, /*allow_exceptions=*/false);
        if (!doc.is_object()) {
            result.errors.push_back(where + "not a JSON object");
            continue;
        }
        auto name = doc.find("name");
        if (name == doc.end() || !name->is_string()) {
            result.errors.push_back(where + "no \"name\" string");
            continue;
        }
        const std::string n = name->get<std::string>();
        if (!ParseEnum<ResourceType>(n, /*ignoreCase=*/false)) {
            result.errors.push_back(where + "\"" + n + "\" is not a resource type");
            continue;
        }
        auto pos = doc.find("position");
        auto rot = doc.find("rotation");
        Cargo c;
        c.name = n;
        if (pos == doc.end() || !pos->is_object() || !ReadFloat(*pos, "x", &c.position.x) ||
            !ReadFloat(*pos, "y", &c.position.y) || !ReadFloat(*pos, "z", &c.position.z)) {
            result.errors.push_back(where + "\"position\" needs numbers x, y and z");
            continue;
        }
        float x, y, z, w;
        if (rot == doc.end() || !rot->is_object() || !ReadFloat(*rot, "x", &x) || !ReadFloat(*rot, "y", &y) ||
            !ReadFloat(*rot, "z", &z) || !ReadFloat(*rot, "w", &w)) {
            result.errors.push_back(where + "\"rotation\" needs numbers x, y, z and w");
            continue;
        }
        const float len = std::sqrt(x * x + y * y + z * z + w * w);
        if (!(len > 1e-6f) || !std::isfinite(len)) {
            result.errors.push_back(where + "\"rotation\" is not a rotation");
            continue;
        }
        // Stored rotations are unit quaternions up to float rounding; only a clearly denormalised
        // one is rescaled, so a pose reads back exactly as it was written.
        const float scale = std::fabs(len - 1.0f) > 1e-3f ? 1.0f / len : 1.0f;
        c.rotation = Quaternion(w * scale, x * scale, y * scale, z * scale);
        result.records.push_back(std::move(c));
    }
    return result;
}

}  // namespace CargoFormat
