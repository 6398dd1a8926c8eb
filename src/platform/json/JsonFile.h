#pragma once
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// Strict reading of the game's JSON data files (catalog, world, and any file added beside them).
// On top of the parser's own checks, a field name given twice in one object is an error: the
// plain parser keeps the last value without a word, so `"amount": 400, "amount": 5` would load
// as 5 unseen. Errors name the place an author looks for:
//   malformed JSON at line 3, column 25: syntax error while parsing object key - ...
//   resources[2].sellPrice: field "amount": given twice in one object
//   catalog: field "sources": given twice in one object          (at the top, `root` is named)
// Main thread or any thread: no shared state.
class JsonFile {
public:
    // Parses `text` into `out`. `root` names the top-level value in messages ("catalog").
    // On failure returns false, leaves `out` alone and sets `error` (without a file name).
    static bool Parse(std::string_view text, std::string_view root, nlohmann::json* out, std::string* error);

    // Reads the file at `path` and parses it as Parse does; every error begins with "<path>: ".
    static bool Read(const std::string& path, std::string_view root, nlohmann::json* out, std::string* error);
};
