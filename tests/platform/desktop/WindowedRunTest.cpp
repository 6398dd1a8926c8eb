// The program in a window on SDL's offscreen driver (the test environment's choice), in the runs
// that advance a fixed frame time and so draw as fast as they can: scripted runs, screenshots and
// runs with --frames or --seconds.
#include <signal.h>

#include <algorithm>
#include <fstream>

#include <gtest/gtest.h>

#include "support/ProgramProcess.h"
#include "support/SqliteFile.h"
#include "support/TestRuntime.h"

namespace {

struct MapRunResult {
    int status = -1;
    long peakRssKb = 0;
    std::string output;
};

// A windowed scripted run on the map that waits `seconds` of game time there.
MapRunResult MapRun(const TempDir& dir, const std::string& name, int seconds) {
    const std::string script = dir.file(name + ".txt");
    std::ofstream(script) << "wait-scene Map\nwait " << seconds << "\n";
    ProgramProcess game({"--store", dir.file(name + ".db"), "--scene", "Map", "--script", script,
                         "--width", "640", "--height", "360"},
                        dir.file(name + ".out"), dir.path().string());
    MapRunResult run;
    run.status = game.Wait(240).value_or(-1);
    run.peakRssKb = game.peakRssKb();
    run.output = game.output();
    return run;
}

// Frames queued without bound grow the process by hundreds of megabytes a thousand frames on
// llvmpipe (about 1 GB after 2400 frames); with the queue bounded a long run needs about the
// memory of a short one.
TEST(WindowedRunTest, ALongScriptedRunKeepsItsMemoryFlat) {
    TempDir dir;
    const MapRunResult brief = MapRun(dir, "brief", 2);
    if (brief.output.find("cannot open the game window") != std::string::npos)
        GTEST_SKIP() << "no window here: " << brief.output;
    ASSERT_EQ(brief.status, 0) << brief.output;
    const MapRunResult longRun = MapRun(dir, "long", 30);  // 1800 frames
    ASSERT_EQ(longRun.status, 0) << longRun.output;
    // Some growth is allowed: allocator caches, and the sanitizers' quarantine of freed memory.
    const long allowanceKb = std::max(150L * 1024, brief.peakRssKb * 6 / 10);
    EXPECT_LT(longRun.peakRssKb, brief.peakRssKb + allowanceKb)
        << "peak " << brief.peakRssKb / 1024 << " MiB after 2 s, " << longRun.peakRssKb / 1024 << " MiB after 30 s";
}

// SIGTERM in the middle of a long windowed run ends it at the next frame, through the normal
// shutdown: the status is 0 and the save is written.
TEST(WindowedRunTest, SigtermEndsALongRunAndSaves) {
    TempDir dir;
    const std::string store = dir.file("save.db");
    ProgramProcess game({"--store", store, "--scene", "Map", "--seconds", "3600", "--width", "640", "--height",
                         "360"},
                        dir.file("out.txt"), dir.path().string());
    ASSERT_TRUE(game.started());
    // Well into the run: the map is up and frames have been drawn for a while.
    ASSERT_FALSE(game.Wait(4).has_value()) << game.output();
    game.Signal(SIGTERM);
    const auto status = game.Wait(20);
    ASSERT_TRUE(status.has_value()) << "still running 20 s after SIGTERM";
    EXPECT_EQ(*status, 0) << game.output();
    EXPECT_TRUE(ReadStoredText(store, "gm_app_version").has_value());
}

}  // namespace
