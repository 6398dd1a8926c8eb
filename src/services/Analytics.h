#pragma once
#include <string>

// The one door through which the game reports what the player does: each call logs the event to
// the analytics service and writes a matching information line to the game's log. Bursts of
// money events go through LogWithDelay, which folds them (FirebaseAnalyticsManager).
// Main thread, except that logging itself is safe from any thread.
class Analytics {
public:
    // Event "name" logged to Firebase
    static void Log(const std::string& name);
    // Event "name" with parameter "parameter" and value "value" logged to Firebase
    static void Log(const std::string& name, const std::string& parameter, const std::string& value);
    static void Log(const std::string& name, const std::string& parameter, int value);
    // Same as FirebaseAnalyticsManager::SendDelayedEvent.
    static void LogWithDelay(const std::string& name, const std::string& parameter, int value);
};
