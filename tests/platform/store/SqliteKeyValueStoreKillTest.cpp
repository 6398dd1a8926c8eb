// A game killed at any moment (SIGKILL, so no destructor and no final commit) loses at most the frame
// it was in, and leaves a save that opens cleanly.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "platform/store/RawDatabase.h"
#include "platform/store/SqliteKeyValueStore.h"
#include "support/TestRuntime.h"

namespace {

// The child's frames: each one continues from the frame the save holds, sets the frame number and
// values derived from it, commits, and only then reports the frame to the parent.
[[noreturn]] void PlayFrames(const std::string& path, int reportFd) {
    EngineLog::SetConsoleEnabled(false);
    std::string error;
    auto store = SqliteKeyValueStore::Open(path, &error);
    if (!store) _exit(3);
    for (int frame = store->GetInt("frame") + 1;; ++frame) {
        store->SetInt("frame", frame);
        store->SetInt("k_" + std::to_string(frame % 7), frame);
        store->SetFloat("half", frame * 0.5f);
        store->SetString("label", "frame " + std::to_string(frame));
        store->Commit();
        if (write(reportFd, &frame, sizeof frame) != sizeof frame) _exit(4);
    }
}

TEST(SqliteKeyValueStoreKill, AKilledGameLosesAtMostItsCurrentFrame) {
    TempDir dir;
    const std::string path = dir.file("save.db");
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Mostly kills in mid-play, some very early ones that land while the save opens or is created.
    std::uniform_int_distribution<int> delayMicros(0, 60000);
    std::bernoulli_distribution early(0.2);

    int lastReported = 0;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            PlayFrames(path, fds[1]);
        }
        close(fds[1]);
        const int delay = early(random) ? delayMicros(random) / 50 : delayMicros(random);
        // Drain the reports while the child plays, so a full pipe never holds it up.
        fcntl(fds[0], F_SETFL, O_NONBLOCK);
        const auto killAt = std::chrono::steady_clock::now() + std::chrono::microseconds(delay);
        int frame;
        auto drain = [&] {
            while (read(fds[0], &frame, sizeof frame) == sizeof frame) lastReported = frame;
        };
        while (std::chrono::steady_clock::now() < killAt) {
            drain();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself with " << WEXITSTATUS(status);
        drain();
        close(fds[0]);

        {
            RawDatabase raw(path);
            ASSERT_EQ(raw.Scalar("PRAGMA integrity_check"), "ok");
        }
        std::string error;
        auto store = SqliteKeyValueStore::Open(path, &error);
        ASSERT_TRUE(store) << error;
        const int saved = store->GetInt("frame");
        // The child may have committed one frame more than it managed to report.
        ASSERT_GE(saved, lastReported);
        ASSERT_LE(saved, lastReported + 1);
        lastReported = saved;
        // Every frame's values went in with it, in the same transaction.
        EXPECT_EQ(store->GetFloat("half", -1.0f), saved ? saved * 0.5f : -1.0f);
        EXPECT_EQ(store->GetString("label", "none"), saved ? "frame " + std::to_string(saved) : "none");
        for (int r = 0; r < 7; ++r) {
            // The latest frame up to `saved` that wrote k_r, if there was one.
            const int expected = saved - ((saved - r) % 7 + 7) % 7;
            const std::string key = "k_" + std::to_string(r);
            if (expected >= 1)
                EXPECT_EQ(store->GetInt(key, -1), expected) << key;
            else
                EXPECT_FALSE(store->HasKey(key)) << key;
        }
    }
    EXPECT_GT(lastReported, 40) << "the child hardly ever got to play";
    for (auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find(".corrupt-"), std::string::npos) << e.path();
}

}  // namespace
