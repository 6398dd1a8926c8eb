/*
 * Passes each event to the analytics service, then writes the matching log line, both on the
 * caller's thread. Delayed events take another path: they are summed elsewhere first. Their total
 * then returns through the integer overload of Log.
 */
#include "services/Analytics.h"

#include "core/Log.h"
#include "platform/services/AnalyticsService.h"
#include "services/FirebaseAnalyticsManager.h"

namespace {
std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}
}  // namespace

void Analytics::Log(const std::string& name) {
    AnalyticsService::Current().LogEvent(name);
    Tarnwick::Log::Info("Event " + Quoted(name) + " logged to Firebase");
}

void Analytics::Log(const std::string& name, const std::string& parameter, const std::string& value) {
    AnalyticsService::Current().LogEvent(name, parameter, value);
    Tarnwick::Log::Info("Event " + Quoted(name) + " with parameter " + Quoted(parameter) + " and value " +
                        Quoted(value) + " logged to Firebase");
}

void Analytics::Log(const std::string& name, const std::string& parameter, int value) {
    // The service receives the value as a number; only the log line turns it into text.
    AnalyticsService::Current().LogEvent(name, parameter, value);
    Tarnwick::Log::Info("Event " + Quoted(name) + " with parameter " + Quoted(parameter) + " and value " +
                        Quoted(std::to_string(value)) + " logged to Firebase");
}

void Analytics::LogWithDelay(const std::string& name, const std::string& parameter, int value) {
    // Nothing is logged here yet: calls with 100 and 250 within one burst later become one event
    // with 350.
    FirebaseAnalyticsManager::SendDelayedEvent(name, parameter, value);
}
