/*
 * Checks that the catalog loader accepts the shipped file and refuses damaged ones with a message
 * that leads to the fault. Most tests take the shipped catalog, change it as JSON or as raw text,
 * write it to a temporary directory and pass that directory to GameData::Load. They then look into
 * the error text and the static GameData tables, which are all-or-nothing: a refused first load
 * leaves them empty, and a successful one blocks any further load until ResetForTests.
 */
#include <fstream>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "economy/GameData.h"
#include "support/TestRuntime.h"

using nlohmann::json;

namespace {

// Parses the file anew on each call, so a case can damage its copy without touching the next one.
// If the file cannot be opened, parse throws on the empty input and the test fails there, before
// any check could pass for the wrong reason.
json ShippedCatalog() {
    std::ifstream in(std::string(HAULROAD_SOURCE_DATA_DIR) + "/catalog.json");
    return json::parse(in);
}

// The stream is a temporary that dies at the end of the statement, which flushes and closes the
// file. Load can therefore read the whole text straight after this call.
void WriteCatalog(const TempDir& dir, const std::string& text) {
    std::ofstream(dir.file("catalog.json")) << text;
}

// The tables are static and outlive a test. Without the reset before and after, a successful load
// in one test would make the next one fail with the refusal of a second load.
class CatalogLoadTest : public ::testing::Test {
protected:
    void SetUp() override { GameData::ResetForTests(); }
    void TearDown() override { GameData::ResetForTests(); }
};

// One way to damage the catalog. The edits address entries by index, so they depend on the order
// of the shipped file: reordering its vehicles, for example, means adjusting the indices and the
// keys expected here.
struct BrokenCase {
    const char* what;
    std::function<void(json&)> breakIt;
    std::vector<std::string> expected;  // fragments the message must hold, besides the file's path
};

}  // namespace

