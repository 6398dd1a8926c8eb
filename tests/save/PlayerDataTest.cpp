/*
 * Pins the save format behind the PlayerData views: key names, defaults, stored kinds and
 * conversions. A table holds a row per key with functions that read and write it through the
 * views, and one test runs each row against three new stores: for the default, a write and a read.
 * The other tests cover bools stored as unusual numbers and show that the views follow the store,
 * even when the current one is swapped.
 */
#include "save/PlayerData.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/TestRuntime.h"

namespace {

using Stored = MemoryKeyValueStore::Value;

// One key of the save format: its name, what its property reads on a fresh install, what the
// store holds (kind and value) after a write through the property, and what the property reads
// from a value put into the store directly. Bools and enums are compared in their stored form.
struct KeyRow {
    std::string key;
    Stored defaultRead;
    // Both functions go through whatever store is current when they are called, so one row can be
    // used with several stores.
    std::function<Stored()> read;
    std::function<void()> write;
    Stored written;
    Stored raw;
    // Differs from `raw` for enums: the text "sElL" is matched ignoring case and reads as the
    // member name "Sell".
    Stored readOfRaw;
};

// Gives the int alternative of the variant, which is the kind the bool setters store.
Stored Bool(bool b) {
    return b ? 1 : 0;
}

std::vector<KeyRow> KeyTable() {
    // The lambdas below capture these references to static objects, so they stay valid after
    // KeyTable returns.
    auto& g = PlayerData::general;
    auto& p = PlayerData::point;
    auto& s = PlayerData::settings;
    // The trailer row relies on a default: in an empty store the selected vehicle reads "mimas",
    // so the trailer goes to that vehicle's key. The enum rows read a member name such as
    // "Purchase" but store lower case, such as "export".
    std::vector<KeyRow> rows = {
        {"gm_general_coins", 1200, [&] { return Stored(g.Coins()); }, [&] { g.SetCoins(345); }, 345, -12,
         -12},
        {"gm_general_skips", 0, [&] { return Stored(g.Skips()); }, [&] { g.SetSkips(7); }, 7, 3, 3},
        {"gm_general_vehicle", "mimas", [&] { return Stored(g.SelectedVehicle()); },
         [&] { g.SetSelectedVehicle("titan"); }, "titan", "rhea", "rhea"},
        {"gm_vehicle_mimas_trailer", "none", [&] { return Stored(g.SelectedTrailer()); },
         [&] { g.SetSelectedTrailer("trailer_timber_hitch_single"); }, "trailer_timber_hitch_single",
         "trailer_dump_hitch_single", "trailer_dump_hitch_single"},
        {"gm_general_position", "garage", [&] { return Stored(g.CurrentPosition()); },
         [&] { g.SetCurrentPosition("sawmill"); }, "sawmill", "market", "market"},
        {"gm_general_destination", "forest", [&] { return Stored(g.CurrentDestination()); },
         [&] { g.SetCurrentDestination("market"); }, "market", "sawmill", "sawmill"},
        {"gm_point_local_action", "Purchase", [&] { return Stored(EnumName(p.Action())); },
         [&] { p.SetAction(LocationAction::Export); }, "export", "sElL", "Sell"},
        {"gm_point_local_resource", "Logs", [&] { return Stored(EnumName(p.Resource())); },
         [&] { p.SetResource(ResourceType::Planks); }, "planks", "coal", "Coal"},
        {"gm_settings_sounds", 1.0f, [&] { return Stored(s.SoundVolume()); }, [&] { s.SetSoundVolume(0.3f); },
         0.3f, 0.6f, 0.6f},
        {"gm_settings_music", 1.0f, [&] { return Stored(s.MusicVolume()); }, [&] { s.SetMusicVolume(0.2f); },
         0.2f, 0.4f, 0.4f},
        {"gm_settings_measure", Bool(true), [&] { return Bool(s.Measure()); }, [&] { s.SetMeasure(false); },
         0, 0, Bool(false)},
        {"gm_settings_camera", 0, [&] { return Stored(s.ActiveCamera()); }, [&] { s.SetActiveCamera(2); }, 2,
         3, 3},
        {"gm_settings_preset", 1, [&] { return Stored(s.QualityPreset()); }, [&] { s.SetQualityPreset(2); },
         2, 0, 0},
        {"gm_settings_scale", 0.75f, [&] { return Stored(s.RenderScale()); }, [&] { s.SetRenderScale(0.5f); },
         0.5f, 1.0f, 1.0f},
        {"gm_settings_limit", Bool(true), [&] { return Bool(s.LimitFPS()); }, [&] { s.SetLimitFPS(false); },
         0, 0, Bool(false)},
        {"gm_settings_antialiasing", 0, [&] { return Stored(s.AntiAliasing()); },
         [&] { s.SetAntiAliasing(4); }, 4, 8, 8},
        {"gm_settings_shadows_enabled", Bool(true), [&] { return Bool(s.EnableShadows()); },
         [&] { s.SetEnableShadows(false); }, 0, 0, Bool(false)},
        {"gm_settings_shadows_quality", 1, [&] { return Stored(s.ShadowsQuality()); },
         [&] { s.SetShadowsQuality(2); }, 2, 0, 0},
        {"gm_settings_shadows_distance", 50, [&] { return Stored(s.ShadowsDistance()); },
         [&] { s.SetShadowsDistance(120); }, 120, 25, 25},
    };
    for (int i = 0; i < 4; ++i) {
        auto& c = PlayerData::cargo;
        // `i` is captured by value because the lambdas run after the loop has ended, when a
        // reference to it would dangle.
        rows.push_back({"gm_cargo_items_" + std::to_string(i), "", [&c, i] { return Stored(c.GetItems(i)); },
                        [&c, i] { c.SetItems("[{\"t\":" + std::to_string(i) + "}]", i); },
                        "[{\"t\":" + std::to_string(i) + "}]", "[]", "[]"});
    }
    return rows;
}

class PlayerDataTest : public RuntimeTest {};

TEST_F(PlayerDataTest, EveryKeyHasItsNameDefaultAndEncoding) {
    for (const auto& row : KeyTable()) {
        SCOPED_TRACE(row.key);
        {
            // A fresh install: the default, and reading creates nothing.
            auto fresh = std::make_shared<MemoryKeyValueStore>();
            KeyValueStore::SetCurrent(fresh);
            EXPECT_EQ(row.read(), row.defaultRead);
            EXPECT_TRUE(fresh->values().empty());
        }
        {
            // A write goes to this key alone, in its kind.
            auto fresh = std::make_shared<MemoryKeyValueStore>();
            KeyValueStore::SetCurrent(fresh);
            row.write();
            // Stops here on an empty store, since begin() is dereferenced next.
            ASSERT_EQ(fresh->values().size(), 1u);
            EXPECT_EQ(fresh->values().begin()->first, row.key);
            // Comparing variants checks the kind as well as the value: an int 1 does not equal a
            // float 1.0.
            EXPECT_EQ(fresh->values().begin()->second, row.written);
        }
        {
            // A stored value reads back through the property.
            auto fresh = std::make_shared<MemoryKeyValueStore>();
            KeyValueStore::SetCurrent(fresh);
            // Stores the raw value with the setter for its kind, picked at compile time for each
            // alternative of the variant. What is neither int nor float goes to SetString.
            std::visit(
                [&](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, int>)
                        fresh->SetInt(row.key, v);
                    else if constexpr (std::is_same_v<T, float>)
                        fresh->SetFloat(row.key, v);
                    else
                        fresh->SetString(row.key, v);
                },
                row.raw);
            EXPECT_EQ(row.read(), row.readOfRaw);
        }
    }
}

