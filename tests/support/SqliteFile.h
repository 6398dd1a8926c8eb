#pragma once
#include <optional>
#include <string>

// Raw reads and writes of a save file, as the sqlite3 shell would do them, for end-to-end tests.
std::optional<std::string> ReadStoredText(const std::string& dbPath, const std::string& key);
bool WriteStoredValue(const std::string& dbPath, const std::string& key, const std::string& kind,
                      const std::string& valueSql);
std::string IntegrityCheck(const std::string& dbPath);
// The whole save as the sqlite3 shell's .dump prints it (empty when the shell cannot read it).
std::string DumpStore(const std::string& dbPath);
// Stores "gm_tutorial_complete" 1 (creating the save if need be): for a test of a fresh save's
// play that is not about the tutorial, whose locks would otherwise hold every other control.
bool FinishTutorial(const std::string& dbPath);
