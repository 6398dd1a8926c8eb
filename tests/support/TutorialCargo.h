#pragma once
#include <string>

// The cargo strings the tutorial stores for its first trailer, written exactly as it writes them
// (short float forms such as -0.78 and 1.665): five Logs, and four Planks.
std::string TutorialLogs();
std::string TutorialPlanks();
