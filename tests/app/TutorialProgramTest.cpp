#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "support/SqliteFile.h"
#include "support/TestRuntime.h"

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A fresh save follows the tutorial through the garage and the map onto the road, as a player
// does: each popup typed out, then continued; each action step's control tapped while the rest
// is locked. The run quits on the way to the forest; the next start resumes at the map's first
// step, which the garage's play button leads to.
TEST(TutorialProgramTest, AFreshSaveFollowsTheTutorialOntoTheRoadAndResumesAtTheMap) {
    TempDir dir;
    const std::string store = dir.file("save.db");
    const std::string first = dir.file("first.txt");
    std::string continues;
    for (int i = 0; i < 2; ++i) continues += "tap TutorialPopup/Continue\ntap TutorialPopup/Continue\n";
    std::ofstream(first) << "wait-scene Garage\n"
                         << continues  // welcome, the truck
                         << "tap purchaseButton\ntap ChangeSection\ntap trailer_timber_hitch_single\n"
                            "tap purchaseButton\n"
                            "tap TutorialPopup/Continue\ntap TutorialPopup/Continue\n"
                            "tap playButton\nwait-scene Map\n"
                         << continues << "tap TutorialPopup/Continue\ntap TutorialPopup/Continue\n"
                         << "tap forest\ntap TutorialPopup/Continue\ntap TutorialPopup/Continue\n"
                            "tap MapSourcePopup/Drive\nwait-scene World\nwait 1\n";
    std::string out;
    ASSERT_EQ(RunProgram({"--headless", "--store", store, "--script", first, "--seconds", "120"}, &out,
                         dir.path().string()),
              0)
        << out.substr(out.size() > 4000 ? out.size() - 4000 : 0);
    EXPECT_EQ(ReadStoredText(store, "gm_vehicle_mimas_purchased"), "1");
    EXPECT_EQ(ReadStoredText(store, "gm_vehicle_mimas_trailer"), "trailer_timber_hitch_single");
    EXPECT_EQ(ReadStoredText(store, "gm_tutorial_step"), "8");
    EXPECT_EQ(ReadStoredText(store, "gm_tutorial_complete").value_or("0"), "0");
    const std::string events = ReadAll(dir.file("analytics_events.jsonl"));
    size_t at = 0;
    for (const char* name : {"tutorial_begin", "tutorial_truck_bought", "tutorial_trailer_bought",
                             "tutorial_map", "tutorial_first_trip"}) {
        at = events.find(std::string("\"") + name + "\"", at);
        EXPECT_NE(at, std::string::npos) << name << " in order in\n" << events;
    }

    const std::string second = dir.file("second.txt");
    std::ofstream(second) << "wait-scene Garage\ntap playButton\nwait-scene Map\nwait 1\n"
                             "tap TutorialPopup/Continue\ntap TutorialPopup/Continue\n";
    ASSERT_EQ(RunProgram({"--headless", "--store", store, "--script", second, "--seconds", "60"}, &out,
                         dir.path().string()),
              0)
        << out.substr(out.size() > 4000 ? out.size() - 4000 : 0);
    EXPECT_EQ(ReadStoredText(store, "gm_tutorial_step"), "8");
    EXPECT_EQ(IntegrityCheck(store), "ok");
}

}  // namespace
