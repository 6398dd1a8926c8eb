#pragma once
#include <string>
#include <string_view>

#include "economy/GameDataAssets.h"

// Reads the catalog's JSON text into authored arrays, checking the shape of every entry: each
// field has its type, every enumeration name is known, required fields are present and no field
// is unknown (a misspelt optional field would otherwise fall back to its default unseen).
// Errors read `<entry>: field "<field>": <problem>`, e.g.
//   vehicles[1] "tethys": field "purchasePrice.amount": missing
class CatalogReader {
public:
    static bool Parse(std::string_view text, GameDataAssets* out, std::string* error);
};
