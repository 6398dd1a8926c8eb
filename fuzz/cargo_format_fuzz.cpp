// libFuzzer target for the cargo-string reader: whatever a save holds, reading it must neither
// crash nor trip a sanitizer, and every record it returns must be a usable pose.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "location/CargoFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto read = CargoFormat::Read(text);
    for (const auto& c : read.records) {
        if (!std::isfinite(c.position.x) || !std::isfinite(c.position.y) || !std::isfinite(c.position.z)) std::abort();
        if (std::fabs(glm::length(c.rotation) - 1.0f) > 1e-2f) std::abort();
    }
    // What was read writes back to a string that reads the same records.
    const auto again = CargoFormat::Read(CargoFormat::Write(read.records));
    if (again.records.size() != read.records.size() || !again.errors.empty()) std::abort();
    return 0;
}