TEST_F(CatalogLoadTest, EveryBrokenFileStopsTheLoadNamingFileEntryAndField) {
    // An entry is named by table, index and key, as in vehicles[0] "mimas", and a nested field by
    // its path inside the entry, as in crafts[0].import[1].amount. Where the key is missing or
    // malformed just the index is expected, and where a whole table lacks something the table name
    // stands alone. Limits are tested with values just outside them where the bound is the point:
    // 10001 against at most 10000, or 0 against at least 1.
    const std::vector<BrokenCase> cases = {
        {"unknown resource name",
         [](json& c) { c["sources"][0]["producedResource"] = "Wood"; },
         {"sources[0] \"forest\"", "field \"producedResource\"", "unknown ResourceType \"Wood\""}},
        {"names are case-sensitive",
         [](json& c) { c["sources"][0]["producedResource"] = "logs"; },
         {"sources[0] \"forest\"", "field \"producedResource\"", "unknown ResourceType \"logs\""}},
        {"unknown trailer format",
         [](json& c) { c["vehicles"][0]["trailers"][0] = "Hitch"; },
         {"vehicles[0] \"mimas\"", "field \"trailers[0]\"", "unknown TrailerFormat \"Hitch\""}},
        {"unknown currency",
         [](json& c) { c["trailers"][1]["price"]["currency"] = "Gold"; },
         {"trailers[1] \"trailer_timber_hitch_single\"", "field \"price.currency\"", "unknown Currency"}},
        {"missing nested field",
         [](json& c) { c["vehicles"][1]["purchasePrice"].erase("amount"); },
         {"vehicles[1] \"tethys\"", "field \"purchasePrice.amount\"", "missing"}},
        {"missing required field",
         [](json& c) { c["sources"][1].erase("defaultCapacity"); },
         {"sources[1] \"coal_mine\"", "field \"defaultCapacity\"", "missing"}},
        {"missing key",
         [](json& c) { c["factories"][1].erase("key"); },
         {"factories[1]", "field \"key\"", "missing"}},
        {"missing table", [](json& c) { c.erase("trailers"); }, {"catalog", "field \"trailers\"", "missing"}},
        {"mistyped field",
         [](json& c) { c["sources"][0]["defaultCapacity"] = "20"; },
         {"sources[0] \"forest\"", "field \"defaultCapacity\"", "expected an integer"}},
        {"negative price",
         [](json& c) { c["resources"][2]["sellPrice"]["amount"] = -5; },
         {"resources[2] \"Logs\"", "field \"sellPrice.amount\"", "at least 0"}},
        {"integer beyond 32 bits",
         [](json& c) { c["vehicles"][0]["purchasePrice"]["amount"] = 3000000000u; },
         {"vehicles[0] \"mimas\"", "field \"purchasePrice.amount\"", "too large"}},
        {"misspelt optional field",
         [](json& c) { c["vehicles"][0]["maxEngine"] = 500; },
         {"vehicles[0] \"mimas\"", "field \"maxEngine\"", "unknown field"}},
        {"range upside down",
         [](json& c) { c["vehicles"][2]["maxHandling"] = 10; },
         {"vehicles[2] \"rhea\"", "field \"maxHandling\"", "below its minimum"}},
        {"key with capitals",
         [](json& c) { c["trailers"][0]["key"] = "None"; },
         {"trailers[0]", "field \"key\"", "lower-case"}},
        {"duplicate source key",
         [](json& c) { c["sources"][2]["key"] = "forest"; },
         {"sources[2] \"forest\"", "field \"key\"", "duplicate key (first at sources[0])"}},
        {"factory reusing a source key",
         [](json& c) { c["factories"][1]["key"] = "coal_mine"; },
         {"factories[1] \"coal_mine\"", "field \"key\"", "duplicate key (first at sources[1])"}},
        {"duplicate trailer key",
         [](json& c) { c["trailers"][2]["key"] = "trailer_timber_hitch_single"; },
         {"trailers[2] \"trailer_timber_hitch_single\"", "field \"key\"",
          "duplicate key (first at trailers[1])"}},
        {"duplicate resource type",
         [](json& c) { c["resources"][4]["resourceType"] = "Logs"; },
         {"resources[4] \"Logs\"", "field \"resourceType\"",
          "duplicate resource type (first at resources[2])"}},
        {"recipe without inputs",
         [](json& c) { c["factories"][0]["crafts"][0]["import"] = json::array(); },
         {"factories[0] \"sawmill\"", "field \"crafts[0].import\"", "empty"}},
        {"two recipes of one product",
         [](json& c) {
             // The additional braces around the input make "import" an array holding one object,
             // while "export" is a single object. The export gives no amount, yet the expected
             // complaint is about its type: the new recipe lands at crafts[1] and repeats the
             // Planks of crafts[0].
             c["factories"][0]["crafts"].push_back(
                 {{"import", {{{"type", "Coal"}, {"amount", 1}}}}, {"export", {{"type", "Planks"}}}});
         },
         {"factories[0] \"sawmill\"", "field \"crafts[1].export.type\"",
          "Planks is already exported by crafts[0]"}},
        {"building requirement listed twice",
         [](json& c) {
             // The added item is expected at index 1, so this case relies on the shipped sawmill
             // having one requirement, and on that being Logs. The amount of 1 is in range, which
             // leaves the repeated type as the fault.
             c["factories"][0]["buildingResources"].push_back({{"type", "Logs"}, {"amount", 1}});
         },
         {"factories[0] \"sawmill\"", "field \"buildingResources[1].type\"", "Logs is already required"}},
        {"resource type without entry",
         [](json& c) {
             // A reference, so that the erase below reaches the catalog itself and not a copy of
             // the table.
             auto& r = c["resources"];
             // Erasing moves the next entry into slot i, and the loop then steps over it. Nothing
             // is missed, because a resource type occurs once in the shipped table. The size is
             // read again on each turn, so the index stays in range after the erase.
             for (size_t i = 0; i < r.size(); ++i)
                 if (r[i]["resourceType"] == "Iron") r.erase(i);
         },
         {"resources", "field \"resourceType\"", "no entry for Iron"}},
        {"no default truck",
         [](json& c) { c["vehicles"][0]["key"] = "phoebe"; },
         {"vehicles", "field \"key\"", "no entry \"mimas\""}},
        {"no tutorial factory",
         [](json& c) { c["factories"][0]["key"] = "mill"; },
         {"factories", "field \"key\"", "no entry \"sawmill\""}},
        {"offered trailer without entry",
         [](json& c) {
             // The remaining trailers are still a valid table on their own; the gap shows only
             // when the vehicles' offers are checked against it. The message therefore names
             // vehicles[1], which offers the trailer, and not the trailers table.
             auto& t = c["trailers"];
             for (size_t i = 0; i < t.size(); ++i)
                 if (t[i]["key"] == "trailer_dump_hitch_double") t.erase(i);
         },
         {"vehicles[1] \"tethys\"", "field \"trailers\"", "offers \"trailer_dump_hitch_double\""}},
        {"building named after a place",
         [](json& c) { c["sources"][2]["key"] = "market"; },
         {"sources[2] \"market\"", "field \"key\"", "names a place"}},
        // Every number has a range: a slip of the keyboard must not become a payout, a runaway
        // truck or a trip that never ends.
        {"upgrade price multiplier beyond reason",
         [](json& c) { c["vehicles"][0]["upgradePriceMultiplier"] = 1e30; },
         {"vehicles[0] \"mimas\"", "field \"upgradePriceMultiplier\"", "at most 100, found 1e+30"}},
        {"negative trailer price multiplier",
         [](json& c) { c["vehicles"][1]["trailerPriceMultiplier"] = -1; },
         {"vehicles[1] \"tethys\"", "field \"trailerPriceMultiplier\"", "at least 0 and at most 100"}},
        {"engine power beyond reason",
         [](json& c) { c["vehicles"][0]["maxEnginePower"] = 1e38; },
         {"vehicles[0] \"mimas\"", "field \"maxEnginePower\"", "at most 3000"}},
        {"no engine power",
         [](json& c) { c["vehicles"][3]["minEnginePower"] = 0; },
         {"vehicles[3] \"titan\"", "field \"minEnginePower\"", "at least 10"}},
        {"steering beyond reason",
         [](json& c) { c["vehicles"][2]["maxHandling"] = 100000; },
         {"vehicles[2] \"rhea\"", "field \"maxHandling\"", "at most 720"}},
        {"negative brakes",
         [](json& c) { c["vehicles"][0]["minBrakeForce"] = -5000; },
         {"vehicles[0] \"mimas\"", "field \"minBrakeForce\"", "at least 1000"}},
        {"brakes beyond reason",
         [](json& c) { c["vehicles"][0]["maxBrakeForce"] = 3e9; },
         {"vehicles[0] \"mimas\"", "field \"maxBrakeForce\"", "at most 500000"}},
        {"truck price beyond reason",
         [](json& c) { c["vehicles"][1]["purchasePrice"]["amount"] = 2000000000; },
         {"vehicles[1] \"tethys\"", "field \"purchasePrice.amount\"", "at most 10000000"}},
        {"trailer price beyond reason",
         [](json& c) { c["trailers"][1]["price"]["amount"] = 10000001; },
         {"trailers[1] \"trailer_timber_hitch_single\"", "field \"price.amount\"", "at most 10000000"}},
        {"resource price beyond reason",
         [](json& c) { c["resources"][0]["sellPrice"]["amount"] = 100001; },
         {"resources[0] \"Coal\"", "field \"sellPrice.amount\"", "at most 100000"}},
        {"source capacity beyond reason",
         [](json& c) { c["sources"][0]["defaultCapacity"] = 10001; },
         {"sources[0] \"forest\"", "field \"defaultCapacity\"", "at most 10000"}},
        {"source without capacity",
         [](json& c) { c["sources"][0]["defaultCapacity"] = 0; },
         {"sources[0] \"forest\"", "field \"defaultCapacity\"", "at least 1"}},
        {"building requirement of nothing",
         [](json& c) { c["factories"][0]["buildingResources"][0]["amount"] = 0; },
         {"factories[0] \"sawmill\"", "field \"buildingResources[0].amount\"", "at least 1"}},
        {"building requirement beyond reason",
         [](json& c) { c["factories"][1]["buildingResources"][1]["amount"] = 10001; },
         {"factories[1] \"ironworks\"", "field \"buildingResources[1].amount\"", "at most 10000"}},
        {"recipe input of nothing",
         [](json& c) { c["factories"][0]["crafts"][0]["import"][0]["amount"] = 0; },
         {"factories[0] \"sawmill\"", "field \"crafts[0].import[0].amount\"", "at least 1"}},
        {"recipe input beyond reason",
         [](json& c) { c["factories"][1]["crafts"][0]["import"][1]["amount"] = 1001; },
         {"factories[1] \"ironworks\"", "field \"crafts[0].import[1].amount\"", "at most 1000"}},
        {"recipe product of nothing",
         [](json& c) { c["factories"][0]["crafts"][0]["export"]["amount"] = 0; },
         {"factories[0] \"sawmill\"", "field \"crafts[0].export.amount\"", "at least 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new directory for each case, so no file from an earlier case can be loaded by mistake.
        TempDir dir;
        json catalog = ShippedCatalog();
        c.breakIt(catalog);
        WriteCatalog(dir, catalog.dump(2));
        std::string error;
        EXPECT_FALSE(GameData::Load(dir.path().string(), &error));
        // The path and the fragments are searched for separately, so their order and the words
        // between them are left open here. The test of fields given twice pins the joined form.
        EXPECT_NE(error.find(dir.file("catalog.json")), std::string::npos) << error;
        for (const auto& fragment : c.expected) EXPECT_NE(error.find(fragment), std::string::npos) << error;
        // A refused catalog leaves nothing behind.
        EXPECT_FALSE(GameData::IsFilled());
        // The flag alone would not show a partial fill. A fault in a late table or in a check
        // across tables must not leave the earlier, correct tables behind.
        EXPECT_TRUE(GameData::sources.empty());
        EXPECT_TRUE(GameData::vehicles.empty());
        EXPECT_TRUE(GameData::resources.empty());
    }
}

// A field given twice in one object is refused wherever it stands; the plain parser would keep
// the last value without a word.
TEST_F(CatalogLoadTest, AFieldGivenTwiceStopsTheLoadNamingWhere) {
    std::ifstream in(std::string(HAULROAD_SOURCE_DATA_DIR) + "/catalog.json");
    // Kept as raw text, because a parsed json object holds one value per name and could not
    // express a field given twice. The parentheses around the first iterator stop the line from
    // being read as a function declaration.
    const std::string shipped((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The first occurrence of find is swapped for replace, and expected is the message that
    // follows the file's path.
    struct Case {
        const char* what;
        std::string find, replace;
        std::string expected;
    };
    // The place is the path of the object that holds the repeated field, followed by the field's
    // name. For a repeated table that object is the root, called "catalog". The second copy
    // sometimes has another value and sometimes another content, as with the empty "sources" put
    // before the real one.
    const Case cases[] = {
        {"nested price", "\"amount\": 400", "\"amount\": 400, \"amount\": 5",
         "vehicles[0].purchasePrice: field \"amount\": given twice"},
        {"entry field", "\"key\": \"tethys\"", "\"key\": \"tethys\", \"key\": \"rhea\"",
         "vehicles[1]: field \"key\": given twice"},
        {"deep in a recipe", "\"type\": \"Ore\"", "\"type\": \"Ore\", \"type\": \"Coal\"",
         "factories[1].crafts[0].import[0]: field \"type\": given twice"},
        {"a whole table", "\"sources\": [", "\"sources\": [], \"sources\": [",
         "catalog: field \"sources\": given twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = shipped;
        const size_t at = text.find(c.find);
        // If the shipped text no longer holds the fragment, the test stops here with its name;
        // string::replace would otherwise throw for a position of npos.
        ASSERT_NE(at, std::string::npos) << c.find;
        text.replace(at, c.find.size(), c.replace);
        TempDir dir;
        WriteCatalog(dir, text);
        std::string error;
        EXPECT_FALSE(GameData::Load(dir.path().string(), &error));
        // Searched for as one string, so the path, the place and the field must follow each other
        // directly.
        EXPECT_NE(error.find(dir.file("catalog.json") + ": " + c.expected), std::string::npos) << error;
        EXPECT_FALSE(GameData::IsFilled());
    }
}

// The shipped catalog sits inside every range, and so do the design defaults.
TEST_F(CatalogLoadTest, TheShippedCatalogLoadsWithinItsRanges) {
    // The damaged cases prove something only while the undamaged catalog loads, so a failure here
    // should be looked at first. The loader's message is printed and names the entry to correct.
    std::string error;
    ASSERT_TRUE(GameData::Load(HAULROAD_SOURCE_DATA_DIR, &error)) << error;
}

TEST_F(CatalogLoadTest, MalformedJsonNamesTheFileAndTheLine) {
    TempDir dir;
    WriteCatalog(dir, "{\n  \"sources\": [\n    {\"key\": \"forest\",, }\n  ]\n}\n");
    std::string error;
    EXPECT_FALSE(GameData::Load(dir.path().string(), &error));
    EXPECT_NE(error.find(dir.file("catalog.json")), std::string::npos) << error;
    EXPECT_NE(error.find("malformed JSON at line 3"), std::string::npos) << error;
}

TEST_F(CatalogLoadTest, MissingFileNamesThePath) {
    // The directory exists but stays empty, so opening catalog.json in it is what fails.
    TempDir dir;
    std::string error;
    EXPECT_FALSE(GameData::Load(dir.path().string(), &error));
    EXPECT_NE(error.find(dir.file("catalog.json") + ": cannot be opened"), std::string::npos) << error;
}

TEST_F(CatalogLoadTest, SecondLoadInOneRunIsRefusedAndKeepsTheFirst) {
    std::string error;
    ASSERT_TRUE(GameData::Load(HAULROAD_SOURCE_DATA_DIR, &error)) << error;
    const size_t vehicles = GameData::vehicles.size();
    // No reset in between. Unlike a failed first load, this refusal must leave the tables as they
    // are, and the equal vehicle count shows that nothing was appended or cleared.
    EXPECT_FALSE(GameData::Load(HAULROAD_SOURCE_DATA_DIR, &error));
    EXPECT_NE(error.find("already"), std::string::npos) << error;
    EXPECT_EQ(GameData::vehicles.size(), vehicles);
}

TEST_F(CatalogLoadTest, CommentsAndOptionalFieldsFallBackToTheDesignDefaults) {
    TempDir dir;
    json catalog = ShippedCatalog();
    // A vehicle with nothing but a key and a price amount; the remaining fields must come from the
    // defaults checked below. "_comment" has to be accepted even though other unknown fields, such
    // as the misspelt "maxEngine" above, stop the load.
    catalog["vehicles"].push_back(
        {{"_comment", "defaults only"}, {"key", "phoebe"}, {"purchasePrice", {{"amount", 10}}}});
    WriteCatalog(dir, catalog.dump());
    std::string error;
    ASSERT_TRUE(GameData::Load(dir.path().string(), &error)) << error;
    const VehicleGameData& v = GameData::vehicles["phoebe"];
    EXPECT_EQ(v.trailers, TrailerFormat::None);
    EXPECT_EQ(v.purchasePrice.currency, Currency::Coins);
    EXPECT_EQ(v.purchasePrice.amount, 10);
    EXPECT_FLOAT_EQ(v.upgradePriceMultiplier, 1.0f);
    EXPECT_FLOAT_EQ(v.trailerPriceMultiplier, 1.0f);
    EXPECT_FLOAT_EQ(v.minEnginePower, 100.0f);
    EXPECT_FLOAT_EQ(v.maxEnginePower, 600.0f);
    EXPECT_FLOAT_EQ(v.minHandling, 90.0f);
    EXPECT_FLOAT_EQ(v.maxHandling, 180.0f);
    EXPECT_FLOAT_EQ(v.minBrakeForce, 5000.0f);
    EXPECT_FLOAT_EQ(v.maxBrakeForce, 55000.0f);
    // Without any trailer format the list is still not empty: it holds the entry "none".
    EXPECT_EQ(v.GetListOfAvailableTrailers(), std::vector<std::string>{"none"});
}
