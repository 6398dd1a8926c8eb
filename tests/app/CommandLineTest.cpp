/*
 * Feeds argument lists to the command-line parser and checks both outcomes: a filled result whose
 * fields match the flags, or an empty result with a message in the error string.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {

TEST(CommandLineTest, ParsesEveryFlag) {
    std::string error;
    // A value may follow its flag as the next argument or after an equals sign; --seconds is given
    // both ways in this test.
    auto cl = CommandLine::Parse({"--headless", "--frames", "30", "--seconds=5.5", "--store", "/tmp/s.db", "--data",
                                  "d", "--scene", "World", "--script", "s.txt", "--autodrive",
                                  "--screenshot", "a.png", "--width", "800", "--height", "600"},
                                 &error);
    // Stops the test here on failure, since the lines below dereference the result.
    ASSERT_TRUE(cl) << error;
    EXPECT_TRUE(cl->headless);
    EXPECT_EQ(*cl->frames, 30);
    EXPECT_DOUBLE_EQ(*cl->seconds, 5.5);
    EXPECT_EQ(cl->storePath, "/tmp/s.db");
    EXPECT_EQ(cl->dataDir, "d");
    EXPECT_EQ(cl->scene, "World");
    EXPECT_EQ(cl->scriptPath, "s.txt");
    EXPECT_TRUE(cl->autodrive);
    EXPECT_EQ(cl->screenshotPath, "a.png");
    EXPECT_EQ(cl->width, 800);
    EXPECT_EQ(cl->height, 600);
    EXPECT_FALSE(cl->autoplay);

    cl = CommandLine::Parse({"--autoplay", "--autoplay-shots", "shots", "--seconds", "60"}, &error);
    ASSERT_TRUE(cl) << error;
    EXPECT_TRUE(cl->autoplay);
    EXPECT_EQ(cl->autoplayShots, "shots");
}

TEST(CommandLineTest, RejectsUnknownFlagsAndBadValues) {
    // "3x" catches a parser that stops at the first non-digit, and "--width 10" is a well-formed
    // number that must still be refused.
    const std::vector<std::vector<std::string>> bad = {
        {"--fly"}, {"--frames"}, {"--frames", "ten"}, {"--frames", "-3"}, {"--frames", "3x"},
        {"--seconds", "nan"}, {"--seconds", "0"}, {"--width", "10"}, {"--headless=1"}, {"--store", ""},
        // Two players on one screen, and shots without the bot that takes them.
        {"--autoplay", "--script", "s.txt"}, {"--autoplay-shots", "shots"}, {"--autoplay=1"},
        {"--autoplay", "--record", "play.txt"},
    };
    for (const auto& args : bad) {
        // Fresh for each case, so an earlier message cannot satisfy the check below.
        std::string error;
        EXPECT_FALSE(CommandLine::Parse(args, &error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
    }
}

}  // namespace
