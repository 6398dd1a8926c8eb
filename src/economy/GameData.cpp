/*
 * Loads the catalog in stages, from file to text to authored arrays to lookup tables, and each
 * stage runs only if the one before succeeded. The tables and the filled flag are static, so they
 * are shared by the whole program and change only in the fill and the reset.
 */
#include "economy/GameData.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "economy/CatalogReader.h"
#include "economy/CatalogRules.h"

bool GameData::Load(const std::string& dataDir, std::string* error) {
    const std::string path = (std::filesystem::path(dataDir) / kFileName).string();
    // Puts the file path before every message, so the stages below need to name only the entry and
    // field.
    auto fail = [&](const std::string& message) {
        if (error) *error = path + ": " + message;
        return false;
    };
    if (filled_) return fail("catalog: the catalog is already loaded in this run");

    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot be opened");
    std::ostringstream text;
    // An empty file is not refused at this point; its empty text goes on to the parser.
    text << in.rdbuf();
    if (in.bad()) return fail("cannot be read");

    // Parsing and checking work on this local copy, so a failure up to here leaves the tables
    // untouched.
    GameDataAssets assets;
    std::string message;
    if (!CatalogReader::Parse(text.str(), &assets, &message)) return fail(message);
    if (!CatalogRules::CheckStructure(assets, &message)) return fail(message);
    if (!CatalogRules::CheckContent(assets, &message)) return fail(message);
    if (!Fill(assets, &message)) return fail(message);
    return true;
}

// Repeats the structural check for callers that do not come through Load; the content rules are
// not applied, which lets a small catalog in.
bool GameData::Fill(const GameDataAssets& assets, std::string* error) {
    if (filled_) {
        if (error) *error = "catalog: the catalog is already filled in this run";
        return false;
    }
    // Checked before anything is filed, so a refused catalog leaves the tables empty.
    if (!CatalogRules::CheckStructure(assets, error)) return false;
    // Add returns false for a key already present, and that result can be ignored because the
    // check above has ruled duplicates out.
    for (const auto& a : assets.sources) sources_.Add(a.key, a.entry);
    for (const auto& a : assets.factories) factories_.Add(a.key, a.entry);
    for (const auto& r : assets.resources) resources_.Add(r.resourceType, r);
    for (const auto& a : assets.vehicles) vehicles_.Add(a.key, a.entry);
    for (const auto& a : assets.trailers) trailers_.Add(a.key, a.entry);
    filled_ = true;
    return true;
}

// References to entries taken before this call dangle afterwards. Clearing the flag is what lets a
// later Fill or Load succeed.
void GameData::ResetForTests() {
    sources_.Clear();
    factories_.Clear();
    resources_.Clear();
    vehicles_.Clear();
    trailers_.Clear();
    filled_ = false;
}
