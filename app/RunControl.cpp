#include "app/RunControl.h"

#include <filesystem>
#include <iostream>

#include "app/CommandLine.h"
#include "bot/AutoPlayer.h"
#include "platform/console/DebugConsole.h"
#include "platform/desktop/DesktopBackend.h"
#include "platform/runtime/Runtime.h"
#include "platform/script/InputRecorder.h"
#include "platform/script/InputScriptRunner.h"

namespace {
constexpr int kExitStartup = 1;
constexpr int kExitUsage = 2;
}  // namespace

RunControl::RunControl() = default;

RunControl::~RunControl() {
    if (commandsHook_) Runtime::Get().RemoveHook(commandsHook_);
}

bool RunControl::Start(const CommandLine& cl, Backend& backend, int* status) {
    if (!cl.recordPath.empty()) {
        std::string note;
        if (!cl.scene.empty()) note += " --scene " + cl.scene;
        if (cl.autodrive) note += " --autodrive";
        if (!note.empty()) note = "The run was started with" + note + ": give the replay the same.";
        std::string error;
        recorder_ = InputRecorder::Open(cl.recordPath, note, &error);
        if (!recorder_) {
            std::cerr << "haulroad: " << error << "\n";
            *status = kExitStartup;
            return false;
        }
    }
    // A script plays the player's part; the run ends with it (status 3 when a line fails).
    if (!cl.scriptPath.empty()) {
        script_ = std::make_unique<InputScriptRunner>(InputScriptRunner::FromFile(cl.scriptPath));
        if (script_->failed()) {
            std::cerr << "haulroad: " << script_->error() << "\n";
            *status = script_->exitStatus();
            return false;
        }
        Backend* b = &backend;
        script_->SetScreenshot([b](const std::string& file) { return b->SaveScreenshot(file); });
        if (auto* desktop = dynamic_cast<DesktopBackend*>(&backend))
            script_->SetResize([desktop](int w, int h) { desktop->SetWindowSize(w, h); });
    }
    if (cl.autoplay) {
        autoplay_ = std::make_unique<AutoPlayer>();
        // Without a limit the bot's run is the tutorial; with one it trades on until the limit.
        autoplay_->SetStopAfterTutorial(!cl.frames && !cl.seconds);
        if (!cl.autoplayShots.empty()) {
            std::error_code ec;
            std::filesystem::create_directories(cl.autoplayShots, ec);
            Backend* b = &backend;
            const std::filesystem::path dir = cl.autoplayShots;
            autoplay_->SetStepShots([b, dir](const std::string& file) { return b->SaveScreenshot((dir / file).string()); });
        }
    }
    commands_ = cl.exec;
    if (!commands_.empty())
        commandsHook_ = Runtime::Get().AddHook(Runtime::Phase::EndOfFrame, [this] { RunCommands(); });
    // After the commands' hook: at the end of the first frame the commands run before line one.
    if (script_) script_->Attach();
    if (autoplay_) autoplay_->Attach();
    return true;
}

void RunControl::RunCommands() {
    // The commands exist once the persistent application object has started (its second frame);
    // past a few frames an unknown name is reported as such.
    constexpr int kFramesToWait = 30;
    if (DebugConsole::Current().CommandList().empty() && ++commandsWaited_ < kFramesToWait) return;
    Runtime::Get().RemoveHook(commandsHook_);
    commandsHook_ = 0;
    for (const std::string& command : commands_) {
        const DebugConsole::Result result = DebugConsole::Current().Execute(command);
        if (!result.ok) {
            // One write: the analytics service may be logging from its worker thread.
            std::cerr << ("haulroad: --exec \"" + command + "\": " + result.message + "\n");
            commandsFailed_ = true;
            return;
        }
    }
}

double RunControl::FrameDelta(double backendDelta) {
    const double delta = script_ ? script_->FrameDelta(backendDelta) : backendDelta;
    if (recorder_) recorder_->BeginFrame(delta);
    return delta;
}

bool RunControl::Done() const {
    return commandsFailed_ || (script_ && script_->done()) || (autoplay_ && autoplay_->done());
}

int RunControl::Finish() {
    int status = 0;
    if (commandsFailed_) status = kExitUsage;
    if (script_ && script_->failed()) {
        std::cerr << ("haulroad: " + script_->error() + "\n");
        if (status == 0) status = script_->exitStatus();
    } else if (script_ && !script_->done() && status == 0) {
        // A frame or time limit (or the player) ended the run first: the script did not pass.
        std::cerr << ("haulroad: the run ended before the script did, at " + script_->Where() + "\n");
        status = InputScriptRunner::kExitFailed;
    }
    if (autoplay_ && autoplay_->failed()) {
        std::cerr << ("haulroad: " + autoplay_->error() + "\n");
        if (status == 0) status = AutoPlayer::kExitFailed;
    }
    if (autoplay_) autoplay_->Detach();
    if (script_) script_->Detach();
    if (recorder_ && !recorder_->Finish()) {
        std::cerr << "haulroad: the recording " << recorder_->path() << " was not written completely\n";
        if (status == 0) status = kExitStartup;
    }
    return status;
}
