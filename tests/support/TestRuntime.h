#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/log/EngineLog.h"
#include "platform/store/MemoryKeyValueStore.h"

// A clean application per test: an empty runtime, an in-memory store, captured log lines.
class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs `frames` frames of `delta` seconds each (60 fps by default).
    void Step(int frames = 1, double delta = 1.0 / 60.0);
    // Runs frames until `seconds` of game time have passed (at least one frame).
    void StepSeconds(double seconds, double delta = 1.0 / 60.0);
    // Runs frames until the predicate holds or `maxFrames` ran; returns whether it held.
    bool StepUntil(const std::function<bool()>& predicate, int maxFrames = 600);

    bool Logged(const std::string& line) const;
    size_t CountLogged(const std::string& line) const;
    // A copy: a service may still be logging from its worker thread.
    std::vector<std::string> logLines() const;

    MemoryKeyValueStore& store() { return *store_; }

private:
    std::shared_ptr<MemoryKeyValueStore> store_;
    mutable std::mutex linesMutex_;
    std::vector<std::string> lines_;
};

// A fresh folder under the build tree's test area, removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// Runs the game's program with arguments and returns its exit status; output in `output`.
int RunProgram(const std::vector<std::string>& args, std::string* output, const std::string& home = {});
