#pragma once
#include <string_view>

// Something that takes the keyboard before the key bindings do (the debug console). UiInput asks
// it first about every key that goes down and hands it typed text; a key it takes presses nothing.
// Key releases always reach the bindings, so a key held before the handler took the keyboard is
// still let go. Main thread only.
class KeyboardHandler {
public:
    virtual ~KeyboardHandler() = default;
    // True if the key was taken.
    virtual bool OnKeyDown(std::string_view key) = 0;
    // Whether typed text means anything to it now (the console: while open). Text nobody wants
    // is dropped unreported, so a recording does not fill up with the letters of driving keys.
    virtual bool WantsText() const { return false; }
    // Typed text (UTF-8), one or more characters.
    virtual void OnText(std::string_view text) {}
};
