#pragma once
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

// The game's program running beside the test, for what RunProgram cannot do: signal it while it
// runs, run two at once, or read its peak memory. Output (stdout and stderr) goes to a file.
// A process still running when the object goes is killed.
class ProgramProcess {
public:
    // Starts the program with `args`; HOME and XDG_DATA_HOME point into `home` when it is given.
    ProgramProcess(const std::vector<std::string>& args, const std::string& outputFile,
                   const std::string& home = {});
    ~ProgramProcess();
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    bool started() const { return pid_ > 0; }
    void Signal(int signal) const;
    // Waits up to `seconds` of wall time for the end. The exit status, 128 + the signal when a
    // signal ended it, or nothing when it still runs.
    std::optional<int> Wait(double seconds);
    // The process's peak resident memory in KiB, known once it has ended.
    long peakRssKb() const { return peakRssKb_; }
    std::string output() const;

private:
    pid_t pid_ = -1;
    std::string outputFile_;
    long peakRssKb_ = 0;
};
