#pragma once
#include <cstddef>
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
    // The log file's size bound: a game left running for days writes a line per press and event,
    // so past it the file moves to "NAME.1.EXT" (replacing the one before) and a new one starts;
    // the two never hold more than twice this.
    static constexpr size_t kMaxFileBytes = 16u << 20;
    // Adds the file sink, emptied first; returns false (and keeps logging to the console) if it
    // cannot be opened.
    static bool OpenFile(const std::string& path, size_t maxBytes = kMaxFileBytes);
    // Ends the file sink (flushed); the console goes on.
    static void CloseFile();
    static void SetConsoleEnabled(bool enabled);
    // Test hook: every line also goes to the capture until it is cleared. Lines may come from
    // any thread (the analytics start-up answers on a worker); the calls are serialised.
    static void SetCapture(std::function<void(LogSeverity, std::string_view)> capture);
    static void Flush();
};
