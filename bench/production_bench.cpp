// One production tick: every source record steps once, as the production routine does every 10
// seconds. Each step reads the catalog entry, reads speed, capacity level and stock from the
// store, writes the stock and raises ResourceProduced (one log line, console off, no file).
// The SQLite variant adds the end-of-frame commit that makes the tick's writes durable.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "core/events/GameEvents.h"
#include "economy/GameData.h"
#include "platform/log/EngineLog.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "platform/store/SqliteKeyValueStore.h"
#include "save/PlayerData.h"

namespace {

// A world of `sources` sources (the shipped catalog when 0), records made, channels up.
void SetUpWorld(int sources, std::shared_ptr<KeyValueStore> store) {
    Runtime::Get().ResetForTests();
    GameData::ResetForTests();
    PlayerData::ResetForTests();
    GameEvents::ResetForTests();
    EngineLog::SetConsoleEnabled(false);
    KeyValueStore::SetCurrent(std::move(store));
    std::string error;
    if (sources == 0) {
        if (!GameData::Load(HAULROAD_SOURCE_DATA_DIR, &error)) throw std::runtime_error(error);
    } else {
        GameDataAssets assets;
        for (int i = 0; i < sources; ++i)
            assets.sources.push_back({"source_" + std::to_string(i), {ResourceType::Logs, 1'000'000}});
        if (!GameData::Fill(assets, &error)) throw std::runtime_error(error);
    }
    GameObject::Create("App")->AddComponent<GameEvents>();
    PlayerData::FillRecords();
}

void TearDownWorld() {
    Runtime::Get().ResetForTests();
    GameEvents::ResetForTests();
    PlayerData::ResetForTests();
    GameData::ResetForTests();
    KeyValueStore::SetCurrent(nullptr);
}

void BM_ProductionTick(benchmark::State& state) {
    SetUpWorld(static_cast<int>(state.range(0)), std::make_shared<MemoryKeyValueStore>());
    for (auto _ : state)
        for (auto& [key, source] : PlayerData::sources) source.Produce();
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(PlayerData::sources.size()));
    state.counters["sources"] = static_cast<double>(PlayerData::sources.size());
    TearDownWorld();
}

void BM_ProductionTickSqlite(benchmark::State& state) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("haulroad_production_bench_" + std::to_string(getpid()) + ".db");
    std::string error;
    std::shared_ptr<KeyValueStore> store = SqliteKeyValueStore::Open(path.string(), &error);
    if (!store) {
        state.SkipWithError(error.c_str());
        return;
    }
    SetUpWorld(static_cast<int>(state.range(0)), store);
    for (auto _ : state) {
        for (auto& [key, source] : PlayerData::sources) source.Produce();
        store->Commit();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(PlayerData::sources.size()));
    state.counters["sources"] = static_cast<double>(PlayerData::sources.size());
    TearDownWorld();
    store.reset();
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + suffix);
}

}  // namespace

// 0 = the shipped catalog (3 sources); then synthetic worlds to show how a tick scales.
BENCHMARK(BM_ProductionTick)->Arg(0)->Arg(30)->Arg(300);
BENCHMARK(BM_ProductionTickSqlite)->Arg(0)->Arg(30)->Arg(300);
