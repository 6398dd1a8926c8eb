#pragma once
#include <map>
#include <string>
#include <variant>

#include "platform/store/KeyValueStore.h"

// A store that lives in memory only: the test double, and the in-memory layer of the file store.
class MemoryKeyValueStore : public KeyValueStore {
public:
    using Value = std::variant<int, float, std::string>;

    bool HasKey(std::string_view key) const override;
    int GetInt(std::string_view key, int defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void Commit() override {}

    const std::map<std::string, Value, std::less<>>& values() const { return values_; }

protected:
    // Called after every set, with the key and its new value (the file store queues it here).
    virtual void OnSet(const std::string& key, const Value& value) {}
    void Load(std::string key, Value value) { values_[std::move(key)] = std::move(value); }

private:
    void Set(std::string_view key, Value v);
    std::map<std::string, Value, std::less<>> values_;
};
