#pragma once
#include <memory>
#include <string>
#include <string_view>

// The persistent key-value store of the player's progress: int, float and string values by key.
// Reading a missing key yields the caller's default and never creates the key. Setting a key
// replaces its value and its kind. Main thread only.
class KeyValueStore {
public:
    enum class Kind { Int, Float, String };

    virtual ~KeyValueStore() = default;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    // Makes every value set so far durable. The runtime calls it at the end of every frame.
    virtual void Commit() = 0;

    // The store the game reads and writes. Set once by the application (or a test fixture).
    static KeyValueStore& Current();
    static bool HasCurrent();
    static void SetCurrent(std::shared_ptr<KeyValueStore> store);
};
