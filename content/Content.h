#pragma once
#include <string>

// Where the authored content reads its data and writes its side files.
struct ContentOptions {
    std::string dataDir;  // catalog, world layout, tutorial script
    std::string saveDir;  // the folder of the save: the analytics event log goes beside it
};

inline constexpr const char* kStartupSceneName = "Startup";

// Reads and checks the data files the game cannot start without (the catalog, the world and bay
// layouts, the tutorial script).
// Call it before the save is opened; on failure `error` names the file, the entry and the field.
bool LoadGameContent(const std::string& dataDir, std::string* error);

// Registers every scene ("Startup", "Loading", "Garage", "Map", "World", "Location") and every
// object template with the runtime.
void RegisterContent(const ContentOptions& options);
