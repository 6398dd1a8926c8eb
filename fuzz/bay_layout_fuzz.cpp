// libFuzzer target for the bay layout reader, checked against the world layout of the source tree:
// whatever bays.json holds, reading it must neither crash nor trip a sanitizer, a refusal says
// why, and an accepted layout has one bay for every point of the world but the garage.
#include <cstdint>
#include <cstdlib>

#include "FuzzFile.h"
#include "content/world/BayLayout.h"
#include "content/world/WorldLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const WorldLayout world = [] {
        std::string error;
        auto w = WorldLayout::Load(HAULROAD_SOURCE_DATA_DIR "/world.json", &error);
        if (!w) std::abort();
        return *w;
    }();
    std::string error;
    const auto bays = BayLayout::Load(WriteFuzzFile("bays.json", data, size), world, &error);
    if (!bays) {
        if (error.empty()) std::abort();
        return 0;
    }
    for (const auto& p : world.points)
        if (p.key != "garage" && !bays->Find(p.key)) std::abort();
    return 0;
}
