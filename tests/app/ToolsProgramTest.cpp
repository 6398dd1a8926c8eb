/*
 * Runs the real program in a temporary folder with commands, scripts and recordings, and judges it
 * from outside: by exit status, printed output, the values in the save and the size of PNG shots.
 * Scripts are written to disk first and passed by path, and some tests run the program twice or
 * more on one save or on copies of it, so the order of those runs matters. Status 2 stands for a
 * command line or script that cannot be used, and status 3 for a script that stopped before its
 * end.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "support/GuidedPath.h"
#include "support/SqliteFile.h"
#include "support/TestRuntime.h"

// The program's testing aids end to end: --exec, the script lines that reach what the map and the
// world need, the failures a run must not report as success, and --record with its replay.
namespace {

// The stream is a temporary, so it is flushed and closed at the end of its statement; the file is
// complete before its path reaches the program.
std::string Write(const TempDir& dir, const std::string& name, const std::string& text) {
    std::ofstream(dir.file(name)) << text;
    return dir.file(name);
}

// For plain presence or absence; tests that care about order call find with a start offset
// instead.
bool Has(const std::string& out, const std::string& text) {
    return out.find(text) != std::string::npos;
}

TEST(ToolsProgramTest, ExecTeleportsAtStartAndLoadsTheMap) {
    TempDir dir;
    const std::string store = dir.file("save.db");
    std::string out;
    ASSERT_EQ(RunProgram({"--headless", "--store", store, "--exec", "tp forest", "--seconds", "3"}, &out,
                         dir.path().string()),
              0)
        << out;
    EXPECT_EQ(ReadStoredText(store, "gm_general_position"), "forest");
    // The map comes after the start-up's own choice, the garage of a fresh save.
    const size_t tp = out.find("[DebugConsole]: tp forest");
    ASSERT_NE(tp, std::string::npos) << out;
    // Searching from the command's echo onward means a map loaded before the teleport would not
    // count.
    EXPECT_NE(out.find("Loading the \"Map\" scene", tp), std::string::npos) << out;
}

TEST(ToolsProgramTest, ExecQualityChangesTheRendererNotTheStoredSettings) {
    TempDir dir;
    const std::string store = dir.file("save.db");
    // With no --seconds the run ends with the script, so the short wait leaves time for both
    // commands to have run.
    const std::string script = Write(dir, "play.txt", "wait-scene Garage\nwait 0.5\n");
    std::string out;
    ASSERT_EQ(RunProgram({"--headless", "--store", store, "--exec", "quality 2", "--exec", "quality 0",
                          "--script", script},
                         &out, dir.path().string()),
              0)
        << out;
    const size_t high = out.find("quality level is now 2");
    ASSERT_NE(high, std::string::npos) << out;
    EXPECT_NE(out.find("quality level is now 0", high), std::string::npos) << out;  // in the order given
    const std::string dump = DumpStore(store);
    // An empty dump would let the absence check below pass without proving anything.
    ASSERT_FALSE(dump.empty());
    EXPECT_FALSE(Has(dump, "gm_settings")) << dump;  // nothing stored for the settings screen
}

// The table covers an unknown name, a missing argument, one of the wrong type, one out of range
// and one too many. The message must quote the command as given, for example: --exec "tp": tp
// needs one text argument.
TEST(ToolsProgramTest, AnUnknownCommandOrABadArgumentIsExitStatusTwo) {
    const struct {
        const char* command;
        const char* message;
    } cases[] = {{"teleport forest", "unknown command \"teleport\""},
                 {"tp", "tp needs one text argument"},
                 {"quality high", "quality needs a whole number, not \"high\""},
                 {"quality 5", "no quality level 5"},
                 {"close now", "close takes no argument"}};
    for (const auto& c : cases) {
        TempDir dir;
        std::string out;
        EXPECT_EQ(
            RunProgram({"--headless", "--store", dir.file("save.db"), "--exec", c.command, "--seconds", "3"},
                       &out, dir.path().string()),
            2)
            << c.command << "\n"
            << out;
        EXPECT_TRUE(Has(out, std::string("--exec \"") + c.command + "\": " + c.message)) << out;
    }
}

// A script that did not get to its end, or that is no file, is no success.
TEST(ToolsProgramTest, ARunThatEndsBeforeItsScriptOrReadsAFolderFails) {
    TempDir dir;
    const std::string script = Write(dir, "play.txt", "wait-scene Garage\nwait 30\nwait 1\n");
    for (const char* limit : {"--seconds", "--frames"}) {
        std::string out;
        const int status = RunProgram({"--headless", "--store", dir.file("save.db"), "--script", script,
                                       limit, std::string(limit) == "--frames" ? "600" : "10"},
                                      &out, dir.path().string());
        EXPECT_EQ(status, 3) << limit << "\n" << out;
        EXPECT_TRUE(Has(out, "the run ended before the script did, at " + script + ":2: wait 30")) << out;
    }
    // A folder can exist and still not be readable as a script, so it is refused with status 2,
    // unlike the status 3 of a script cut short.
    std::filesystem::create_directories(dir.file("scripts"));
    std::string out;
    EXPECT_EQ(RunProgram({"--headless", "--store", dir.file("save.db"), "--script", dir.file("scripts"),
                          "--seconds", "3"},
                         &out, dir.path().string()),
              2)
        << out;
    EXPECT_TRUE(Has(out, "is a folder, not a file")) << out;
}

// From the sawmill the forest lies off the map's screen: a tap cannot reach it until the map is
// dragged, as a player would drag it.
TEST(ToolsProgramTest, AScriptDragsTheMapToTheForestAndDrivesThere) {
    TempDir dir;
    const std::string store = dir.file("save.db");
    // A stored position makes the program start in the map instead of the garage, which is why
    // both scripts wait for Map first.
    ASSERT_TRUE(WriteStoredValue(store, "gm_general_position", "string", "'sawmill'"));
    std::string out;
    const std::string offScreen = Write(dir, "tap.txt", "wait-scene Map\ntap forest\n");
    // This run fails at its tap, before any trip is chosen, so the second script can start from
    // the sawmill on the same save.
    EXPECT_EQ(RunProgram({"--headless", "--store", store, "--script", offScreen}, &out, dir.path().string()),
              3);
    EXPECT_TRUE(Has(out, "tap forest: \"MapCanvas/mapView/mapContent/Destinations/forest\" cannot be tapped"))
        << out;

    const std::string drive = Write(dir, "drive.txt",
                                    "wait-scene Map\n"
                                    "drag mapView 0 -400\n"
                                    "tap forest\n"
                                    "expect MapSourcePopup/headerText FOREST\n"
                                    "tap MapSourcePopup/Drive\n"
                                    "wait-scene World\n"
                                    "expect-pref gm_general_destination forest\n"
                                    "wait 1\n"
                                    "key E; key E; key E\n"
                                    "key-down W\n"
                                    "wait 3\n"
                                    "key-up W\n"
                                    "expect speedText \"Speed: 0 km/h\"\n");
    ASSERT_EQ(RunProgram({"--headless", "--store", store, "--script", drive}, &out, dir.path().string()), 3)
        << out;
    // The truck is moving: the only check that fails is the last, with the speed it has.
    EXPECT_TRUE(Has(out, "drive.txt:13: expect speedText \"Speed: 0 km/h\": the label")) << out;
    EXPECT_TRUE(Has(out, "shows \"Speed: ")) << out;
    // Together with the check above, this shows that the label held some other speed. The word
    // "shows" keeps the match off the expected text, which the message also quotes.
    EXPECT_FALSE(Has(out, "shows \"Speed: 0 km/h\"")) << out;
    EXPECT_EQ(ReadStoredText(store, "gm_general_destination"), "forest");
    EXPECT_EQ(ReadStoredText(store, "gm_general_position"), "sawmill");  // on the way, not there
}

// The width and height in a PNG file's header.
std::pair<int, int> PngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A PNG opens with an 8-byte signature, then the 4-byte length and 4-byte type of the IHDR
    // chunk, so width starts at byte 16 and height at 20. Zeroed, the buffer gives 0 by 0 for a
    // missing file, which fails the comparison.
    unsigned char h[24] = {};
    in.read(reinterpret_cast<char*>(h), sizeof h);
    // PNG integers are big-endian: 960 is stored as 00 00 03 C0, and 3 * 256 + 192 gives it back.
    // The bytes must be unsigned, or C0 would be sign-extended and spoil the result.
    auto be = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
    return {be(16), be(20)};
}

TEST(ToolsProgramTest, AResizeLineResizesTheWindow) {
    TempDir dir;
    // Two different sizes in one run show that the window follows a later resize too, not just the
    // first. The waits let frames pass between each resize and its shot.
    const std::string script =
        Write(dir, "play.txt",
              "resize 960 540\nwait-scene Garage\nwait 0.2\nshot " + dir.file("a.png") +
                  "\nresize 1024 600\nwait 0.1\nshot " + dir.file("b.png") + "\n");
    std::string out;
    ASSERT_EQ(RunProgram({"--store", dir.file("save.db"), "--script", script}, &out, dir.path().string()), 0)
        << out;
    EXPECT_EQ(PngSize(dir.file("a.png")), std::make_pair(960, 540));
    EXPECT_EQ(PngSize(dir.file("b.png")), std::make_pair(1024, 600));
}

// A windowed run on the offscreen driver, recorded, replayed headless on a copy of the save it
// started from, ends with the very same save.
TEST(ToolsProgramTest, ARecordedWindowedRunReplaysHeadlessToTheSameSave) {
    TempDir dir;
    const std::string start = dir.file("start.db");
    std::string out;
    ASSERT_EQ(RunProgram({"--headless", "--store", start, "--frames", "5"}, &out, dir.path().string()), 0)
        << out;
    ASSERT_TRUE(FinishTutorial(start));
    // Both copies are taken after the tutorial is finished in start.db, so the two runs begin from
    // identical saves and any difference at the end comes from the replay.
    std::filesystem::copy_file(start, dir.file("played.db"));
    std::filesystem::copy_file(start, dir.file("replayed.db"));
    // The script mixes the kinds of input a recording has to carry: taps, typed text, a drag, the
    // wheel, single keys and keys held while others go down and up.
    const std::string play =
        Write(dir, "play.txt",
              std::string(kGaragePurchases) +
                  "key `\ntype quality 0\nkey Return\nkey `\n"
                  "tap playButton\n"
                  "wait-scene Map\n"
                  "drag mapView -100 50 0.3\n"
                  "wheel mapView 1\n"
                  "tap forest\n"
                  "tap logs\n"
                  "tap MapTeleportPopup/Drive\n"
                  "wait-scene World\n"
                  "wait 0.5\n"
                  "key E; key E; key E\n"
                  "key-down W\nwait 2\nkey-down A\nwait 0.7\nkey-up A\nwait 1\nkey-up W\n"
                  "wait 0.5\n");
    const std::string recording = dir.file("recording.txt");
    ASSERT_EQ(RunProgram({"--store", dir.file("played.db"), "--exec", "quality 1", "--script", play,
                          "--record", recording},
                         &out, dir.path().string()),
              0)
        << out;
    std::ifstream in(recording);
    const std::string recorded((std::istreambuf_iterator<char>(in)), {});
    // The --exec command is recorded as a console line, typed text as a type line, and a tap
    // leaves a # line naming its control. The leading newlines tie a match to the start of a line.
    for (const char* line : {"resize 1280 720\n", "\nconsole quality 1\n", "\n# tap purchaseButton\n",
                             "\nkey-down W\n", "\nkey-up A\n", "\ntype quality 0\n", "\nwheel "})
        EXPECT_TRUE(Has(recorded, line)) << line << "\n" << recorded;

    // No --exec here: quality 1 has to come from the recording itself.
    ASSERT_EQ(RunProgram({"--headless", "--store", dir.file("replayed.db"), "--script", recording}, &out,
                         dir.path().string()),
              0)
        << out;
    const std::string played = DumpStore(dir.file("played.db"));
    // These two checks show that the run really chose a trip and bought an upgrade; otherwise two
    // saves in which nothing happened would also compare equal.
    EXPECT_TRUE(Has(played, "'gm_general_destination','string','forest'")) << played;
    EXPECT_TRUE(Has(played, "'gm_vehicle_mimas_upgrade_power'")) << played;
    EXPECT_EQ(DumpStore(dir.file("replayed.db")), played);
}

}  // namespace
