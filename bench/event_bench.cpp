// The cost of raising a channel event, with the log line it writes, and of one plain log line.
// The log goes to a file in a fresh temporary folder (console off), as in a headless run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/Log.h"
#include "core/events/GameEvents.h"
#include "platform/log/EngineLog.h"

namespace {

struct LogToTempFile {
    std::filesystem::path dir;
    bool opened = false;
    LogToTempFile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "haulroad-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir = pattern;
        EngineLog::SetConsoleEnabled(false);
        opened = !dir.empty() && EngineLog::OpenFile((dir / "bench.log").string());
    }
    ~LogToTempFile() {
        EngineLog::Flush();
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
};
LogToTempFile gLog;

struct Listener {
    int heard = 0;
    void OnTrip(const std::string& destination) { heard += static_cast<int>(destination.size()); }
};

void BM_RaiseTripBegin(benchmark::State& state) {
    if (!gLog.opened) return state.SkipWithError("the log file could not be opened");
    GameEvents channel;
    Listener listeners[3];
    for (int i = 0; i < state.range(0); ++i) channel.OnTripBegin.Subscribe(&listeners[i], &Listener::OnTrip);
    const std::string destination = "forest";
    for (auto _ : state) channel.TripBegin(destination);
    benchmark::DoNotOptimize(listeners[0].heard);
    GameEvents::ResetForTests();
}
BENCHMARK(BM_RaiseTripBegin)->Arg(0)->Arg(3);

void BM_LogInfo(benchmark::State& state) {
    if (!gLog.opened) return state.SkipWithError("the log file could not be opened");
    for (auto _ : state) Tarnwick::Log::Info("Scene loaded: Map");
}
BENCHMARK(BM_LogInfo);

}  // namespace
