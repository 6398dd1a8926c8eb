// The program killed with SIGKILL at random moments of scripted play (garage purchases, a trip,
// automatic loading of Logs bought in the forest's bay): after every kill the save passes the
// integrity check, still holds every value committed before the kill, keeps the economy's
// books straight and starts the game again. HAULROAD_KILL_STORM=N asks for N kills of each kind
// instead of the default (the longer storm run by hand); the time bound then grows with it.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <thread>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "location/CargoFormat.h"
#include "support/GuidedPath.h"
#include "support/SqliteFile.h"
#include "support/TestRuntime.h"

namespace {

using Clock = std::chrono::steady_clock;
using Rows = std::map<std::string, std::string>;

// Every row of the save as text, read in one transaction as any other process could while the
// game runs (WAL lets a reader see the last commit). Empty when there is no prefs table yet.
Rows Snapshot(const std::string& path) {
    Rows rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 1000);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, CAST(value AS TEXT) FROM prefs", -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW) {
                const auto* k = sqlite3_column_text(st, 0);
                const auto* v = sqlite3_column_text(st, 1);
                rows[k ? reinterpret_cast<const char*>(k) : ""] = v ? reinterpret_cast<const char*>(v) : "";
            }
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(db);
    return rows;
}

std::optional<long> Number(const Rows& rows, const std::string& key) {
    auto it = rows.find(key);
    if (it == rows.end()) return std::nullopt;
    return std::stol(it->second);
}

// Logs aboard, over every trailer slot; a cargo string that does not read is a failure.
int LogsAboard(const Rows& rows, std::string* problem) {
    int logs = 0;
    for (int slot = 0; slot < 4; ++slot) {
        auto it = rows.find("gm_cargo_items_" + std::to_string(slot));
        if (it == rows.end()) continue;
        const auto read = CargoFormat::Read(it->second);
        if (!read.errors.empty()) *problem += "cargo slot " + std::to_string(slot) + ": " + read.errors[0] + "; ";
        for (const auto& c : read.records)
            if (c.name == "Logs") ++logs;
    }
    return logs;
}

// The figures of an unbroken run of the script, which the books of every killed run must agree with.
struct Books {
    long coinsAfterGarage = 0;  // what the garage purchases leave, before any Logs
    long stockAfterGarage = 0;  // the forest's Logs then
    long logPrice = 0;
    long finalCoins = 0;
};

const char* kGarageDone = "gm_vehicle_mimas_upgrade_power";

// The economy's invariants on one committed state; empty when they hold.
std::string CheckBooks(const Rows& rows, const Books& books) {
    std::string problem;
    const int logs = LogsAboard(rows, &problem);
    if (!rows.count(kGarageDone)) {
        if (logs != 0) problem += "Logs aboard before the garage was done; ";
        return problem;
    }
    const long coins = Number(rows, "gm_general_coins").value_or(-1);
    const long stock = Number(rows, "gm_point_forest_resources_logs").value_or(books.stockAfterGarage);
    // Every coin paid for Logs is a unit aboard, and every unit aboard was paid for.
    if (coins + books.logPrice * logs != books.coinsAfterGarage)
        problem += std::to_string(coins) + " coins with " + std::to_string(logs) + " Logs aboard; ";
    // A unit taken from the source's stock is aboard (production only adds to the stock).
    if (stock + logs < books.stockAfterGarage)
        problem += std::to_string(stock) + " Logs in stock with " + std::to_string(logs) + " aboard; ";
    if (coins < books.finalCoins) problem += std::to_string(coins) + " coins, below what the run ends with; ";
    return problem;
}

// Values that only grow during this play: a later commit never holds less.
std::string CheckNothingLost(const Rows& before, const Rows& after) {
    std::string problem;
    for (const auto& [key, value] : before)
        if (!after.count(key)) problem += key + " is gone; ";
    const auto grows = [&](const std::string& key, bool down) {
        const auto b = Number(before, key), a = Number(after, key);
        if (b && a && (down ? *a > *b : *a < *b))
            problem += key + " went from " + std::to_string(*b) + " to " + std::to_string(*a) + "; ";
    };
    grows("gm_vehicle_mimas_odometer", false);
    grows("gm_general_coins", true);
    std::string ignored;
    if (LogsAboard(after, &ignored) < LogsAboard(before, &ignored)) problem += "Logs aboard went down; ";
    return problem;
}

class Child {
public:
    Child(const std::vector<std::string>& args, const std::string& home) {
        // Everything the child needs is made before the fork: other lanes' threads may hold the
        // allocator's or the environment's locks at that moment.
        std::vector<std::string> env{"HOME=" + home, "XDG_DATA_HOME=" + home + "/data"};
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "HOME=", 5) != 0 && std::strncmp(*e, "XDG_DATA_HOME=", 14) != 0) env.emplace_back(*e);
        std::vector<char*> envp, argv{const_cast<char*>(HAULROAD_BINARY)};
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        pid_ = fork();
        if (pid_ != 0) return;
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execve(HAULROAD_BINARY, argv.data(), envp.data());
        _exit(127);
    }
    // Kills the child if it still runs; true when it had to be killed.
    bool KillAndReap() {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << "the game failed with " << WEXITSTATUS(status);
        return WIFSIGNALED(status);
    }
    bool Running() const {
        int status = 0;
        return waitpid(pid_, &status, WNOHANG) == 0;
    }

