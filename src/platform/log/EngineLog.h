#pragma once
#include <functional>
#include <string>
#include <string_view>

enum class LogSeverity { Info, Warning, Error };

// The engine's log: every line goes to the console and, once a file is opened, to the log file
// beside the save. Lines are written synchronously and the file is flushed on warnings and
// errors, so the last words of a crash are kept. Thread-safe (spdlog's mutexed sinks).
class EngineLog {
public:
    static void Write(LogSeverity severity, std::string_view line);
    // Adds the file sink; returns false (and keeps logging to the console) if it cannot be opened.
    static bool OpenFile(const std::string& path);
    static void SetConsoleEnabled(bool enabled);
    // Test hook: every line also goes to the capture until it is cleared. Lines may come from
    // any thread (the analytics start-up answers on a worker); the calls are serialised.
    static void SetCapture(std::function<void(LogSeverity, std::string_view)> capture);
    static void Flush();
};
