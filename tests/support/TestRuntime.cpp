#include "support/TestRuntime.h"

#include <sys/wait.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "core/events/EventChannels.h"
#include "platform/console/DebugConsole.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Time.h"
#include "platform/services/DevelopmentHost.h"
#include "platform/services/ReviewService.h"
#include "platform/services/UpdateService.h"
#include "platform/tween/Tweener.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiScreen.h"
#include "services/InAppReviewController.h"
#include "services/InAppUpdateController.h"

namespace {
// The store's clients are class-wide on their controllers; each test starts without them.
void ResetStoreServices() {
    InAppReviewController::ResetForTests();
    InAppUpdateController::ResetForTests();
    ReviewService::SetFactory(nullptr);
    UpdateService::SetFactory(nullptr);
    DevelopmentHost::SetForTests(std::nullopt);
}
}  // namespace

void RuntimeTest::SetUp() {
    Runtime::Get().ResetForTests();
    EventChannels::ResetForTests();
    UiScreen::ResetForTests();
    UiInput::ResetForTests();
    DebugConsole::ResetForTests();
    Tweener::ResetForTests();
    ResetStoreServices();
    store_ = std::make_shared<MemoryKeyValueStore>();
    KeyValueStore::SetCurrent(store_);
    EngineLog::SetConsoleEnabled(false);
    EngineLog::SetCapture([this](LogSeverity, std::string_view line) {
        std::lock_guard lock(linesMutex_);
        lines_.emplace_back(line);
    });
}

void RuntimeTest::TearDown() {
    Runtime::Get().ResetForTests();
    EventChannels::ResetForTests();
    UiInput::ResetForTests();
    DebugConsole::ResetForTests();
    Tweener::ResetForTests();
    ResetStoreServices();
    EngineLog::SetCapture(nullptr);
    KeyValueStore::SetCurrent(nullptr);
}

void RuntimeTest::Step(int frames, double delta) {
    for (int i = 0; i < frames; ++i) Runtime::Get().Frame(delta);
}

void RuntimeTest::StepSeconds(double seconds, double delta) {
    const double end = Time::timeAsDouble() + seconds;
    do Runtime::Get().Frame(delta);
    while (Time::timeAsDouble() + 1e-9 < end);
}

bool RuntimeTest::StepUntil(const std::function<bool()>& predicate, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (predicate()) return true;
        Runtime::Get().Frame(1.0 / 60.0);
    }
    return predicate();
}

bool RuntimeTest::Logged(const std::string& line) const { return CountLogged(line) > 0; }

std::vector<std::string> RuntimeTest::logLines() const {
    std::lock_guard lock(linesMutex_);
    return lines_;
}

size_t RuntimeTest::CountLogged(const std::string& line) const {
    std::lock_guard lock(linesMutex_);
    size_t n = 0;
    for (auto& l : lines_)
        if (l.find(line) != std::string::npos) ++n;
    return n;
}

TempDir::TempDir() {
    const char* base = std::getenv("HAULROAD_TEST_TMP");
    std::filesystem::path root = base ? base : std::filesystem::temp_directory_path() / "haulroad-tests";
    static std::atomic<int> counter{0};
    std::random_device rd;
    path_ = root / ("t" + std::to_string(rd()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

static std::string Quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'') out += "'\\''";
        else out += c;
    }
    return out + "'";
}

int RunProgram(const std::vector<std::string>& args, std::string* output, const std::string& home) {
    std::string cmd;
    if (!home.empty())
        cmd += "HOME=" + Quote(home) + " XDG_DATA_HOME=" + Quote(home + "/data") + " ";
    cmd += Quote(HAULROAD_BINARY);
    for (auto& a : args) cmd += " " + Quote(a);
    cmd += " 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return -1;
    std::array<char, 4096> buf{};
    std::string out;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
    const int status = pclose(pipe);
    if (output) *output = out;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