TEST_F(PlayerDataTest, AnyNonZeroStoredBoolReadsTrue) {
    for (int raw : {1, 2, -1, 1000}) {
        store().SetInt("gm_settings_measure", raw);
        store().SetInt("gm_settings_limit", raw);
        store().SetInt("gm_settings_shadows_enabled", raw);
        EXPECT_TRUE(PlayerData::settings.Measure()) << raw;
        EXPECT_TRUE(PlayerData::settings.LimitFPS()) << raw;
        EXPECT_TRUE(PlayerData::settings.EnableShadows()) << raw;
    }
    // Writing true normalises the value: the 1000 left by the loop becomes 1. The fallback -5
    // would reveal a missing key.
    PlayerData::settings.SetMeasure(true);
    EXPECT_EQ(store().GetInt("gm_settings_measure", -5), 1);
}

TEST_F(PlayerDataTest, ViewsReadTheStoreOnEveryAccess) {
    EXPECT_EQ(PlayerData::general.Coins(), 1200);
    store().SetInt("gm_general_coins", 40);
    EXPECT_EQ(PlayerData::general.Coins(), 40);
    // A new store (another save) is seen at once.
    auto other = std::make_shared<MemoryKeyValueStore>();
    KeyValueStore::SetCurrent(other);
    // The new store has no coins key, so the default returns although the old store still holds
    // 40.
    EXPECT_EQ(PlayerData::general.Coins(), 1200);
}

}  // namespace
