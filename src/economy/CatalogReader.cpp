/*
 * Turns the catalog's JSON text into typed game data and refuses it at the first fault, with a
 * message that names the entry and field. Parse() drives the work: it checks the top level, then
 * hands each section to a reader for its kind of entry, which builds on the small helpers for
 * fields, numbers, enums and prices. A fault travels as an exception from any depth up to Parse(),
 * so the readers return plain values. The result is assembled aside and handed over only when the
 * whole text has passed.
 */
#include "economy/CatalogReader.h"

#include "economy/CatalogRules.h"
#include "platform/json/JsonFile.h"

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <limits>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

// Thrown by Fail() and caught in Parse(), which turns it into the error text; it does not leave
// this file.
struct CatalogFault {
    std::string message;
};

// Builds messages such as `catalog: field "foo": unknown field`. An empty `field` drops the middle
// part, for faults that concern the entry as a whole. It never returns, so callers go on as if the
// check had passed.
[[noreturn]] void Fail(const std::string& entry, const std::string& field, const std::string& problem) {
    std::string message = entry;
    if (!field.empty()) message += ": field \"" + field + "\"";
    throw CatalogFault{message + ": " + problem};
}

// The JSON library calls integers and fractions alike "number", so 1.5 in an integer field gives
// "expected an integer, found number".
std::string TypeName(const json& v) {
    return v.type_name();
}

// Every object may carry a "_comment" for its authors; any other unlisted field is an error.
void CheckFields(const std::string& entry, const std::string& prefix, const json& object,
                 std::initializer_list<const char*> allowed) {
    // `object` must already be known to be a JSON object, since asking for a key while walking an
    // array throws the library's own exception. `prefix` is the path of a nested object with its
    // dot, so the message shows "purchasePrice.foo" and not just "foo".
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.key() == "_comment") continue;
        bool known = false;
        for (const char* name : allowed) known = known || it.key() == name;
        if (!known) Fail(entry, prefix + it.key(), "unknown field");
    }
}

