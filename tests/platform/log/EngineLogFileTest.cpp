#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/log/EngineLog.h"
#include "support/TestRuntime.h"

namespace {

std::string Text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// A long run writes far more than the bound: the file and the one it moved aside stay within it,
// the newest lines are in the file, and no third file appears. A new run starts the file afresh.
TEST(EngineLogFileTest, TheLogFileStaysWithinItsBoundOverALongRunAndStartsEmpty) {
    TempDir dir;
    const std::string path = dir.file("haulroad.log");
    constexpr size_t kBound = 64 * 1024;
    std::ofstream(path) << "a line of the run before\n";
    ASSERT_TRUE(EngineLog::OpenFile(path, kBound));
    EngineLog::SetConsoleEnabled(false);
    const std::string filler(90, 'x');
    for (int i = 0; i < 20000; ++i) EngineLog::Write(LogSeverity::Info, "line " + std::to_string(i) + " " + filler);
    EngineLog::Write(LogSeverity::Warning, "the last line");
    EngineLog::CloseFile();
    EngineLog::SetConsoleEnabled(true);

    const std::string aside = dir.file("haulroad.1.log");
    ASSERT_TRUE(std::filesystem::exists(aside));
    EXPECT_LE(std::filesystem::file_size(path), kBound);
    EXPECT_LE(std::filesystem::file_size(aside), kBound);
    EXPECT_GT(std::filesystem::file_size(aside), kBound / 2);
    EXPECT_NE(Text(path).find("the last line"), std::string::npos);
    EXPECT_EQ(Text(aside).find("a line of the run before"), std::string::npos);
    int files = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 2);

    ASSERT_TRUE(EngineLog::OpenFile(path, kBound));
    EngineLog::SetConsoleEnabled(false);
    EngineLog::Write(LogSeverity::Warning, "the next run");
    EngineLog::CloseFile();
    EngineLog::SetConsoleEnabled(true);
    const std::string next = Text(path);
    EXPECT_NE(next.find("the next run"), std::string::npos);
    EXPECT_EQ(next.find("the last line"), std::string::npos);
}

}  // namespace
