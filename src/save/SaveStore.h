#pragma once
#include <source_location>
#include <string>
#include <string_view>

#include "core/GameTypes.h"
#include "core/Log.h"
#include "platform/store/KeyValueStore.h"

// The value encodings the save views put on top of `KeyValueStore::Current()`: a bool is an int,
// 1 or 0 (any non-zero reads true); an enumeration is its lower-case member name, read back
// ignoring case. Every call is one store access; nothing is cached. Main thread only.
class SaveStore {
public:
    static bool GetBool(std::string_view key, bool defaultValue) {
        return KeyValueStore::Current().GetInt(key, defaultValue ? 1 : 0) != 0;
    }
    static void SetBool(std::string_view key, bool value) {
        KeyValueStore::Current().SetInt(key, value ? 1 : 0);
    }

    // A stored name that names no member is a damaged save: the error is logged on behalf of the
    // caller and the default is returned, so one bad value cannot stop the game.
    template <GameEnum E>
    static E GetEnum(std::string_view key, E defaultValue,
                     std::source_location where = std::source_location::current()) {
        const std::string stored = KeyValueStore::Current().GetString(key, EnumName(defaultValue));
        if (auto value = ParseEnum<E>(stored)) return *value;
        Tarnwick::Log::Error("Stored value \"" + stored + "\" of " + std::string(key) +
                                 " is not a member name; using " + EnumName(defaultValue),
                             where);
        return defaultValue;
    }
    template <GameEnum E>
    static void SetEnum(std::string_view key, E value) {
        KeyValueStore::Current().SetString(key, EnumLowerName(value));
    }
};