// Null means that the field is absent. A field written as JSON null is present, so it comes back
// as a value and then fails the type check of its reader.
const json* Get(const json& object, const char* name) {
    auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

// `name` is what is looked up and `path` is what the message shows; they differ for nested fields,
// as with "amount" and "purchasePrice.amount". The reference points into `object` and is valid
// only as long as that is.
const json& Require(const std::string& entry, const std::string& path, const json& object, const char* name) {
    const json* v = Get(object, name);
    if (!v) Fail(entry, path, "missing");
    return *v;
}

void ExpectObject(const std::string& entry, const std::string& path, const json& v) {
    if (!v.is_object()) Fail(entry, path, "expected an object, found " + TypeName(v));
}

// Hands `v` back so that a call can wrap Require() and yield the checked array in one expression.
const json& ExpectArray(const std::string& entry, const std::string& path, const json& v) {
    if (!v.is_array()) Fail(entry, path, "expected an array, found " + TypeName(v));
    return v;
}

// The range every number of the catalog must fall in (docs/DESIGN.md, "Data ranges", lists
// them): generous for design, but finite, so no price, payout or physics value can overflow or
// run away from a slip of the keyboard.
struct Range {
    // Both ends are allowed values.
    double min, max;
};
constexpr Range kCapacityRange{1, 10'000};           // units per capacity level of a source
constexpr Range kBuildingAmountRange{1, 10'000};     // units a factory's construction consumes
constexpr Range kRecipeAmountRange{1, 1'000};        // units of one input per product unit
constexpr Range kResourcePriceRange{0, 100'000};     // coins per unit
constexpr Range kVehiclePriceRange{0, 10'000'000};   // coins per truck or trailer
constexpr Range kMultiplierRange{0, 100};
constexpr Range kEnginePowerRange{10, 3'000};        // kW
constexpr Range kHandlingRange{10, 720};             // steering rate, degrees per second
constexpr Range kBrakeForceRange{1'000, 500'000};    // N·m for the whole truck

// Ten significant digits keep the largest limits out of exponent form: 10000000 prints as
// "10000000", where plain %g would give "1e+07".
std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof(buf), "%.10g", v);
    return buf;
}

// NaN would slip through, as both comparisons are false for it; ReadFloat() therefore refuses
// non-finite values first, and ReadInt() passes converted integers.
void CheckRange(const std::string& entry, const std::string& path, double value, Range range) {
    if (value < range.min || value > range.max)
        Fail(entry, path,
             "must be at least " + Number(range.min) + " and at most " + Number(range.max) + ", found " +
                 Number(value));
}

// Accepts whole-number JSON values only: 5 passes, while 5.0 is a floating-point value to the
// parser and is refused.
std::int32_t ReadInt(const std::string& entry, const std::string& path, const json& v, Range range) {
    if (!v.is_number_integer()) Fail(entry, path, "expected an integer, found " + TypeName(v));
    std::int64_t value;
    // The parser keeps non-negative integers as unsigned 64-bit. Those above the 32-bit maximum
    // are replaced by the largest signed value, so that a huge one cannot turn negative in the
    // conversion and is caught by the test below: 3000000000 fails as too large.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        value = u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
                    ? std::numeric_limits<std::int64_t>::max()
                    : static_cast<std::int64_t>(u);
    } else {
        value = v.get<std::int64_t>();
    }
    // Only the upper end is tested here. Negative values fall to CheckRange(), because the ranges
    // passed to this function start at 0 or 1; a range reaching below the 32-bit minimum would
    // need a test of its own before the cast.
    if (value > std::numeric_limits<std::int32_t>::max()) Fail(entry, path, "too large for a 32-bit integer");
    CheckRange(entry, path, static_cast<double>(value), range);
    return static_cast<std::int32_t>(value);
}

// Takes integers as well as fractions. The checks run on the double, before narrowing, since
// converting a value beyond the float's limits is undefined.
float ReadFloat(const std::string& entry, const std::string& path, const json& v, Range range) {
    if (!v.is_number()) Fail(entry, path, "expected a number, found " + TypeName(v));
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        Fail(entry, path, "out of range for a 32-bit float");
    CheckRange(entry, path, d, range);
    return static_cast<float>(d);
}

std::string ReadString(const std::string& entry, const std::string& path, const json& v) {
    if (!v.is_string()) Fail(entry, path, "expected a string, found " + TypeName(v));
    return v.get<std::string>();
}

// One member by its exact name; the data is authored, so letter case is not forgiven.
template <GameEnum E>
E ReadEnum(const std::string& entry, const std::string& path, const json& v, const char* enumName) {
    const std::string text = ReadString(entry, path, v);
    std::optional<E> value;
    // Text with a comma leaves `value` empty and fails as unknown, so a list of names in one
    // string is refused whatever ParseEnum would make of it.
    if (text.find(',') == std::string::npos) value = ParseEnum<E>(text, false);
    if (!value) Fail(entry, path, std::string("unknown ") + enumName + " \"" + text + "\"");
    return *value;
}

std::string ReadKey(const std::string& entry, const json& object) {
    const std::string key = ReadString(entry, "key", Require(entry, "key", object, "key"));
    // An empty key fails too, as the loop alone would let it through. "truck_2" passes; "Truck 2"
    // fails on the capital and the space. Whether two entries share a key is not checked here.
    bool valid = !key.empty();
    for (char c : key) valid = valid && ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_');
    if (!valid) Fail(entry, "key", "\"" + key + "\" must be lower-case letters, digits and underscores");
    return key;
}

Price ReadPrice(const std::string& entry, const std::string& path, const json& v, Range range) {
    ExpectObject(entry, path, v);
    CheckFields(entry, path + ".", v, {"currency", "amount"});
    Price price;
    // Without a "currency" the price keeps the default of the Price type; "amount" has no such
    // fallback and must be given.
    if (const json* c = Get(v, "currency"))
        price.currency = ReadEnum<Currency>(entry, path + ".currency", *c, "Currency");
    price.amount = ReadInt(entry, path + ".amount", Require(entry, path + ".amount", v, "amount"), range);
    return price;
}

// Reads one resource with its amount. `amountRequired` decides what a missing amount means: a
// fault for the items of a list, one unit for the product of a recipe.
RequiredResource ReadRequired(const std::string& entry, const std::string& path, const json& v,
                              bool amountRequired, Range range) {
    ExpectObject(entry, path, v);
    CheckFields(entry, path + ".", v, {"type", "amount"});
    RequiredResource r;
    r.type = ReadEnum<ResourceType>(entry, path + ".type", Require(entry, path + ".type", v, "type"),
                                    "ResourceType");
    // The range applies to a written amount only; the fallback of 1 skips it, so a range used with
    // an optional amount has to include 1.
    if (const json* a = Get(v, "amount"))
        r.amount = ReadInt(entry, path + ".amount", *a, range);
    else if (amountRequired)
        Fail(entry, path + ".amount", "missing");
    else
        r.amount = 1;
    return r;
}

// Keeps the order of the file and accepts an empty array. The index goes into the path, so a fault
// in the second item reads "buildingResources[1].amount".
std::vector<RequiredResource> ReadRequiredList(const std::string& entry, const std::string& path,
                                               const json& v, Range range) {
    std::vector<RequiredResource> list;
    const json& array = ExpectArray(entry, path, v);
    for (size_t i = 0; i < array.size(); ++i)
        list.push_back(ReadRequired(entry, path + "[" + std::to_string(i) + "]", array[i], true, range));
    return list;
}

// `key` stays empty until the entry's key has been read; until then the kind and index have to
// identify it.
std::string Label(const char* kind, size_t index, const std::string& key = {}) {
    return CatalogRules::Label(kind, index, key);
}

// Must come before the key is looked up, so its message can name the entry by index only.
const json& EntryObject(const char* kind, size_t index, const json& v) {
    if (!v.is_object()) Fail(Label(kind, index), "", "expected an object, found " + TypeName(v));
    return v;
}

SourceGameData ReadSource(const std::string& entry, const json& v) {
    // "key" is listed although it is not read here: ReadKeyed() has already taken it from the same
    // object, and leaving it out would make it an unknown field. The factory, vehicle and trailer
    // readers do the same.
    CheckFields(entry, "", v, {"key", "producedResource", "defaultCapacity"});
    SourceGameData s;
    s.producedResource = ReadEnum<ResourceType>(
        entry, "producedResource", Require(entry, "producedResource", v, "producedResource"), "ResourceType");
    s.defaultCapacity =
        ReadInt(entry, "defaultCapacity", Require(entry, "defaultCapacity", v, "defaultCapacity"), kCapacityRange);
    return s;
}

FactoryGameData ReadFactory(const std::string& entry, const json& v) {
    CheckFields(entry, "", v, {"key", "buildingResources", "crafts"});
    FactoryGameData f;
    // Both lists are optional, and a missing one stays empty.
    if (const json* b = Get(v, "buildingResources"))
        f.buildingResources = ReadRequiredList(entry, "buildingResources", *b, kBuildingAmountRange);
    if (const json* c = Get(v, "crafts")) {
        const json& crafts = ExpectArray(entry, "crafts", *c);
        for (size_t i = 0; i < crafts.size(); ++i) {
            // The path grows with the nesting, so a fault deep inside a recipe is named in full,
            // for example "crafts[0].import[1].type".
            const std::string path = "crafts[" + std::to_string(i) + "]";
            ExpectObject(entry, path, crafts[i]);
            CheckFields(entry, path + ".", crafts[i], {"import", "export"});
            CraftReceipt recipe;
            recipe.import = ReadRequiredList(entry, path + ".import",
                                             Require(entry, path + ".import", crafts[i], "import"),
                                             kRecipeAmountRange);
            // A recipe has a single product, not a list, and may leave out its amount: {"type":
            // ...} alone means one unit per craft.
            recipe.export_ = ReadRequired(entry, path + ".export",
                                          Require(entry, path + ".export", crafts[i], "export"), false,
                                          kRecipeAmountRange);
            f.crafts.push_back(std::move(recipe));
        }
    }
    return f;
}

ResourceGameData ReadResource(const std::string& entry, const json& v) {
    // Resources carry no "key"; the resource type identifies them, and a "key" here is refused as
    // unknown.
    CheckFields(entry, "", v, {"resourceType", "sprite", "purchasePrice", "sellPrice"});
    ResourceGameData r;
    r.resourceType = ReadEnum<ResourceType>(
        entry, "resourceType", Require(entry, "resourceType", v, "resourceType"), "ResourceType");
    if (const json* s = Get(v, "sprite")) r.sprite = ReadString(entry, "sprite", *s);
    r.purchasePrice = ReadPrice(entry, "purchasePrice", Require(entry, "purchasePrice", v, "purchasePrice"),
                                kResourcePriceRange);
    r.sellPrice = ReadPrice(entry, "sellPrice", Require(entry, "sellPrice", v, "sellPrice"), kResourcePriceRange);
    return r;
}

VehicleGameData ReadVehicle(const std::string& entry, const json& v) {
    CheckFields(
        entry, "", v,
        {"key", "trailers", "purchasePrice", "upgradePriceMultiplier", "trailerPriceMultiplier",
         "minEnginePower", "maxEnginePower", "minHandling", "maxHandling", "minBrakeForce", "maxBrakeForce"});
    // Starts from the defaults of the type; each optional field below replaces its default only
    // when the file has it.
    VehicleGameData d;
    if (const json* t = Get(v, "trailers")) {
        const json& formats = ExpectArray(entry, "trailers", *t);
        // The formats are flags joined with a bitwise or, so order and repeats do not matter. None
        // listed beside another format is cleared again, which leaves the other one alone. Without
        // a "trailers" field this block is skipped and the default of the type stays.
        int raw = 0;
        for (size_t i = 0; i < formats.size(); ++i)
            raw |= static_cast<int>(ReadEnum<TrailerFormat>(entry, "trailers[" + std::to_string(i) + "]",
                                                            formats[i], "TrailerFormat"));
        // An empty list and a list of only None both mean the design default None.
        if (raw != static_cast<int>(TrailerFormat::None)) raw &= ~static_cast<int>(TrailerFormat::None);
        d.trailers = raw == 0 ? TrailerFormat::None : static_cast<TrailerFormat>(raw);
    }
    d.purchasePrice = ReadPrice(entry, "purchasePrice", Require(entry, "purchasePrice", v, "purchasePrice"),
                                kVehiclePriceRange);
    // Leaves `field` as it is when the name is absent, so a default is not checked against
    // `range`.
    auto optionalFloat = [&](const char* name, float& field, Range range) {
        if (const json* f = Get(v, name)) field = ReadFloat(entry, name, *f, range);
    };
    optionalFloat("upgradePriceMultiplier", d.upgradePriceMultiplier, kMultiplierRange);
    optionalFloat("trailerPriceMultiplier", d.trailerPriceMultiplier, kMultiplierRange);
    optionalFloat("minEnginePower", d.minEnginePower, kEnginePowerRange);
    optionalFloat("maxEnginePower", d.maxEnginePower, kEnginePowerRange);
    optionalFloat("minHandling", d.minHandling, kHandlingRange);
    optionalFloat("maxHandling", d.maxHandling, kHandlingRange);
    optionalFloat("minBrakeForce", d.minBrakeForce, kBrakeForceRange);
    optionalFloat("maxBrakeForce", d.maxBrakeForce, kBrakeForceRange);
    // Has to run after all fields are read, because either side of a pair may be a default: a file
    // that gives only the minimum can still put it above the default maximum. The message names
    // the maximum in both cases. Equal values pass; a minimum of 200 with a maximum of 150 fails
    // with "(150 < 200)".
    auto range = [&](const char* maxName, float min, float max) {
        if (min > max)
            Fail(entry, maxName,
                 "below its minimum (" + Number(max) + " < " + Number(min) + ")");
    };
    range("maxEnginePower", d.minEnginePower, d.maxEnginePower);
    range("maxHandling", d.minHandling, d.maxHandling);
    range("maxBrakeForce", d.minBrakeForce, d.maxBrakeForce);
    return d;
}

TrailerGameData ReadTrailer(const std::string& entry, const json& v) {
    CheckFields(entry, "", v, {"key", "sprite", "type", "format", "price"});
    TrailerGameData t;
    // Sprite, type and format fall back to the defaults of the type when absent; the price is
    // required.
    if (const json* s = Get(v, "sprite")) t.sprite = ReadString(entry, "sprite", *s);
    if (const json* ty = Get(v, "type")) t.type = ReadEnum<TrailerType>(entry, "type", *ty, "TrailerType");
    if (const json* f = Get(v, "format"))
        t.format = ReadEnum<TrailerFormat>(entry, "format", *f, "TrailerFormat");
    t.price = ReadPrice(entry, "price", Require(entry, "price", v, "price"), kVehiclePriceRange);
    return t;
}

// Reads one section whose entries have keys. The section itself must be present but may be empty.
// `read` turns a single entry into its data, and results are appended in file order, so an entry's
// index in `out` matches the file when `out` starts empty.
template <class T, class ReadFn>
void ReadKeyed(const json& root, const char* kind, std::vector<CatalogAsset<T>>& out, ReadFn read) {
    const json& array = ExpectArray("catalog", kind, Require("catalog", kind, root, kind));
    for (size_t i = 0; i < array.size(); ++i) {
        const json& v = EntryObject(kind, i, array[i]);
        // The key is read first, under a label with the index alone, so that faults found later in
        // the entry can be reported with the key as well.
        const std::string key = ReadKey(Label(kind, i), v);
        out.push_back({key, read(Label(kind, i, key), v)});
    }
}

}  // namespace

// Returns true when the whole text is valid. On a fault it returns false with the first problem in
// `error` and leaves `out` untouched.
bool CatalogReader::Parse(std::string_view text, GameDataAssets* out, std::string* error) {
    json root;
    // Syntax errors come with their line; a field given twice is refused rather than read as
    // whichever value came last.
    if (!JsonFile::Parse(text, "catalog", &root, error)) return false;
    try {
        if (!root.is_object()) Fail("catalog", "", "expected an object at the top, found " + TypeName(root));
        CheckFields("catalog", "", root, {"sources", "factories", "resources", "vehicles", "trailers"});
        // Filled aside from `out`, so a fault in a late section cannot leave the caller with half
        // a catalog.
        GameDataAssets assets;
        ReadKeyed(root, "sources", assets.sources, ReadSource);
        ReadKeyed(root, "factories", assets.factories, ReadFactory);
        const json& resources =
            ExpectArray("catalog", "resources", Require("catalog", "resources", root, "resources"));
        // Not done through ReadKeyed(), which demands a "key". The type's text takes the key's
        // place in the label and is picked out before it is validated, so a misspelt type still
        // shows in the message; if it is missing or not a string, the label has the index alone.
        for (size_t i = 0; i < resources.size(); ++i) {
            const json& v = EntryObject("resources", i, resources[i]);
            const json* type = Get(v, "resourceType");
            const std::string name = type && type->is_string() ? type->get<std::string>() : std::string();
            assets.resources.push_back(ReadResource(Label("resources", i, name), v));
        }
        ReadKeyed(root, "vehicles", assets.vehicles, ReadVehicle);
        ReadKeyed(root, "trailers", assets.trailers, ReadTrailer);
        // With a null `out` the call only validates the text.
        if (out) *out = std::move(assets);
        return true;
    } catch (const CatalogFault& fault) {
        if (error) *error = fault.message;
        return false;
    }
}
