#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/runtime/Ref.h"
#include "platform/ui/KeyboardHandler.h"

class GameObject;
class Label;

// The in-game debug console for testers: commands registered by name with a description and a
// handler that takes no argument, one string or one whole number, run from the console's command
// line, from an input script's "console" line or from the program's --exec.
//
// The window is drawn with the game's own interface (a canvas above every other, in the
// persistent scene), so it looks the same on every backend and headless tests can read it: the
// output with the commands run and their errors, the command list with the descriptions, and
// the command line. The backquote key opens and closes it; while it is open it takes the
// keyboard (typed text goes to the command line, Return runs it, Up and Down walk the history,
// Escape closes), so no key drives the truck meanwhile, and its panel takes the taps that land
// on it. It only listens to the keyboard once Enable() has been called. Main thread only.
class DebugConsole : public KeyboardHandler {
public:
    static constexpr const char* kToggleKey = "`";
    static constexpr size_t kOutputLines = 12;  // lines of output the window shows
    static constexpr size_t kHistorySize = 50;

    struct Result {
        bool ok = true;
        std::string message;  // what the console printed for the command (the error when not ok)
    };

    static DebugConsole& Current();
    // A fresh console with no commands; tests only.
    static void ResetForTests();

    void AddCommand(const std::string& name, const std::string& description, std::function<void()> handler);
    void AddCommand(const std::string& name, const std::string& description,
                    std::function<void(const std::string&)> handler);
    void AddCommand(const std::string& name, const std::string& description,
                    std::function<void(int)> handler);
    void RemoveCommand(const std::string& name);
    bool HasCommand(std::string_view name) const { return commands_.count(name) > 0; }

    // Parses and runs one command line ("tp forest", "quality 2", "close"). An unknown command, a
    // missing, extra or malformed argument, or an error a handler reports is printed and returned.
    Result Execute(std::string_view line);
    // For a handler: the command failed for this reason (shown in the console, returned by Execute).
    void Error(const std::string& message);
    void Print(const std::string& line);

    void Show();
    void Hide();
    void Toggle() { open_ ? Hide() : Show(); }
    bool isOpen() const { return open_; }

    // Takes the keyboard through UiInput (the backquote key), or gives it back and closes.
    void Enable();
    void Disable();

    // What the window shows.
    const std::vector<std::string>& output() const { return output_; }
    const std::vector<std::string>& history() const { return history_; }
    const std::string& commandLine() const { return input_; }
    // "name <argument> - description" for every command, sorted by name.
    std::vector<std::string> CommandList() const;

    // Sees every command line run other than by typing into the window (scripts, --exec), so the
    // input recorder can write it down; typed ones are replayed from their keys.
    void SetObserver(std::function<void(const std::string&)> observer) { observer_ = std::move(observer); }

    bool OnKeyDown(std::string_view key) override;
    bool WantsText() const override { return open_; }
    void OnText(std::string_view text) override;

private:
    struct Command {
        std::string description;
        std::variant<std::function<void()>, std::function<void(const std::string&)>, std::function<void(int)>>
            handler;
    };
    void Build();
    void Refresh();
    void Recall(int step);

    std::map<std::string, Command, std::less<>> commands_;
    std::vector<std::string> output_;
    std::vector<std::string> history_;
    std::string input_;
    int historyIndex_ = -1;  // -1: the line being typed, else an index into history_
    bool open_ = false;
    bool running_ = false;
    bool typing_ = false;
    std::function<void(const std::string&)> observer_;
    std::string error_;  // set by Error() while a handler runs
    Ref<GameObject> window_;
    Ref<Label> outputLabel_;
    Ref<Label> commandsLabel_;
    Ref<Label> commandLabel_;
};