private:
    pid_t pid_ = -1;
};

std::vector<std::string> PlayArgs(const std::string& store, const std::string& script) {
    return {"--headless", "--store", store, "--autodrive", "--script", script, "--seconds", "300"};
}

const std::string kPlay = std::string(kGaragePurchases) +
                          "tap playButton\nwait-scene Map\ntap forest\ntap MapSourcePopup/Drive\ntap MapTeleportPopup/Drive\n"
                          "wait-scene World\nwait-scene Map\ntap forest\ntap logs\nwait-scene Location\n"
                          "wait 18\ntap loadingButton\ntap SelectAutomatic\nslide slider 5\ntap actionButton\n"
                          "wait-scene Map\n";

int StormSize(int byDefault) {
    const char* n = std::getenv("HAULROAD_KILL_STORM");
    return n && std::atoi(n) > 0 ? std::atoi(n) : byDefault;
}

class ProgramKillStorm : public ::testing::Test {
protected:
    void SetUp() override {
        script_ = dir_.file("play.txt");
        std::ofstream(script_) << kPlay;
        const std::string garage = dir_.file("garage.txt");
        std::ofstream(garage) << kGaragePurchases;
        const std::string garageStore = dir_.file("garage/save.db");
        // The storm is about the books of the trade, played by the autodrive: the tutorial is done.
        std::filesystem::create_directories(dir_.file("garage"));
        ASSERT_TRUE(FinishTutorial(garageStore));
        std::string out;
        ASSERT_EQ(RunProgram({"--headless", "--store", garageStore, "--script", garage, "--seconds", "60"}, &out,
                             dir_.file("garage")),
                  0)
            << out;
        // A production tick (every 10 s) writes the forest's stock, full at the start.
        ASSERT_EQ(RunProgram({"--headless", "--store", garageStore, "--seconds", "12"}, &out, dir_.file("garage")),
                  0)
            << out;
        const Rows afterGarage = Snapshot(garageStore);
        books_.coinsAfterGarage = Number(afterGarage, "gm_general_coins").value_or(-1);
        books_.stockAfterGarage = Number(afterGarage, "gm_point_forest_resources_logs").value_or(-1);

        const std::string fullStore = dir_.file("full/save.db");
        std::filesystem::create_directories(dir_.file("full"));
        ASSERT_TRUE(FinishTutorial(fullStore));
        const auto start = Clock::now();
        ASSERT_EQ(RunProgram(PlayArgs(fullStore, script_), &out, dir_.file("full")), 0) << out;
        playTime_ = Clock::now() - start;
        const Rows full = Snapshot(fullStore);
        std::string problem;
        const int logs = LogsAboard(full, &problem);
        ASSERT_EQ(logs, 5) << problem;
        books_.finalCoins = Number(full, "gm_general_coins").value_or(-1);
        books_.logPrice = (books_.coinsAfterGarage - books_.finalCoins) / logs;
        ASSERT_GT(books_.logPrice, 0);
        ASSERT_GT(books_.stockAfterGarage, 0);
        ASSERT_EQ(CheckBooks(full, books_), "");
    }

