// The program killed with SIGKILL at random moments of scripted play (garage purchases, a trip,
// automatic loading of Logs bought in the forest's bay; and the whole trade cycle, with the
// unloading at the sawmill, its build and the sale of its Planks at the market): after every kill the save passes the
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
#include <functional>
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
#include "support/TradeCycleScript.h"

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

// Units of `name` aboard, over every trailer slot; a cargo string that does not read is a failure.
int Aboard(const Rows& rows, const char* name, std::string* problem) {
    int units = 0;
    for (int slot = 0; slot < 4; ++slot) {
        auto it = rows.find("gm_cargo_items_" + std::to_string(slot));
        if (it == rows.end()) continue;
        const auto read = CargoFormat::Read(it->second);
        if (!read.errors.empty()) *problem += "cargo slot " + std::to_string(slot) + ": " + read.errors[0] + "; ";
        for (const auto& c : read.records)
            if (c.name == name) ++units;
    }
    return units;
}

int LogsAboard(const Rows& rows, std::string* problem) { return Aboard(rows, "Logs", problem); }

// The economy of data/catalog.json these plays touch: Logs cost 20 in the forest, the sawmill is
// built of 12 and makes a Plank of 2, and the market pays 160 for a Plank (80, paid double).
constexpr long kLogPrice = 20, kLogsToBuild = 12, kLogsAPlank = 2, kPlankSale = 160;

// The figures of an unbroken run of the script, which the books of every killed run must agree with.
struct Books {
    std::string garageDone;     // the key the garage's last purchase writes
    long coinsAfterGarage = 0;  // what the garage purchases leave, before any Logs
    long stockAfterGarage = 0;  // the forest's Logs then
    long logsBought = 0;        // over the whole run
    long planksSold = 0;
};

// Where one committed state's Logs are: every Log bought is aboard, in the sawmill's stock, in its
// building, or in a Plank (aboard, in stock or sold). What the Logs cost and the Planks brought is
// what the coins moved: coins + 20 x (Logs held in any form) - coinsAfterGarage is what the sales
// brought beyond their Logs, 120 a Plank sold, so it tells how many were sold.
struct Ledger {
    long coins = 0, held = 0, sold = 0, bought = 0, forestStock = 0;
    bool built = false, balanced = true;
};

Ledger Read(const Rows& rows, const Books& books, std::string* problem) {
    Ledger l;
    l.coins = Number(rows, "gm_general_coins").value_or(-1);
    l.built = Number(rows, "gm_point_sawmill_built").value_or(0) == 1;
    const long planksHeld =
        Aboard(rows, "Planks", problem) + Number(rows, "gm_point_sawmill_resources_planks").value_or(0);
    l.held = LogsAboard(rows, problem) + Number(rows, "gm_point_sawmill_resources_logs").value_or(0) +
             (l.built ? kLogsToBuild : 0) + kLogsAPlank * planksHeld;
    const long gain = l.coins + kLogPrice * l.held - books.coinsAfterGarage;
    constexpr long kPlankGain = kPlankSale - kLogsAPlank * kLogPrice;
    l.balanced = gain >= 0 && gain % kPlankGain == 0;
    l.sold = gain / kPlankGain;
    l.bought = l.held + kLogsAPlank * l.sold;
    l.forestStock = Number(rows, "gm_point_forest_resources_logs").value_or(books.stockAfterGarage);
    return l;
}

// The economy's invariants on one committed state; empty when they hold.
std::string CheckBooks(const Rows& rows, const Books& books) {
    std::string problem;
    if (!rows.count(books.garageDone)) {
        if (LogsAboard(rows, &problem) != 0) problem += "Logs aboard before the garage was done; ";
        return problem;
    }
    const Ledger l = Read(rows, books, &problem);
    const std::string state = std::to_string(l.coins) + " coins with " + std::to_string(l.held) + " Logs held: ";
    // Every coin paid for Logs is a unit held somewhere or sold in a Plank, and every unit held
    // was paid for.
    if (!l.balanced || l.sold > books.planksSold) problem += state + "the books do not balance; ";
    // A unit taken from the source's stock is held (production only adds to the stock).
    if (l.forestStock + l.bought < books.stockAfterGarage)
        problem += std::to_string(l.forestStock) + " Logs in stock with " + std::to_string(l.bought) + " bought; ";
    // What a completed sale brought stays: only the Logs the run has yet to buy take coins away.
    if (l.coins < books.coinsAfterGarage - kLogPrice * books.logsBought + kPlankSale * l.sold)
        problem += state + "below what the sales left; ";
    return problem;
}

