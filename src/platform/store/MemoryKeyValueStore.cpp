/*
 * Holds the values in an ordered map of variants, and also the process-wide pointer to the store
 * in use. Typed setters all go through Set, which changes the map first and then calls OnSet, so a
 * derived store sees the value already in place.
 */
#include "platform/store/MemoryKeyValueStore.h"

#include <stdexcept>

namespace {
// Empty until SetCurrent, and not locked, in keeping with the main-thread rule.
std::shared_ptr<KeyValueStore>& CurrentStore() {
    static std::shared_ptr<KeyValueStore> store;
    return store;
}
}  // namespace

KeyValueStore& KeyValueStore::Current() {
    auto& s = CurrentStore();
    if (!s) throw std::logic_error("no key-value store has been set");
    return *s;
}
bool KeyValueStore::HasCurrent() {
    return static_cast<bool>(CurrentStore());
}
void KeyValueStore::SetCurrent(std::shared_ptr<KeyValueStore> store) {
    CurrentStore() = std::move(store);
}

bool MemoryKeyValueStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

// A value of another kind reads as the default, as the engines' stores do.
int MemoryKeyValueStore::GetInt(std::string_view key, int d) const {
    auto it = values_.find(key);
    if (it == values_.end()) return d;
    // get_if gives null for another kind: after SetFloat("k", 2.0f), GetInt("k", 5) returns 5, not
    // 2.
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    return d;
}

float MemoryKeyValueStore::GetFloat(std::string_view key, float d) const {
    auto it = values_.find(key);
    if (it == values_.end()) return d;
    if (auto* v = std::get_if<float>(&it->second)) return *v;
    return d;
}

std::string MemoryKeyValueStore::GetString(std::string_view key, std::string_view d) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(d);
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(d);
}

void MemoryKeyValueStore::Set(std::string_view key, Value v) {
    // The map's transparent comparison looks up the view directly; a string is allocated for a new
    // key alone.
    auto it = values_.find(key);
    if (it == values_.end())
        it = values_.emplace(std::string(key), std::move(v)).first;
    else
        it->second = std::move(v);
    // Passes the map's own key and value, and does so even when the value is unchanged. Load skips
    // this call.
    OnSet(it->first, it->second);
}

void MemoryKeyValueStore::SetInt(std::string_view key, int value) {
    Set(key, value);
}
void MemoryKeyValueStore::SetFloat(std::string_view key, float value) {
    Set(key, value);
}
void MemoryKeyValueStore::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}