    // Plays (or restarts) until a random moment before `limit`, or until the books show loading has
    // begun plus up to 4 ms, kills, and checks the save. Returns false when the child ended first.
    // Safe to call from several threads on different saves.
    bool KillAndCheck(const std::string& store, const std::vector<std::string>& args, const std::string& home,
                      Clock::duration limit, bool aimAtLoading, std::mt19937& random, int* midLoading) const {
        const Rows before = Snapshot(store);
        Child child(args, home);
        const auto killAt =
            Clock::now() + Clock::duration(std::uniform_int_distribution<Clock::rep>(0, limit.count())(random));
        // The last commit seen while the game ran, with the books checked on every one seen.
        Rows seen = before;
        while (Clock::now() < killAt && child.Running()) {
            Rows now = Snapshot(store);
            if (!now.empty()) {
                EXPECT_EQ(CheckBooks(now, books_), "") << "a commit seen while playing";
                EXPECT_EQ(CheckNothingLost(seen, now), "") << "a commit seen while playing";
                seen = std::move(now);
            }
            if (aimAtLoading && Number(seen, "gm_general_coins").value_or(1 << 30) < books_.coinsAfterGarage) {
                std::this_thread::sleep_for(
                    std::chrono::microseconds(std::uniform_int_distribution<int>(0, 4000)(random)));
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        const bool killed = child.KillAndReap();
        // A kill before the save was first created leaves no file, which is sound too.
        if (std::filesystem::exists(store) || !before.empty()) {
            EXPECT_EQ(IntegrityCheck(store), "ok");
        }
        const Rows after = Snapshot(store);
        EXPECT_EQ(CheckNothingLost(seen, after), "") << "after the kill";
        EXPECT_EQ(CheckBooks(after, books_), "") << "after the kill";
        for (auto& e : std::filesystem::directory_iterator(std::filesystem::path(store).parent_path()))
            EXPECT_EQ(e.path().filename().string().find(".corrupt-"), std::string::npos) << e.path();
        std::string ignored;
        if (const int logs = LogsAboard(after, &ignored); logs > 0 && logs < 5) ++*midLoading;
        return killed;
    }

    Clock::duration PlayTime(double share) const {
        return std::chrono::duration_cast<Clock::duration>(playTime_ * share);
    }

    TempDir dir_;
    std::string script_;
    Books books_;
    Clock::duration playTime_{};
};

// Over fresh saves, in three lanes: each game is killed once in its scripted play (every other
// one just after its first Logs are paid for), then started again from what the kill left, and
// that start keeps the books and every value.
TEST_F(ProgramKillStorm, FreshSavesKilledInPlayKeepTheirBooksAndStartAgain) {
    const int rounds = StormSize(240);
    const auto deadline = Clock::now() + std::chrono::seconds(30) * std::max(1, rounds / 240);
    constexpr int kLanes = 3;
    std::atomic<int> kills{0}, played{0}, midLoading{0};
    std::vector<std::thread> lanes;
    for (int lane = 0; lane < kLanes; ++lane)
        lanes.emplace_back([&, lane] {
            std::mt19937 random{std::random_device{}()};
            for (int round = lane; round < rounds && Clock::now() < deadline && !HasFailure(); round += kLanes) {
                SCOPED_TRACE("round " + std::to_string(round));
                const std::string home = dir_.file("fresh" + std::to_string(round));
                const std::string store = home + "/save.db";
                std::filesystem::create_directories(home);
                ASSERT_TRUE(FinishTutorial(store));
                int mid = 0;
                if (KillAndCheck(store, PlayArgs(store, script_), home, PlayTime(1.2), round % 2 == 1, random, &mid))
                    ++kills;
                midLoading += mid;
                ++played;
                const Rows killed = Snapshot(store);
                std::string out;
                EXPECT_EQ(RunProgram({"--headless", "--store", store, "--frames", "30"}, &out, home), 0) << out;
                const Rows restarted = Snapshot(store);
                EXPECT_EQ(CheckNothingLost(killed, restarted), "") << "after the restart";
                EXPECT_EQ(CheckBooks(restarted, books_), "") << "after the restart";
                std::filesystem::remove_all(home);
            }
        });
    for (auto& t : lanes) t.join();
    std::cout << "[ kill storm ] fresh saves: " << kills << " kills in " << played << " rounds, " << midLoading
              << " left between the first and the last Logs\n";
    // Some games end before their moment comes; most must be killed (a sanitizer build plays slowly
    // and fits fewer rounds in the time).
    EXPECT_GE(kills, std::max(5, played / 2)) << "the storm hardly killed anything";
    // Kills fall at random moments of the play: enough rounds put some inside the loading, but a
    // sanitizer build fits too few rounds in its time to count on one.
    if (played >= 40) {
        EXPECT_GT(midLoading, 0) << "no kill landed in the loading";
    }
}

// Over one save: the scripted play killed once after its first Logs, then the same save started
// again and killed again and again (in start-up, on the map, while production runs).
TEST_F(ProgramKillStorm, OneSaveKilledAgainAndAgainStaysSound) {
    const int rounds = StormSize(200);
    const auto deadline = Clock::now() + std::chrono::seconds(30) * std::max(1, rounds / 200);
    const std::string home = dir_.file("reused");
    const std::string store = home + "/save.db";
    std::filesystem::create_directories(home);
    ASSERT_TRUE(FinishTutorial(store));
    std::mt19937 random{std::random_device{}()};
    int kills = 0, round = 0, midLoading = 0;
    for (; round < rounds && Clock::now() < deadline && !HasFailure(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const auto args = round == 0 ? PlayArgs(store, script_)
                                     : std::vector<std::string>{"--headless", "--store", store, "--autodrive",
                                                                "--seconds", "36000"};
        if (KillAndCheck(store, args, home, PlayTime(round == 0 ? 1.2 : 0.5), round == 0, random, &midLoading))
            ++kills;
    }
    std::cout << "[ kill storm ] one save: " << kills << " kills in " << round << " rounds\n";
    EXPECT_GE(kills, std::max(5, round - 1)) << "the storm hardly killed anything";
    std::string out;
    EXPECT_EQ(RunProgram({"--headless", "--store", store, "--frames", "30"}, &out, home), 0) << out;
    EXPECT_EQ(IntegrityCheck(store), "ok");
    EXPECT_EQ(CheckBooks(Snapshot(store), books_), "");
}

}  // namespace