// Values that only grow during these plays: a later commit never holds less.
std::string CheckNothingLost(const Rows& before, const Rows& after, const Books& books) {
    std::string problem;
    for (const auto& [key, value] : before)
        if (!after.count(key)) problem += key + " is gone; ";
    const auto grows = [&](const std::string& key) {
        const auto b = Number(before, key), a = Number(after, key);
        if (b && a && *a < *b) problem += key + " went from " + std::to_string(*b) + " to " + std::to_string(*a) + "; ";
    };
    grows("gm_vehicle_mimas_odometer");
    grows("gm_point_sawmill_built");
    if (before.count(books.garageDone) && after.count(books.garageDone)) {
        std::string ignored;
        const Ledger b = Read(before, books, &ignored), a = Read(after, books, &ignored);
        if (a.bought < b.bought) problem += "Logs bought went from " + std::to_string(b.bought) + " to " + std::to_string(a.bought) + "; ";
        if (a.sold < b.sold) problem += "Planks sold went from " + std::to_string(b.sold) + " to " + std::to_string(a.sold) + "; ";
    }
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
    return {"--headless", "--store", store, "--autodrive", "--script", script, "--seconds", "3000"};
}

const std::string kPlay = std::string(kGaragePurchases) +
                          "tap playButton\nwait-scene Map\ntap forest\ntap MapSourcePopup/Drive\ntap MapTeleportPopup/Drive\n"
                          "wait-scene World\nwait-scene Map\ntap forest\ntap logs\nwait-scene Location\n"
                          "wait 10\ntap loadingButton\ntap SelectAutomatic\nslide slider 5\ntap actionButton\n"
                          "wait-scene Map\n";

// The trade cycle's garage part: its purchases, up to leaving for the map.
std::string CycleGarage() {
    const std::string cycle = kTradeCycle;
    return cycle.substr(0, cycle.find("tap playButton"));
}

int StormSize(int byDefault) {
    const char* n = std::getenv("HAULROAD_KILL_STORM");
    return n && std::atoi(n) > 0 ? std::atoi(n) : byDefault;
}

// A moment of the play to kill just after, told from the last commit seen; none aims at nothing.
using Aim = std::function<bool(const Rows&)>;

// The storm over one scripted play: SetUp plays its garage part and then the whole of it once
// unbroken, for the books every killed run must agree with.
class ProgramKillStorm : public ::testing::Test {
protected:
    struct Play {
        std::string garage, whole, garageDone;
    };
    virtual Play ThePlay() const { return {kGaragePurchases, kPlay, "gm_vehicle_mimas_upgrade_power"}; }
    // Checks the unbroken run's end.
    virtual void CheckWholeRun(const Rows& full) {
        std::string problem;
        ASSERT_EQ(LogsAboard(full, &problem), 5) << problem;
        ASSERT_EQ(books_.planksSold, 0);
    }

    void SetUp() override {
        const Play play = ThePlay();
        books_.garageDone = play.garageDone;
        script_ = dir_.file("play.txt");
        std::ofstream(script_) << play.whole;
        const std::string garage = dir_.file("garage.txt");
        std::ofstream(garage) << play.garage;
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
        ASSERT_TRUE(afterGarage.count(books_.garageDone));
        books_.coinsAfterGarage = Number(afterGarage, "gm_general_coins").value_or(-1);
        books_.stockAfterGarage = Number(afterGarage, "gm_point_forest_resources_logs").value_or(-1);
        ASSERT_GT(books_.stockAfterGarage, 0);

        const std::string fullStore = dir_.file("full/save.db");
        std::filesystem::create_directories(dir_.file("full"));
        ASSERT_TRUE(FinishTutorial(fullStore));
        const auto start = Clock::now();
        ASSERT_EQ(RunProgram(PlayArgs(fullStore, script_), &out, dir_.file("full")), 0) << out;
        playTime_ = Clock::now() - start;
        const Rows full = Snapshot(fullStore);
        std::string problem;
        const Ledger end = Read(full, books_, &problem);
        ASSERT_TRUE(end.balanced) << problem << end.coins << " coins with " << end.held << " Logs held";
        books_.logsBought = end.bought;
        books_.planksSold = end.sold;
        ASSERT_GT(books_.logsBought, 0);
        CheckWholeRun(full);
        ASSERT_EQ(CheckBooks(full, books_), "");
    }

