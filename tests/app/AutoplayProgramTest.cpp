#include <chrono>
#include <cstdio>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/SqliteFile.h"
#include "support/TestRuntime.h"

namespace {

struct Pref {
    const char* key;
    const char* kind;
    const char* value;  // as SQL
};

// The tutorial done: mimas and its timber trailer owned and selected, the sawmill built, the
// truck at the market with nothing aboard.
const std::vector<Pref> kAfterTutorial = {
    {"gm_tutorial_complete", "int", "1"},
    {"gm_tutorial_step", "int", "124"},
    {"gm_general_coins", "int", "600"},
    {"gm_general_vehicle", "string", "'mimas'"},
    {"gm_vehicle_mimas_purchased", "int", "1"},
    {"gm_vehicle_mimas_trailer_timber_hitch_single", "int", "1"},
    {"gm_vehicle_mimas_trailer", "string", "'trailer_timber_hitch_single'"},
    {"gm_point_sawmill_built", "int", "1"},
    {"gm_general_position", "string", "'market'"},
};

void Seed(const std::string& store, const std::vector<Pref>& prefs) {
    for (const Pref& p : prefs) ASSERT_TRUE(WriteStoredValue(store, p.key, p.kind, p.value)) << p.key;
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

std::string Tail(const std::string& out) {
    return out.substr(out.size() > 4000 ? out.size() - 4000 : 0);
}

size_t TutorialStepCount() {
    std::ifstream in(std::string(HAULROAD_SOURCE_DATA_DIR) + "/tutorial.json");
    const nlohmann::json data = nlohmann::json::parse(in);
    return data.at("steps").size();
}

// The step indices the bot logged as it came to each step, in log order.
std::vector<int> LoggedSteps(const std::string& out) {
    std::vector<int> steps;
    const std::regex line(R"(\[AutoPlayer/[A-Za-z]+\]: Tutorial step (\d+) \()");
    for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator(); ++it)
        steps.push_back(std::stoi((*it)[1]));
    return steps;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The whole tutorial from a fresh save, played by the bot alone through the screen: the run
// ends by itself once the tutorial is complete.
TEST(AutoplayProgramTest, AFreshSaveFollowsTheWholeTutorialAndEndsByItself) {
    TempDir dir;
    const std::string store = dir.file("save.db");
    std::string out;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(RunProgram({"--headless", "--store", store, "--autoplay"}, &out, dir.path().string()), 0) << Tail(out);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("The tutorial played by the bot took %.1f s of wall time\n", wall);

    EXPECT_EQ(ReadStoredText(store, "gm_tutorial_complete"), "1");
    EXPECT_EQ(ReadStoredText(store, "gm_point_sawmill_built"), "1");
    // 1200 coins less mimas (400), its trailer (150) and five Logs (100), plus four Planks sold
    // at 80, paid double (640): the Planks were sold.
    EXPECT_EQ(ReadStoredText(store, "gm_general_coins"), "1190");
    EXPECT_EQ(ReadStoredText(store, "gm_cargo_items_1").value_or(""), "");
    EXPECT_EQ(ReadStoredText(store, "gm_general_position"), "market");

    // Every step once, in order.
    std::vector<int> expected(TutorialStepCount());
    for (size_t i = 0; i < expected.size(); ++i) expected[i] = static_cast<int>(i);
    EXPECT_EQ(LoggedSteps(out), expected);
    // The tutorial asks for the review once, at the sawmill's build; the store's stand-in shows
    // its prompt then and once more when the tutorial completes.
    EXPECT_EQ(Count(out, "Handle event OnRequestReview"), 1);
    EXPECT_EQ(Count(out, "Handle event OnTutorialComplete"), 1);
    EXPECT_EQ(Count(out, "[LocalReviewService/LaunchReviewFlow]: a store would show its rating prompt"), 2);
    EXPECT_EQ(Count(ReadFile(dir.file("analytics_events.jsonl")), "\"tutorial_complete\""), 1);
    EXPECT_EQ(Count(out, "autoplay: "), 0) << Tail(out);
    EXPECT_EQ(IntegrityCheck(store), "ok");
}

// An hour of game time after the tutorial: the bot trades through the screen alone (its drivers at
// the wheel), sells, and ends richer than it started. A shorter run can end while the bot's coins
// sit in a factory's stock or on the trailer, so richer is judged over enough round trips.
TEST(AutoplayProgramTest, AfterTheTutorialTheTradeLoopSellsAndMakesMoney) {
    TempDir dir;
    const std::string store = dir.file("save.db");
    Seed(store, kAfterTutorial);
    std::string out;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(RunProgram({"--headless", "--store", store, "--autoplay", "--seconds", "3600"}, &out,
                         dir.path().string()),
              0)
        << Tail(out);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("an hour of game time of the trade loop took %.1f s of wall time\n", wall);
    const int coins = std::stoi(ReadStoredText(store, "gm_general_coins").value_or("0"));
    EXPECT_GT(coins, 600) << Tail(out);
    // Every sale is the bot's own press of the market's unload button.
    EXPECT_GE(Count(out, "at the market: tap PointLoadingPopup/actionButton"), 1) << Tail(out);
    // It went round more than one source.
    EXPECT_GE(Count(out, "Next: buy "), 2) << Tail(out);
    EXPECT_EQ(Count(out, "autoplay: "), 0) << Tail(out);
    EXPECT_EQ(IntegrityCheck(store), "ok");
}

// A bot that cannot go on says what it was trying and ends the run with status 3, the save
// untouched by what it could not do.
TEST(AutoplayProgramTest, ABotThatCannotGoOnEndsWithStatusThreeNamingWhatItTried) {
    struct Case {
        const char* name;
        std::vector<Pref> prefs;
        std::string says;
    };
    const std::vector<Case> cases = {
        // 100 coins cannot buy the first truck: its purchase button's presses change nothing.
        {"a refused purchase",
         {{"gm_tutorial_complete", "int", "1"}, {"gm_general_coins", "int", "100"}},
         "\"buy the truck mimas: tap purchaseButton\" done 9 times in a row without effect"},
        // A resumed tutorial whose step belongs to the loading bay, with the truck in the garage:
        // the bay never comes.
        {"a scene that never comes",
         {{"gm_tutorial_step", "int", "26"}},
         "waiting to see the Location scene for tutorial step 26"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string store = dir.file("save.db");
        Seed(store, c.prefs);
        std::string out;
        EXPECT_EQ(RunProgram({"--headless", "--store", store, "--autoplay", "--seconds", "600"}, &out,
                             dir.path().string()),
                  3)
            << Tail(out);
        EXPECT_NE(out.find("haulroad: autoplay: "), std::string::npos) << Tail(out);
        EXPECT_NE(out.find(c.says), std::string::npos) << Tail(out);
    }
}

// Width and height of a PNG file from its header, or 0 x 0.
std::pair<int, int> PngSize(const std::string& path) {
    const std::string data = ReadFile(path);
    if (data.size() < 24 || data.compare(1, 3, "PNG") != 0) return {0, 0};
    auto be32 = [&](size_t at) {
        return (static_cast<unsigned char>(data[at]) << 24) | (static_cast<unsigned char>(data[at + 1]) << 16) |
               (static_cast<unsigned char>(data[at + 2]) << 8) | static_cast<unsigned char>(data[at + 3]);
    };
    return {static_cast<int>(be32(16)), static_cast<int>(be32(20))};
}

// Windowed (SDL's offscreen driver here), the bot saves each tutorial step's screen as it plays:
// the garage's eight steps, then the map's first, in the window's size.
TEST(AutoplayProgramTest, WindowedTheBotSavesAScreenshotOfEachTutorialStep) {
    TempDir dir;
    const std::string store = dir.file("save.db");
    const std::string shots = dir.file("shots");
    std::string out;
    ASSERT_EQ(RunProgram({"--store", store, "--autoplay", "--autoplay-shots", shots, "--width", "1280", "--height",
                          "720", "--seconds", "25"},
                         &out, dir.path().string()),
              0)
        << Tail(out);
    for (const char* name : {"step_000_Garage.png", "step_001_Garage.png", "step_002_Garage.png", "step_005_Garage.png",
                             "step_007_Garage.png", "step_008_Map.png"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(PngSize(shots + "/" + name), std::make_pair(1280, 720));
    }
}

}  // namespace
