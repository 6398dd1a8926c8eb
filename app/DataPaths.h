#pragma once
#include <string>

// The data folder: "data" beside the program or one level up (an installed or built tree), or
// else the source tree's data folder this program was built from.
std::string FindDataDir(const char* argv0);
