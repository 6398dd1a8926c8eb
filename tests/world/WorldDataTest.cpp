#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/TestRuntime.h"

namespace {

// A world file the World scene cannot be built from stops the start, like a broken catalog: the
// message names the file, and no save is made.
TEST(WorldDataTest, ABrokenWorldFileStopsTheStartBeforeTheSaveOpens) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "data");
    std::filesystem::copy_file(std::string(HAULROAD_SOURCE_DATA_DIR) + "/catalog.json",
                               dir.path() / "data/catalog.json");
    std::ofstream(dir.file("data/world.json")) << "{\"nodes\": [], \"roads\": [], \"points\": []}";
    std::string out;
    const int status = RunProgram(
        {"--headless", "--store", dir.file("save/save.db"), "--data", dir.file("data"), "--frames", "10"},
        &out, dir.path().string());
    EXPECT_EQ(status, 1) << out;
    EXPECT_NE(out.find("world.json"), std::string::npos) << out;
    EXPECT_NE(out.find("nodes"), std::string::npos) << out;
    EXPECT_FALSE(std::filesystem::exists(dir.file("save/save.db")));
}

}  // namespace
