/*
 * Runs text commands and mirrors their state in a window. A line arrives through Execute(), either
 * directly or from OnKeyDown() on Return; it is split into words, checked against the command's
 * handler type and run, and failures are printed, logged and returned. The output, history and
 * input line live in the console itself, so it works without a window. Changes to what is shown
 * end in Refresh(), which copies that state into the labels once Show() has built them. `typing_`
 * and `running_` mark the time when a typed line or a handler is running.
 */
#include "platform/console/DebugConsole.h"

#include <cctype>
#include <charconv>

#include "platform/log/EngineLog.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiInput.h"

namespace {

// Hands out the pointer itself by reference so that ResetForTests() can replace the console. A
// reference taken from Current() before that is no longer valid afterwards.
DebugConsole*& Instance() {
    static DebugConsole* instance = new DebugConsole();
    return instance;
}

// Splits on runs of whitespace and yields no empty words: "  tp   forest " gives "tp" and
// "forest". The casts matter because std::isspace is undefined for negative char values.
std::vector<std::string> Words(std::string_view s) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        const size_t start = i;
        while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        if (i > start) out.emplace_back(s.substr(start, i - start));
    }
    return out;
}

constexpr int kSortOrder = 1000;  // above every screen and popup
constexpr float kWindowHeight = 600.0f;

}  // namespace

DebugConsole& DebugConsole::Current() {
    return *Instance();
}

void DebugConsole::ResetForTests() {
    // UiInput holds a pointer to the console, so it must let go before the console is deleted.
    if (UiInput::Current().keyboardHandler() == Instance()) UiInput::Current().SetKeyboardHandler(nullptr);
    delete Instance();
    Instance() = new DebugConsole();
}

// The overload chosen fixes the handler's variant index (0 no argument, 1 text, 2 number), which
// CommandList() and Execute() test by number. Adding a name again replaces the command. A name
// containing a space could not be run, since Execute() looks up only the first word.
void DebugConsole::AddCommand(const std::string& name, const std::string& description,
                              std::function<void()> handler) {
    commands_[name] = Command{description, std::move(handler)};
    Refresh();
}

void DebugConsole::AddCommand(const std::string& name, const std::string& description,
                              std::function<void(const std::string&)> handler) {
    commands_[name] = Command{description, std::move(handler)};
    Refresh();
}

void DebugConsole::AddCommand(const std::string& name, const std::string& description,
                              std::function<void(int)> handler) {
    commands_[name] = Command{description, std::move(handler)};
    Refresh();
}

void DebugConsole::RemoveCommand(const std::string& name) {
    commands_.erase(name);
    Refresh();
}

std::vector<std::string> DebugConsole::CommandList() const {
    std::vector<std::string> out;
    for (const auto& [name, command] : commands_) {
        std::string argument;
        if (command.handler.index() == 1) argument = " <text>";
        if (command.handler.index() == 2) argument = " <number>";
        out.push_back(name + argument + " - " + command.description);
    }
    return out;
}

void DebugConsole::Print(const std::string& line) {
    output_.push_back(line);
    // Drops the oldest 100 lines in one go: the 201st line leaves 101.
    if (output_.size() > 200) output_.erase(output_.begin(), output_.begin() + 100);
    Refresh();
}

void DebugConsole::Error(const std::string& message) {
    // Only the first error of a run is kept, and a call made while no handler runs is ignored.
    if (running_ && error_.empty()) error_ = message;
}

