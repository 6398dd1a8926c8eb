// libFuzzer target for the catalog reader: whatever the data file holds, reading and checking it
// must neither crash nor trip a sanitizer, and a refusal always says why.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "economy/CatalogReader.h"
#include "economy/CatalogRules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    GameDataAssets assets;
    std::string error;
    if (!CatalogReader::Parse(text, &assets, &error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (!CatalogRules::CheckStructure(assets, &error) && error.empty()) std::abort();
    error.clear();
    if (!CatalogRules::CheckContent(assets, &error) && error.empty()) std::abort();
    for (const auto& v : assets.vehicles)
        if (v.entry.GetListOfAvailableTrailers().empty()) std::abort();
    return 0;
}