    // Plays (or restarts) until a random moment before `limit`, or with an aim until it holds of
    // the last commit seen (plus up to 4 ms), kills, and checks the save. Returns false when the child ended
    // first. Safe to call from several threads on different saves.
    bool KillAndCheck(const std::string& store, const std::vector<std::string>& args, const std::string& home,
                      Clock::duration limit, const Aim& aim, std::mt19937& random, Rows* left = nullptr) const {
        const Rows before = Snapshot(store);
        Child child(args, home);
        // An aimed kill waits for its moment as long as the whole play may take.
        const auto killAt =
            Clock::now() + (aim ? limit : Clock::duration(std::uniform_int_distribution<Clock::rep>(0, limit.count())(random)));
        // The last commit seen while the game ran, with the books checked on every one seen.
        Rows seen = before;
        while (Clock::now() < killAt && child.Running()) {
            Rows now = Snapshot(store);
            if (!now.empty()) {
                EXPECT_EQ(CheckBooks(now, books_), "") << "a commit seen while playing";
                EXPECT_EQ(CheckNothingLost(seen, now, books_), "") << "a commit seen while playing";
                seen = std::move(now);
            }
            if (aim && aim(seen)) {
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
        EXPECT_EQ(CheckNothingLost(seen, after, books_), "") << "after the kill";
        EXPECT_EQ(CheckBooks(after, books_), "") << "after the kill";
        for (auto& e : std::filesystem::directory_iterator(std::filesystem::path(store).parent_path()))
            EXPECT_EQ(e.path().filename().string().find(".corrupt-"), std::string::npos) << e.path();
        if (left) *left = after;
        return killed;
    }

    // One round over a fresh save in `home`: killed once in the scripted play, then started again
    // from what the kill left, and that start keeps the books and every value. Returns what the
    // kill left and whether it had to kill.
    bool FreshRound(const std::string& home, const Aim& aim, std::mt19937& random, Rows* left) const {
        const std::string store = home + "/save.db";
        std::filesystem::create_directories(home);
        EXPECT_TRUE(FinishTutorial(store));
        const bool killed = KillAndCheck(store, PlayArgs(store, script_), home, PlayTime(1.2), aim, random, left);
        std::string out;
        EXPECT_EQ(RunProgram({"--headless", "--store", store, "--frames", "30"}, &out, home), 0) << out;
        const Rows restarted = Snapshot(store);
        EXPECT_EQ(CheckNothingLost(*left, restarted, books_), "") << "after the restart";
        EXPECT_EQ(CheckBooks(restarted, books_), "") << "after the restart";
        std::filesystem::remove_all(home);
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
    const Aim firstLogsPaid = [this](const Rows& seen) {
        return Number(seen, "gm_general_coins").value_or(1 << 30) < books_.coinsAfterGarage;
    };
    std::vector<std::thread> lanes;
    for (int lane = 0; lane < kLanes; ++lane)
        lanes.emplace_back([&, lane] {
            std::mt19937 random{std::random_device{}()};
            for (int round = lane; round < rounds && Clock::now() < deadline && !HasFailure(); round += kLanes) {
                SCOPED_TRACE("round " + std::to_string(round));
                Rows left;
                if (FreshRound(dir_.file("fresh" + std::to_string(round)), round % 2 == 1 ? firstLogsPaid : Aim{},
                               random, &left))
                    ++kills;
                std::string ignored;
                if (const int logs = LogsAboard(left, &ignored); logs > 0 && logs < 5) ++midLoading;
                ++played;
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
    const Aim firstLogsPaid = [this](const Rows& seen) {
        return Number(seen, "gm_general_coins").value_or(1 << 30) < books_.coinsAfterGarage;
    };
    int kills = 0, round = 0;
    for (; round < rounds && Clock::now() < deadline && !HasFailure(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const auto args = round == 0 ? PlayArgs(store, script_)
                                     : std::vector<std::string>{"--headless", "--store", store, "--autodrive",
                                                                "--seconds", "36000"};
        if (KillAndCheck(store, args, home, PlayTime(round == 0 ? 1.2 : 0.5), round == 0 ? firstLogsPaid : Aim{},
                         random))
            ++kills;
    }
    std::cout << "[ kill storm ] one save: " << kills << " kills in " << round << " rounds\n";
    EXPECT_GE(kills, std::max(5, round - 1)) << "the storm hardly killed anything";
    std::string out;
    EXPECT_EQ(RunProgram({"--headless", "--store", store, "--frames", "30"}, &out, home), 0) << out;
    EXPECT_EQ(IntegrityCheck(store), "ok");
    EXPECT_EQ(CheckBooks(Snapshot(store), books_), "");
}

// The storm over the whole trade cycle (support/TradeCycleScript.h): three loads of Logs bought
// with the automatic loading and unloaded at the sawmill, its build, the Planks it makes loaded
// and sold at the market, with the trips between.
class ProgramKillStormTradeCycle : public ProgramKillStorm {
protected:
    Play ThePlay() const override { return {CycleGarage(), kTradeCycle, "gm_vehicle_mimas_trailer_timber_hitch_single"}; }
    void CheckWholeRun(const Rows& full) override {
        EXPECT_EQ(Number(full, "gm_point_sawmill_built"), 1);
        EXPECT_EQ(books_.logsBought, 24);
        EXPECT_EQ(books_.planksSold, 4);
    }
};

// Over fresh saves, in three lanes, each killed once in the cycle: at a random moment, or just
// after the unloading at the sawmill begins, just after it is built, or just after the first sale.
TEST_F(ProgramKillStormTradeCycle, FreshSavesKilledInTheCycleKeepTheirBooksAndStartAgain) {
    const int rounds = StormSize(120);
    const auto deadline = Clock::now() + std::chrono::seconds(30) * std::max(1, rounds / 120);
    constexpr int kLanes = 3;
    const Aim aims[] = {
        {},
        [](const Rows& seen) { return Number(seen, "gm_point_sawmill_resources_logs").value_or(0) > 0; },
        [](const Rows& seen) { return Number(seen, "gm_point_sawmill_built").value_or(0) == 1; },
        [this](const Rows& seen) {
            std::string ignored;
            return seen.count(books_.garageDone) && Read(seen, books_, &ignored).sold > 0;
        },
    };
    // What the kills left: Logs in the sawmill before its build, the sawmill built, Planks sold.
    std::atomic<int> kills{0}, played{0}, unloading{0}, built{0}, sold{0};
    std::vector<std::thread> lanes;
    for (int lane = 0; lane < kLanes; ++lane)
        lanes.emplace_back([&, lane] {
            std::mt19937 random{std::random_device{}()};
            for (int round = lane; round < rounds && Clock::now() < deadline && !HasFailure(); round += kLanes) {
                SCOPED_TRACE("round " + std::to_string(round));
                Rows left;
                if (FreshRound(dir_.file("cycle" + std::to_string(round)), aims[round % 4], random, &left)) ++kills;
                ++played;
                std::string ignored;
                const Ledger l = left.count(books_.garageDone) ? Read(left, books_, &ignored) : Ledger{};
                if (l.built) ++built;
                else if (Number(left, "gm_point_sawmill_resources_logs").value_or(0) > 0) ++unloading;
                if (l.sold > 0) ++sold;
            }
        });
    for (auto& t : lanes) t.join();
    std::cout << "[ kill storm ] trade cycle: " << kills << " kills in " << played << " rounds; left with Logs "
              << "unloaded before the build " << unloading << ", the sawmill built " << built << ", after a sale "
              << sold << "\n";
    EXPECT_GE(kills, std::max(4, played / 2)) << "the storm hardly killed anything";
    // The aimed kills come just after their moment, so some leave the sawmill built.
    if (played >= 12) {
        EXPECT_GT(built, 0) << "no kill came after the build";
    }
}

}  // namespace
