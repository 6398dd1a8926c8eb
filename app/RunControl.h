#pragma once
#include <memory>
#include <string>
#include <vector>

class AutoPlayer;
class Backend;
class InputRecorder;
class InputScriptRunner;
struct CommandLine;

// What the command line adds to a run besides the game itself: the debug console commands of
// --exec (run in order at the end of the first frame in which the console has its commands), the
// input script of --script, the bot of --autoplay and the recording of --record. The main loop asks it for each
// frame's length and whether the run is over, and for the exit status at the end.
class RunControl {
public:
    RunControl();
    ~RunControl();
    RunControl(const RunControl&) = delete;
    RunControl& operator=(const RunControl&) = delete;

    // Before the first frame. False, with the message printed and the exit status in `status`,
    // when the script cannot be read or parsed or the recording cannot be written.
    bool Start(const CommandLine& cl, Backend& backend, int* status);
    // The length of the next frame (a script's recorded frame times win over the backend's).
    double FrameDelta(double backendDelta);
    // The script is over, the bot is done (or stuck), or an --exec command failed.
    bool Done() const;
    // After the loop: prints what went wrong, writes the rest of the recording, and returns the
    // exit status (0: everything ran to its end).
    int Finish();

private:
    void RunCommands();

    std::unique_ptr<InputScriptRunner> script_;
    std::unique_ptr<AutoPlayer> autoplay_;
    std::unique_ptr<InputRecorder> recorder_;
    std::vector<std::string> commands_;
    int commandsHook_ = 0;
    int commandsWaited_ = 0;
    bool commandsFailed_ = false;
};
