// The save store's costs on the main thread: a read, a set, one frame's commit, an idle commit and
// opening a save, on an SQLite store in a temporary folder holding a save of a realistic size.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/log/EngineLog.h"
#include "platform/store/SqliteKeyValueStore.h"

namespace {

// A temporary folder with a save of about 300 keys, as a player deep into the game has.
class BenchSave {
public:
    BenchSave() {
        std::string pattern = (std::filesystem::temp_directory_path() / "haulroad-bench-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
        path_ = dir_ + "/save.db";
        EngineLog::SetConsoleEnabled(false);
        auto store = Open();
        for (int i = 0; i < 100; ++i) {
            const std::string point = "gm_point_p" + std::to_string(i);
            store->SetInt(point + "_upgrade_speed", i % 10);
            store->SetFloat(point + "_ratio", i * 0.25f);
            store->SetString(point + "_items", "[{\"type\":\"logs\",\"x\":1.5}]");
        }
        store->Commit();
    }
    ~BenchSave() { std::filesystem::remove_all(dir_); }

    std::unique_ptr<SqliteKeyValueStore> Open() const {
        std::string error;
        auto store = SqliteKeyValueStore::Open(path_, &error);
        if (!store) std::abort();
        return store;
    }

private:
    std::string dir_, path_;
};

void BM_StoreGetInt(benchmark::State& state) {
    BenchSave save;
    auto store = save.Open();
    const std::string key = "gm_point_p42_upgrade_speed";
    for (auto _ : state) benchmark::DoNotOptimize(store->GetInt(key, 1));
}
BENCHMARK(BM_StoreGetInt);

void BM_StoreGetString(benchmark::State& state) {
    BenchSave save;
    auto store = save.Open();
    const std::string key = "gm_point_p42_items";
    for (auto _ : state) benchmark::DoNotOptimize(store->GetString(key));
}
BENCHMARK(BM_StoreGetString);

// A set without its commit: the memory update and the queueing.
void BM_StoreSetInt(benchmark::State& state) {
    BenchSave save;
    auto store = save.Open();
    int value = 0;
    for (auto _ : state) store->SetInt("gm_general_coins", ++value);
    store->Commit();
}
BENCHMARK(BM_StoreSetInt);

// One frame's worth of writes: a few sets of every kind, then the end-of-frame commit.
void BM_StoreFrameSetsAndCommit(benchmark::State& state) {
    BenchSave save;
    auto store = save.Open();
    const int sets = static_cast<int>(state.range(0));
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < sets; ++i) {
            const std::string point = "gm_point_p" + std::to_string(i);
            if (i % 3 == 0)
                store->SetInt(point + "_upgrade_speed", frame);
            else if (i % 3 == 1)
                store->SetFloat(point + "_ratio", frame * 0.5f);
            else
                store->SetString(point + "_items", "frame " + std::to_string(frame));
        }
        store->Commit();
    }
    state.SetItemsProcessed(state.iterations() * sets);
}
BENCHMARK(BM_StoreFrameSetsAndCommit)->Arg(1)->Arg(5)->Arg(50);

// The commit the runtime makes at the end of a frame in which nothing was set.
void BM_StoreIdleCommit(benchmark::State& state) {
    BenchSave save;
    auto store = save.Open();
    for (auto _ : state) store->Commit();
}
BENCHMARK(BM_StoreIdleCommit);

// Start-up: open, check integrity and shape, read every row.
void BM_StoreOpen(benchmark::State& state) {
    BenchSave save;
    for (auto _ : state) benchmark::DoNotOptimize(save.Open());
}
BENCHMARK(BM_StoreOpen)->Unit(benchmark::kMicrosecond);

}  // namespace
