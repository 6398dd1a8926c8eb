#include "app/Application.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <thread>

#include "app/CommandLine.h"
#include "app/DataPaths.h"
#include "app/RunControl.h"
#include "content/Content.h"
#include "core/ApplicationManager.h"
#include "core/GlobalScripts.h"
#include "platform/desktop/DesktopBackend.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/log/EngineLog.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/SceneManager.h"
#include "platform/runtime/Time.h"
#include "platform/services/LocalAnalyticsService.h"
#include "platform/ui/UiScreen.h"
#include "platform/store/SqliteKeyValueStore.h"
#include "location/BayDriver.h"
#include "world/AutoDriver.h"

namespace {

volatile std::sig_atomic_t quitRequested = 0;
void OnSignal(int) { quitRequested = 1; }

// Exit statuses: 0 done, 1 start-up failed (store, data), 2 bad command line, 3 script failed,
// 4 the last values could not be written to the save at the end.
constexpr int kExitStartup = 1;
constexpr int kExitUsage = 2;
constexpr int kExitSaveLost = 4;

}  // namespace

int RunApplication(int argc, char** argv) {
    const auto launched = std::chrono::steady_clock::now();
    // The interface's generated pictures (about 0.1 s of painting) are made on a second thread
    // while this one reads the data, opens the save and the window. SpriteLibrary::Current() is a
    // function-local static: a main-thread call made before the painting is done waits for it,
    // and nothing else touches the library on the other thread.
    std::jthread pictures([] { SpriteLibrary::Current(); });
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto parsed = CommandLine::Parse(args, &error);
    if (!parsed) {
        std::cerr << "haulroad: " << error << "\n" << "Try 'haulroad --help'.\n";
        return kExitUsage;
    }
    const CommandLine& cl = *parsed;
    if (cl.help) {
        std::cout << CommandLine::Usage();
        return 0;
    }

    const std::string dataDir = cl.dataDir.empty() ? FindDataDir(argv[0]) : cl.dataDir;
    if (!std::filesystem::is_directory(dataDir)) {
        std::cerr << "haulroad: the data folder \"" << dataDir << "\" does not exist\n";
        return kExitStartup;
    }
    // The catalog is read and checked before the save is touched, so a broken data file never
    // leaves anything behind in the player's store.
    if (!LoadGameContent(dataDir, &error)) {
        std::cerr << "haulroad: " << error << "\n";
        return kExitStartup;
    }

    const std::string storePath = cl.storePath.empty() ? SqliteKeyValueStore::DefaultStorePath() : cl.storePath;
    const std::filesystem::path saveDir = std::filesystem::absolute(storePath).parent_path();
    std::error_code ec;
    std::filesystem::create_directories(saveDir, ec);
    if (!EngineLog::OpenFile((saveDir / "haulroad.log").string()))
        std::cerr << "haulroad: cannot write the log file in " << saveDir << "; logging to the console only\n";

    std::shared_ptr<SqliteKeyValueStore> store(SqliteKeyValueStore::Open(storePath, &error));
    if (!store) {
        std::cerr << "haulroad: " << error << "\n";
        EngineLog::Write(LogSeverity::Error, "[Application/Start]: " + error);
        return kExitStartup;
    }
    KeyValueStore::SetCurrent(store);
    AnalyticsService::SetCurrent(std::make_shared<LocalAnalyticsService>(saveDir));
    const int commitHook = Runtime::Get().AddHook(Runtime::Phase::EndOfFrame, [weak = std::weak_ptr(store)] {
        if (auto s = weak.lock()) s->Commit();
    });

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    if (!cl.probeUrl.empty()) ApplicationManager::probeUrl = cl.probeUrl;
    AutoDriver::enabledForWorld = cl.autodrive || cl.autoplay;
    // The bot closes the bay's loading popup itself, as the player (the tutorial waits for that).
    BayDriver::closesLoadingPopup = !cl.autoplay;
    ContentOptions content;
    content.dataDir = dataDir;
    content.saveDir = saveDir.string();
    RegisterContent(content);
    if (!cl.scene.empty()) {
        if (!SceneManager::IsRegistered(cl.scene)) {
            std::cerr << "haulroad: no scene named \"" << cl.scene << "\"\n";
            return kExitUsage;
        }
        // The start-up scene makes the persistent application object; starting "in" it would
        // build that object a second time.
        if (cl.scene == kStartupSceneName) {
            std::cerr << "haulroad: every run starts in the \"" << kStartupSceneName
                      << "\" scene; --scene names the scene to go on to (Garage, Map, World, Location, Loading)\n";
            return kExitUsage;
        }
        GlobalScripts::startSceneOverride = cl.scene;
    }

    std::unique_ptr<Backend> backend;
    if (cl.headless) {
        backend = std::make_unique<HeadlessBackend>();
        UiScreen::SetSize(cl.width, cl.height);
    } else {
        DesktopOptions window;
        window.width = cl.width;
        window.height = cl.height;
        // Runs that end by themselves (tests, screenshots, scripts) advance a fixed 1/60 s a
        // frame, so what they show does not depend on the machine's speed.
        if (cl.frames || cl.seconds || !cl.scriptPath.empty() || !cl.screenshotPath.empty() ||
            !cl.autoplayShots.empty())
            window.fixedFrameDelta = 1.0 / 60.0;
        auto desktop = DesktopBackend::Create(window, &error);
        if (!desktop) {
            std::cerr << "haulroad: cannot open the game window: " << error << "\n"
                      << "Run with --headless to play without a window.\n";
            return kExitStartup;
        }
        backend = std::move(desktop);
    }

    // --exec, --script and --record.
    RunControl run;
    int startStatus = 0;
    if (!run.Start(cl, *backend, &startStatus)) return startStatus;
    SceneManager::LoadScene(kStartupSceneName);

    int status = 0;
    long frames = 0;
    std::string shownScene;
    auto frameStart = std::chrono::steady_clock::now();
    while (!quitRequested && backend->BeginFrame()) {
        Runtime::Get().Frame(run.FrameDelta(backend->FrameDelta()));
        backend->EndFrame();
        ++frames;
        // Launch and scene-change timing: the first frame each scene is shown in, and how long
        // that frame took (activating the scene and drawing it the first time).
        const auto frameEnd = std::chrono::steady_clock::now();
        if (const Scene* active = SceneManager::activeScene(); active && active->name() != shownScene) {
            shownScene = active->name();
            const double seconds = std::chrono::duration<double>(frameEnd - launched).count();
            const double frame = std::chrono::duration<double>(frameEnd - frameStart).count();
            char text[96];
            std::snprintf(text, sizeof text, "%.3f s after the start (that frame %.3f s)", seconds, frame);
            EngineLog::Write(LogSeverity::Info, "[Application/Frame]: the \"" + shownScene + "\" scene is on screen " + text);
        }
        frameStart = frameEnd;
        if (cl.frames && frames >= *cl.frames) break;
        if (cl.seconds && Time::timeAsDouble() + 1e-9 >= *cl.seconds) break;
        if (run.Done()) break;
    }
    status = run.Finish();
    if (!cl.screenshotPath.empty() && !backend->SaveScreenshot(cl.screenshotPath)) {
        std::cerr << "haulroad: no screenshot written to " << cl.screenshotPath
                  << (backend->rendersFrames() ? "" : " (a headless run draws nothing)") << "\n";
        if (status == 0) status = kExitStartup;
    }
    Runtime::Get().Shutdown();
    Runtime::Get().RemoveHook(commitHook);
    backend.reset();
    AnalyticsService::SetCurrent(nullptr);
    // The store closes (committing what is left) while the log still exists. Values it could not
    // write are lost with the process, which must not look like a clean end.
    KeyValueStore::SetCurrent(nullptr);
    if (!store->Close(&error)) {
        std::cerr << "haulroad: " << error << "\n";
        EngineLog::Write(LogSeverity::Error, "[Application/Quit]: " + error);
        if (status == 0) status = kExitSaveLost;
    }
    store.reset();
    EngineLog::Flush();
    return status;
}
