#pragma once
#include <string>
#include <string_view>

#include "economy/GameDataAssets.h"

// The catalog file: one object with five arrays, in the order the game uses them.
//   "sources":   {"key", "producedResource": ResourceType, "defaultCapacity": int}
//   "factories": {"key", "buildingResources": [{"type", "amount"}], "crafts": [{"import": [{"type",
//                "amount"}], "export": {"type", "amount"?}}]}   (both lists optional)
//   "resources": {"resourceType", "sprite"?, "purchasePrice": Price, "sellPrice": Price}
//   "vehicles":  {"key", "trailers"?: [TrailerFormat], "purchasePrice": Price, and optionally
//                "upgradePriceMultiplier", "trailerPriceMultiplier", "minEnginePower",
//                "maxEnginePower", "minHandling", "maxHandling", "minBrakeForce", "maxBrakeForce"}
//   "trailers":  {"key", "sprite"?, "type"?: TrailerType, "format"?: TrailerFormat, "price": Price}
// A Price is {"currency"?: Currency (default "Coins"), "amount": int}. Keys are lower-case
// letters, digits and underscores; enumeration names are the members' exact names. Any object
// may carry a "_comment" for its authors. Every number has a range (docs/DESIGN.md, "Data
// ranges"), and a field given twice in one object is an error (JsonFile).
//
// Reads the catalog's JSON text into authored arrays, checking the shape of every entry: each
// field has its type, every enumeration name is known, required fields are present and no field
// is unknown (a misspelt optional field would otherwise fall back to its default unseen).
// Errors read `<entry>: field "<field>": <problem>`, e.g.
//   vehicles[1] "tethys": field "purchasePrice.amount": missing
class CatalogReader {
public:
    static bool Parse(std::string_view text, GameDataAssets* out, std::string* error);
};