DebugConsole::Result DebugConsole::Execute(std::string_view line) {
    const std::vector<std::string> words = Words(line);
    Result result;
    if (words.empty()) return result;
    // The observer gets the line as it came in, before any check, so commands that fail are seen
    // too. Blank lines have already returned as ok.
    if (!typing_ && observer_) observer_(std::string(line));
    std::string joined = words.front();
    for (size_t i = 1; i < words.size(); ++i) joined += " " + words[i];
    Print("> " + joined);
    // Only a repeat of the latest entry is skipped; the same command further back is stored again.
    // Failed commands are kept as well, so they can be recalled and corrected.
    if (history_.empty() || history_.back() != joined) history_.push_back(joined);
    if (history_.size() > kHistorySize) history_.erase(history_.begin());
    historyIndex_ = -1;

    // Shared exit for every failure: fills in the result, prints the reason in red and logs it
    // with the command line.
    auto fail = [&](std::string why) {
        result.ok = false;
        result.message = std::move(why);
        Print("<color=#ff6b6b>" + result.message + "</color>");
        EngineLog::Write(LogSeverity::Warning, "[DebugConsole]: " + joined + ": " + result.message);
        return result;
    };
    const auto it = commands_.find(words.front());
    if (it == commands_.end()) return fail("unknown command \"" + words.front() + "\"");
    // Refers into the map, so it must not be used once the handler has run, as the handler may
    // remove the command.
    const std::string& name = it->first;
    const Command command = it->second;  // a handler may remove its own command
    const size_t wanted = command.handler.index() == 0 ? 0 : 1;
    if (words.size() - 1 != wanted) {
        if (wanted == 0) return fail(name + " takes no argument");
        return fail(name +
                    (command.handler.index() == 1 ? " needs one text argument" : " needs one whole number"));
    }
    int number = 0;
    if (command.handler.index() == 2) {
        const std::string& arg = words[1];
        // The whole word must be a number that fits an int: "-3" passes, while "2x" stops before
        // its end, "+2" is not accepted by from_chars and "99999999999" is out of range.
        auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), number);
        if (ec != std::errc{} || end != arg.data() + arg.size())
            return fail(name + " needs a whole number, not \"" + arg + "\"");
    }
    EngineLog::Write(LogSeverity::Info, "[DebugConsole]: " + joined);
    running_ = true;
    // Clears what an earlier command reported, so a non-empty `error_` after the call comes from
    // this run.
    error_.clear();
    // The three handler types take different arguments, so the call is picked at compile time for
    // each; a plain if would not compile.
    std::visit(
        [&](const auto& handler) {
            using H = std::decay_t<decltype(handler)>;
            if constexpr (std::is_same_v<H, std::function<void()>>)
                handler();
            else if constexpr (std::is_same_v<H, std::function<void(int)>>)
                handler(number);
            else
                handler(words[1]);
        },
        command.handler);
    running_ = false;
    if (!error_.empty()) return fail(error_);
    return result;
}

void DebugConsole::Show() {
    // The window is built on first use, so a console that is never shown creates no interface
    // objects.
    if (!window_) Build();
    open_ = true;
    if (window_) window_->SetActive(true);
    Refresh();
}

void DebugConsole::Hide() {
    open_ = false;
    if (window_) window_->SetActive(false);
}

void DebugConsole::Enable() {
    UiInput::Current().SetKeyboardHandler(this);
}

void DebugConsole::Disable() {
    // Another handler may have taken the keyboard since Enable(), and that one is left in place.
    if (UiInput::Current().keyboardHandler() == this) UiInput::Current().SetKeyboardHandler(nullptr);
    Hide();
}

// True means the key was used up. While the console is closed only the toggle key is, and other
// keys are left to the caller.
bool DebugConsole::OnKeyDown(std::string_view key) {
    if (key == kToggleKey) {
        Toggle();
        return true;
    }
    if (!open_) return false;
    if (key == "Return" || key == "Keypad Enter") {
        // Copied and cleared first, so the refreshes during Execute() already show an empty
        // command line.
        const std::string line = input_;
        input_.clear();
        // Keeps the observer from being told about this line.
        typing_ = true;
        Execute(line);
        typing_ = false;
    } else if (key == "Backspace") {
        // Drop one whole UTF-8 character.
        while (!input_.empty() && (static_cast<unsigned char>(input_.back()) & 0xC0) == 0x80)
            input_.pop_back();
        // The loop above removed the continuation bytes; this removes the first byte. For "é" (C3
        // A9) it drops A9, then C3 goes here.
        if (!input_.empty()) input_.pop_back();
    } else if (key == "Up") {
        Recall(-1);
    } else if (key == "Down") {
        Recall(1);
    } else if (key == "Escape") {
        Hide();
    }
    Refresh();
    return true;  // every other key belongs to the command line while the console is open
}

void DebugConsole::OnText(std::string_view text) {
    if (!open_) return;
    for (char c : text)
        if (c != '`' && c != '\n' && c != '\r') input_ += c;  // the toggle key's own character too
    Refresh();
}

// Walking starts just past the newest entry. With 3 entries, the first Up goes from 3 to 2, the
// newest, and further Ups stop at 0. Stepping down past the newest ends the walk with an empty
// line; text typed before the walk is not kept.
void DebugConsole::Recall(int step) {
    if (history_.empty()) return;
    int index = historyIndex_ < 0 ? static_cast<int>(history_.size()) : historyIndex_;
    index += step;
    if (index < 0) index = 0;
    if (index >= static_cast<int>(history_.size())) {
        historyIndex_ = -1;
        input_.clear();
        return;
    }
    historyIndex_ = index;
    input_ = history_[static_cast<size_t>(index)];
}

