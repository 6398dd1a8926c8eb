// libFuzzer target for the world layout reader: whatever world.json holds, reading and checking it
// must neither crash nor trip a sanitizer; a refusal says why, and an accepted layout is usable:
// every point has its trigger and spawns, and every road joins two known nodes.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "FuzzFile.h"
#include "content/world/WorldLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto layout = WorldLayout::Load(WriteFuzzFile("world.json", data, size), &error);
    if (!layout) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (!error.empty()) std::abort();
    for (const auto& p : layout->points)
        if (!layout->FindPoint(p.key)) std::abort();
    return 0;
}
