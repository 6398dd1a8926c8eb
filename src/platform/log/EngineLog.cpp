/*
 * Sends each log line to up to three receivers: the console logger, the file logger and a capture
 * function. All of them live in one shared Sinks, guarded by its mutex. Callers copy out what they
 * need under that lock and do the slow writing after releasing it.
 */
#include "platform/log/EngineLog.h"

#include <memory>
#include <mutex>

#include <spdlog/details/file_helper.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

namespace {
struct Sinks {
    std::mutex mutex;
    std::shared_ptr<spdlog::logger> console;
    std::shared_ptr<spdlog::logger> file;
    bool consoleEnabled = true;
    std::function<void(LogSeverity, std::string_view)> capture;
    std::mutex captureMutex;  // one capture call at a time, whichever thread logs
};
Sinks& S() {
    static Sinks s;
    return s;
}
spdlog::level::level_enum Level(LogSeverity s) {
    switch (s) {
        case LogSeverity::Info:
            return spdlog::level::info;
        case LogSeverity::Warning:
            return spdlog::level::warn;
        case LogSeverity::Error:
            return spdlog::level::err;
    }
    // Reached only by a value outside the enum, which is logged as info.
    return spdlog::level::info;
}
}  // namespace

void EngineLog::Write(LogSeverity severity, std::string_view line) {
    auto& s = S();
    std::function<void(LogSeverity, std::string_view)> capture;
    std::shared_ptr<spdlog::logger> console, file;
    {
        // The copied shared_ptrs keep both loggers alive for this call, even if CloseFile runs on
        // another thread meanwhile.
        std::lock_guard lock(s.mutex);
        if (!s.console && s.consoleEnabled) {
            s.console = std::make_shared<spdlog::logger>("console",
                                                         std::make_shared<spdlog::sinks::stdout_sink_mt>());
            s.console->set_pattern("%L %v");
        }
        console = s.consoleEnabled ? s.console : nullptr;
        file = s.file;
        capture = s.capture;
    }
    const auto level = Level(severity);
    // The line is passed as an argument, not as the format string, so braces in it are printed as
    // they are.
    if (console) console->log(level, "{}", line);
    if (file) {
        file->log(level, "{}", line);
        if (severity != LogSeverity::Info) file->flush();
    }
    // A capture must not call Write itself: that would lock captureMutex twice on one thread.
    if (capture) {
        std::lock_guard lock(s.captureMutex);
        capture(severity, line);
    }
}

// The logger is stored only once everything has opened, so a failure leaves the logger in use as
// it was.
bool EngineLog::OpenFile(const std::string& path, size_t maxBytes) {
    try {
        // The rotating sink appends; each run starts its file afresh as before.
        spdlog::details::file_helper helper;
        helper.open(path, /*truncate=*/true);
        helper.close();
        auto logger = std::make_shared<spdlog::logger>(
            "file", std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, maxBytes, /*max_files=*/1));
        logger->set_pattern("%Y-%m-%d %H:%M:%S.%e %l %v");
        std::lock_guard lock(S().mutex);
        S().file = logger;
        return true;
    } catch (const spdlog::spdlog_ex&) {
        return false;
    }
}

void EngineLog::CloseFile() {
    std::shared_ptr<spdlog::logger> file;
    {
        std::lock_guard lock(S().mutex);
        // Taken out under the lock and flushed outside it; a Write that copied the logger earlier
        // may still finish its line.
        file = std::move(S().file);
        S().file = nullptr;
    }
    if (file) file->flush();
}

void EngineLog::SetConsoleEnabled(bool enabled) {
    std::lock_guard lock(S().mutex);
    S().consoleEnabled = enabled;
}

// A Write that has already copied the previous capture may still call it after this returns.
void EngineLog::SetCapture(std::function<void(LogSeverity, std::string_view)> capture) {
    std::lock_guard lock(S().mutex);
    S().capture = std::move(capture);
}

void EngineLog::Flush() {
    std::shared_ptr<spdlog::logger> console, file;
    {
        std::lock_guard lock(S().mutex);
        console = S().console;
        file = S().file;
    }
    if (console) console->flush();
    if (file) file->flush();
}