// Creates the canvas once and keeps it across scene loads. The members are assigned at the end,
// and Refresh() fills the labels that start out empty here.
void DebugConsole::Build() {
    GameObject* root = UiFactory::Canvas("DebugConsoleCanvas", kSortOrder);
    GameObject::DontDestroyOnLoad(root);
    Image* panel = UiFactory::Image(root, "DebugConsole", {}, Color::Rgba32(12, 14, 20, 255));
    UiFactory::Place(panel, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, kWindowHeight});
    GameObject* p = panel->gameObject();

    Label* title = UiFactory::Label(p, "consoleTitle", "<b>Debug console</b>   (` or Escape closes)", 30);
    UiFactory::Place(title, {0, 1}, {1, 1}, {0, 1}, {24, -12}, {-48, 44});
    title->SetAlignment(Label::Alignment::Left);
    title->SetColor(Color::Rgba32(150, 200, 255));

    Label* output = UiFactory::Label(p, "consoleOutput", "", 28);
    // Starts at 80 to clear the command line below, which begins at 14 and is 56 high, so it ends
    // at 70.
    UiFactory::Place(output, {0, 0}, {0.62f, 1}, {0, 0}, {24, 80}, {-36, -146});
    output->SetAlignment(Label::Alignment::BottomLeft);
    output->SetColor(Color::Rgba32(230, 230, 230));

    Image* column = UiFactory::Image(p, "consoleCommandsPanel", {}, Color::Rgba32(30, 34, 44, 255));
    UiFactory::Place(column, {0.62f, 0}, {1, 1}, {0, 0}, {12, 80}, {-36, -146});
    column->SetRaycastTarget(false);
    Label* commands = UiFactory::Label(column->gameObject(), "consoleCommands", "", 26);
    commands->GetComponent<RectTransform>()->Stretch();
    UiFactory::Place(commands, {0, 0}, {1, 1}, {0, 0}, {16, 8}, {-32, -16});
    commands->SetAlignment(Label::Alignment::TopLeft);
    commands->SetColor(Color::Rgba32(210, 220, 235));

    Image* line = UiFactory::Image(p, "consoleCommandLine", {}, Color::Rgba32(0, 0, 0, 255));
    UiFactory::Place(line, {0, 0}, {1, 0}, {0, 0}, {16, 14}, {-32, 56});
    Label* command = UiFactory::Label(line->gameObject(), "commandLine", "", 30);
    UiFactory::Place(command, {0, 0}, {1, 1}, {0, 0}, {14, 0}, {-28, 0});
    command->SetAlignment(Label::Alignment::Left);
    // Typed markup such as <b> shows as plain characters, so the line reads exactly as it will be
    // run.
    command->SetRichText(false);
    command->SetWordWrap(false);
    command->SetColor(Color::Rgba32(120, 255, 140));

    Button* close = UiFactory::Button(p, "Close", "Close");
    UiFactory::Place(close, {1, 1}, {1, 1}, {1, 1}, {-16, -10}, {150, 48});
    close->GetComponent<Image>()->SetColor(Color::Rgba32(70, 80, 100));
    if (GameObject* text = close->gameObject()->FindChild("Text"))
        text->GetComponent<Label>()->SetFontSize(28);
    close->onClick.AddListener([this] { Hide(); });

    window_ = root;
    outputLabel_ = output;
    commandsLabel_ = commands;
    commandLabel_ = command;
}

// Rewrites all three texts from the stored state. It does nothing before the window exists, so
// commands can be registered and run without one.
void DebugConsole::Refresh() {
    if (!window_) return;
    if (Label* out = outputLabel_.get()) {
        std::string text;
        // With 15 lines stored it starts at index 3 and shows the last 12; with 12 or fewer it
        // starts at 0, which also keeps the unsigned subtraction from wrapping.
        const size_t from = output_.size() > kOutputLines ? output_.size() - kOutputLines : 0;
        for (size_t i = from; i < output_.size(); ++i) text += (i > from ? "\n" : "") + output_[i];
        out->SetText(text);
    }
    if (Label* list = commandsLabel_.get()) {
        std::string text = "<b>Commands</b>";
        for (const std::string& c : CommandList()) text += "\n" + c;
        list->SetText(text);
    }
    if (Label* line = commandLabel_.get()) line->SetText("> " + input_ + "_");
}
