// The map screen: building the Map scene from the world layout (about 700 interface objects, most
// of them the squares that draw slanted roads), an idle frame of the open map, and opening and
// closing a source popup (one template copy, six labels written, two events raised).
#include <memory>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>

#include "content/Content.h"
#include "core/events/EventChannels.h"
#include "economy/GameData.h"
#include "map/MapManager.h"
#include "map/MapSourcePopup.h"
#include "platform/log/EngineLog.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneManager.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "save/PlayerData.h"

namespace {

void SetUpApp() {
    Runtime::Get().ResetForTests();
    GameData::ResetForTests();
    PlayerData::ResetForTests();
    EventChannels::ResetForTests();
    MapManager::ResetForTests();
    EngineLog::SetConsoleEnabled(false);
    KeyValueStore::SetCurrent(std::make_shared<MemoryKeyValueStore>());
    std::string error;
    if (!GameData::Load(HAULROAD_SOURCE_DATA_DIR, &error)) throw std::runtime_error(error);
    PlayerData::general.SetCurrentPosition("forest");
    GameObject* app = GameObject::Create("App");
    EventChannels::AddTo(app);
    app->AddComponent<PlayerData>();
    GameObject::DontDestroyOnLoad(app);
    RegisterContent(ContentOptions{HAULROAD_SOURCE_DATA_DIR, ""});
}

void TearDownApp() {
    Runtime::Get().ResetForTests();
    EventChannels::ResetForTests();
    PlayerData::ResetForTests();
    GameData::ResetForTests();
    MapManager::ResetForTests();
    KeyValueStore::SetCurrent(nullptr);
}

void BM_MapSceneLoad(benchmark::State& state) {
    SetUpApp();
    for (auto _ : state) {
        SceneManager::LoadScene("Map");
        Runtime::Get().Frame(1.0 / 60.0);
    }
    TearDownApp();
}
BENCHMARK(BM_MapSceneLoad)->Unit(benchmark::kMillisecond);

void BM_MapIdleFrame(benchmark::State& state) {
    SetUpApp();
    SceneManager::LoadScene("Map");
    Runtime::Get().Frame(1.0 / 60.0);
    for (auto _ : state) Runtime::Get().Frame(1.0 / 60.0);
    TearDownApp();
}
BENCHMARK(BM_MapIdleFrame)->Unit(benchmark::kMicrosecond);

void BM_SourcePopupOpenClose(benchmark::State& state) {
    SetUpApp();
    SceneManager::LoadScene("Map");
    Runtime::Get().Frame(1.0 / 60.0);
    auto* popup = SceneManager::FindObjectOfType<MapSourcePopup>(true);
    for (auto _ : state) {
        popup->Open("forest");
        popup->Close();
        Runtime::Get().Frame(1.0 / 60.0);  // the closed copy is destroyed at the end of the frame
    }
    TearDownApp();
}
BENCHMARK(BM_SourcePopupOpenClose)->Unit(benchmark::kMicrosecond);

}  // namespace
