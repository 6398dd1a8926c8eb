#pragma once
#include <optional>
#include <string>
#include <vector>

// The program's options. Every flag is optional; see Usage() for their meaning.
struct CommandLine {
    bool headless = false;
    bool help = false;
    std::optional<long> frames;
    std::optional<double> seconds;
    std::string storePath;     // empty: the default save in the user's data folder
    std::string dataDir;       // empty: the data folder found beside the program or in the source tree
    std::string scene;         // empty: the start-up choice (garage or map)
    std::string scriptPath;
    std::string recordPath;            // write the player's input here as a replayable script
    std::vector<std::string> exec;     // debug console commands run at start, in order
    std::string screenshotPath;
    std::string probeUrl;      // empty: the built-in address of the internet check
    bool autodrive = false;
    bool autoplay = false;          // the bot plays (implies autodrive)
    std::string autoplayShots;      // the bot saves a screenshot of each tutorial step here
    int width = 1280;
    int height = 720;

    static std::string Usage();
    // Parses argv; on a bad flag or value returns nullopt and writes the reason to `error`.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string* error);
};
