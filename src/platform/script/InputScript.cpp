/*
 * Turns the text of an input script into a list of ScriptAction records, or into one message about
 * the first action it cannot accept. Parse cuts the text into lines and has Segments cut each line
 * at its semicolons; ParseAction then splits a piece into tokens, chooses the branch by the first
 * one and fills in the fields that command uses. The pieces handed down are views into the
 * caller's text, while the strings stored in an action are copies that outlive it. Quote is the
 * counterpart for writing, giving text in a form that TextArgument reads back unchanged.
 */
#include "platform/script/InputScript.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>

#include "platform/input/KeyNames.h"

namespace {

using Kind = ScriptAction::Kind;

// The result is still a view into the same characters, which lets callers compute offsets between
// a trimmed piece and its tokens.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Splits at whitespace only and knows nothing of quotes, so a quoted text with spaces becomes
// several tokens; text arguments are therefore read from the untokenised rest of the action.
std::vector<std::string_view> Tokens(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        const size_t start = i;
        while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        if (i > start) out.push_back(s.substr(start, i - start));
    }
    return out;
}

std::optional<double> Number(std::string_view token) {
    // strtod needs a terminated string, which a view does not promise, hence the copy.
    const std::string copy(token);
    if (copy.empty()) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(copy.c_str(), &end);
    // Beyond a float's range a number would turn into an infinity where the script keeps a float
    // ("wait 1e300" would wait forever), so it is refused here.
    if (end != copy.c_str() + copy.size() || !std::isfinite(v) || std::fabs(v) > FLT_MAX) return std::nullopt;
    return v;
}

std::optional<int> WholeNumber(std::string_view token) {
    const auto v = Number(token);
    // The bound keeps the cast within int's range. The test is on the value, not the spelling, so
    // "3.0" and "1e3" pass while "2.5" does not.
    if (!v || *v != std::floor(*v) || std::fabs(*v) > 1e9) return std::nullopt;
    return static_cast<int>(*v);
}

// The text between the command and the last token ("hold gas pedal 2" -> "gas pedal").
std::string Middle(std::string_view rest, std::string_view last) {
    // Only the length of `last` is used, so it must be the very end of `rest`, and `rest` must
    // have no trailing space.
    return std::string(Trim(rest.substr(0, rest.size() - last.size())));
}

// A text argument: the rest of the action, or one double-quoted string with \" and \\ escapes.
std::optional<std::string> TextArgument(std::string_view rest) {
    rest = Trim(rest);
    // Without an opening quote the text is taken literally: quotes and backslashes further in stay
    // as they are.
    if (rest.empty() || rest.front() != '"') return std::string(rest);
    std::string out;
    for (size_t i = 1; i < rest.size(); ++i) {
        const char c = rest[i];
        // A backslash takes whatever follows literally, so an escaped quote does not end the
        // string.
        if (c == '\\' && i + 1 < rest.size()) {
            out += rest[++i];
        } else if (c == '"') {
            if (!Trim(rest.substr(i + 1)).empty()) return std::nullopt;  // text after the quotes
            return out;
        } else {
            out += c;
        }
    }
    return std::nullopt;  // no closing quote
}

// Splits a line at the semicolons outside double quotes.
std::vector<std::string_view> Segments(std::string_view line) {
    std::vector<std::string_view> out;
    bool quoted = false;
    size_t start = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        // Steps over the escaped character so that \" does not close the quoted part. Outside
        // quotes a backslash is an ordinary character.
        if (quoted && line[i] == '\\') {
            ++i;
        } else if (line[i] == '"') {
            quoted = !quoted;
        } else if (line[i] == ';' && !quoted) {
            out.push_back(Trim(line.substr(start, i - start)));
            start = i + 1;
        }
    }
    // The last piece is added even when empty, so "tap a;" yields "tap a" and an empty piece,
    // which Parse then refuses.
    out.push_back(Trim(line.substr(start)));
    return out;
}

bool AllNumbers(const std::vector<std::string_view>& tokens, size_t from) {
    for (size_t i = from; i < tokens.size(); ++i)
        if (!Number(tokens[i])) return false;
    // An empty range counts as false, so a command without arguments is not taken for its point
    // form.
    return tokens.size() > from;
}

// Parses one action (no semicolons); returns the problem, empty if none.
std::string ParseAction(std::string_view text, ScriptAction& a) {
    // `text` must be trimmed and not empty: front() needs a token, and `rest` is found by cutting
    // the command's length off the start.
    const auto tokens = Tokens(text);
    const std::string command(tokens.front());
    const std::string_view rest = Trim(text.substr(tokens.front().size()));
    std::string problem;
    // Keeps the first problem only, and returns false once one is recorded even if `ok` holds.
    // Callers chain it with && so that a later check may dereference what an earlier one has
    // established.
    auto need = [&](bool ok, const std::string& what) {
        if (!ok && problem.empty()) problem = what;
        return ok && problem.empty();
    };
    auto keyName = [&](bool gamepad, Kind kind) {
        a.kind = kind;
        const auto name = TextArgument(rest);
        if (!need(name && !name->empty(), command + " needs a " + (gamepad ? "button" : "key") + " name"))
            return;
        const auto known = gamepad ? KeyNames::GamepadButton(*name) : KeyNames::Key(*name);
        if (need(known.has_value(),
                 std::string("unknown ") + (gamepad ? "gamepad button" : "key") + " \"" + *name + "\"")) {
            // Stores the spelling the lookup returned, not the one in the script.
            a.name = *known;
        }
    };
    // Dereferences without a check, so callers must first have made sure that both tokens are
    // numbers.
    auto screenPoint = [&](size_t at) {
        a.x = *Number(tokens[at]);
        a.y = *Number(tokens[at + 1]);
    };

    if (command == "tap") {
        if (need(tokens.size() >= 2, "tap needs a control name or a position X Y")) {
            // Exactly two numbers make a point: "tap 100 200" is a position, while "tap 5" and
            // "tap Slot 2" name controls.
            if (tokens.size() == 3 && AllNumbers(tokens, 1)) {
                a.kind = Kind::TapPoint;
                screenPoint(1);
            } else {
                a.kind = Kind::TapName;
                a.name = std::string(rest);
            }
        }
    } else if (command == "hold" || command == "slide") {
        const bool hold = command == "hold";
        a.kind = hold ? Kind::Hold : Kind::Slide;
        if (need(tokens.size() >= 3, hold ? "hold needs a control name and a number of seconds"
                                          : "slide needs a slider name and a value")) {
            auto v = Number(tokens.back());
            if (need(v.has_value(),
                     hold ? "the hold time is not a number" : "the slider value is not a number")) {
                // The sign matters for hold alone; a slider value may be negative.
                if (hold && need(*v >= 0.0, "the hold time is negative")) a.seconds = *v;
                if (!hold) a.value = static_cast<float>(*v);
                a.name = Middle(rest, tokens.back());
            }
        }
    } else if (command == "drag") {
        // Set before the form is known, so both forms keep it when no seconds are given.
        a.seconds = ScriptAction::kDefaultDragSeconds;
        if (AllNumbers(tokens, 1) && (tokens.size() == 5 || tokens.size() == 6)) {
            a.kind = Kind::DragPoint;
            screenPoint(1);
            a.dx = *Number(tokens[3]);
            a.dy = *Number(tokens[4]);
            if (tokens.size() == 6) a.seconds = *Number(tokens[5]);
        } else {
            a.kind = Kind::DragName;
            // The name is everything before the trailing numbers: DX DY and maybe SECONDS.
            size_t numbers = 0;
            // Counts numbers from the end, up to three, but leaves the command and at least one
            // token for the name. "drag 1 2 3" thus drags the control "1" by 2, 3. In "drag lane 2
            // 0 -400 1" the last three are 0, -400 and 1, which leaves the name "lane 2".
            while (numbers < 3 && tokens.size() > numbers + 2 && Number(tokens[tokens.size() - 1 - numbers]))
                ++numbers;
            if (need(numbers >= 2,
                     "drag needs a control name or a position X Y, then DX DY and maybe seconds")) {
                const size_t first = tokens.size() - numbers;
                a.dx = *Number(tokens[first]);
                a.dy = *Number(tokens[first + 1]);
                if (numbers == 3) a.seconds = *Number(tokens[first + 2]);
                // The tokens and `rest` view the same characters, so the pointer difference is the
                // offset of the first trailing number. For "mapView 0 -400" it is 8; the tail "0
                // -400" is cut off and "mapView" remains.
                a.name = Middle(rest, rest.substr(tokens[first].data() - rest.data()));
            }
        }
        need(a.seconds >= 0.0, "the drag time is negative");
    } else if (command == "wheel") {
        // Three or four numbers select the point form, and only that form can set the sideways
        // amount.
        if (AllNumbers(tokens, 1) && (tokens.size() == 4 || tokens.size() == 5)) {
            a.kind = Kind::WheelPoint;
            screenPoint(1);
            a.dy = *Number(tokens[3]);
            if (tokens.size() == 5) a.dx = *Number(tokens[4]);
        } else {
            a.kind = Kind::WheelName;
            if (need(tokens.size() >= 3, "wheel needs a control name and a number of steps") &&
                need(Number(tokens.back()).has_value(), "the number of wheel steps is not a number")) {
                a.dy = *Number(tokens.back());
                a.name = Middle(rest, tokens.back());
            }
        }
    } else if (command == "key" || command == "key-down" || command == "key-up") {
        keyName(false, command == "key" ? Kind::Key : command == "key-down" ? Kind::KeyDown : Kind::KeyUp);
    } else if (command == "pad" || command == "pad-down" || command == "pad-up") {
        keyName(true, command == "pad" ? Kind::Pad : command == "pad-down" ? Kind::PadDown : Kind::PadUp);
    } else if (command == "type" || command == "console") {
        a.kind = command == "type" ? Kind::Type : Kind::Console;
        const auto arg = TextArgument(rest);
        // The order matters: the second check dereferences `arg`, which is reached only once it is
        // known to hold a text.
        if (need(arg.has_value(), "the text's closing quote is missing") &&
            need(!arg->empty(), command + (command == "type" ? " needs a text" : " needs a command")))
            a.argument = *arg;
    } else if (command == "resize") {
        a.kind = Kind::Resize;
        const auto w = tokens.size() == 3 ? WholeNumber(tokens[1]) : std::nullopt;
        const auto h = tokens.size() == 3 ? WholeNumber(tokens[2]) : std::nullopt;
        // Zeros stand in for unreadable sizes so the range check can be written plainly; the check
        // before it has already reported those.
        const int wv = w.value_or(0), hv = h.value_or(0);
        if (need(w && h, "resize needs a width and a height in whole pixels") &&
            need(wv >= 64 && hv >= 64 && wv <= 16384 && hv <= 16384, "the size must be 64 to 16384 pixels")) {
            a.width = wv;
            a.height = hv;
        }
    } else if (command == "expect" || command == "expect-pref") {
        a.kind = command == "expect" ? Kind::Expect : Kind::ExpectPref;
        if (need(tokens.size() >= 2, command == "expect" ? "expect needs a label name and a text"
                                                         : "expect-pref needs a key and a value")) {
            // The name is a single token here, unlike in tap or hold, because everything after it
            // is the expected text: "expect moneyLabel 1 200" expects "1 200" of moneyLabel. With
            // nothing after the name the expected text is empty.
            a.name = std::string(tokens[1]);
            const auto arg = TextArgument(rest.substr(tokens[1].size()));
            if (need(arg.has_value(), "the text's closing quote is missing")) a.argument = *arg;
        }
    } else if (command == "wait") {
        a.kind = Kind::Wait;
        if (need(tokens.size() == 2, "wait needs one number of seconds")) {
            auto v = Number(tokens[1]);
            if (need(v.has_value(), "the wait time is not a number") &&
                need(*v >= 0.0, "the wait time is negative"))
                a.seconds = *v;
        }
    } else if (command == "wait-frames") {
        a.kind = Kind::WaitFrames;
        // A missing, extra, fractional or unreadable count becomes 0, so one check and one message
        // cover them all.
        const int n = tokens.size() == 2 ? WholeNumber(tokens[1]).value_or(0) : 0;
        if (need(n >= 1, "wait-frames needs a whole number of frames, at least 1")) a.frames = n;
    } else if (command == "wait-scene") {
        a.kind = Kind::WaitScene;
        if (need(tokens.size() == 2, "wait-scene needs one scene name")) a.name = std::string(tokens[1]);
    } else if (command == "shot") {
        a.kind = Kind::Shot;
        if (need(tokens.size() >= 2, "shot needs a file name")) a.name = std::string(rest);
    } else if (command == "frame-time" || command == "frame-times") {
        const bool one = command == "frame-time";
        a.kind = one ? Kind::FrameTime : Kind::FrameTimes;
        if (need(one ? tokens.size() == 2 : tokens.size() >= 2,
                 one ? "frame-time needs one number of seconds" : "frame-times needs numbers of seconds")) {
            for (size_t i = 1; i < tokens.size() && problem.empty(); ++i) {
                const auto v = Number(tokens[i]);
                if (need(v && *v >= 0.0 && *v <= 1.0, "a frame time must be a number from 0 to 1"))
                    a.deltas.push_back(*v);
            }
            // An empty `problem` also means the token count was right, so `deltas` has an element
            // to take.
            if (one && problem.empty()) a.seconds = a.deltas.front();
        }
    } else if (command == "pointer-down" || command == "pointer-move" || command == "pointer-up" ||
               command == "pointer-cancel") {
        a.kind = command == "pointer-down"   ? Kind::PointerDown
                 : command == "pointer-move" ? Kind::PointerMove
                 : command == "pointer-up"   ? Kind::PointerUp
                                             : Kind::PointerCancel;
        const size_t count = a.kind == Kind::PointerCancel ? 2 : 4;
        if (need(tokens.size() == count, a.kind == Kind::PointerCancel
                                             ? command + " needs a pointer"
                                             : command + " needs a pointer and X Y")) {
            const auto id = WholeNumber(tokens[1]);
            // Refusing negative numbers keeps a finger from sharing the value -1 that stands for
            // the mouse.
            if (need(tokens[1] == "mouse" || (id && *id >= 0),
                     "a pointer is \"mouse\" or a finger's number") &&
                need(count == 2 || AllNumbers(tokens, 2), "the position is not a pair of numbers")) {
                a.pointer = tokens[1] == "mouse" ? ScriptAction::kMousePointer : *id;
                if (count == 4) screenPoint(2);
            }
        }
    } else {
        problem = "unknown command \"" + command + "\"";
    }
    return problem;
}

}  // namespace

// Parse uses this to decide what may stand before a semicolon. A drag of 0 seconds may, but hold
// and wait count as taking time even with 0 seconds.
bool ScriptAction::TakesTime() const {
    switch (kind) {
        case Kind::Hold:
        case Kind::Wait:
        case Kind::WaitFrames:
        case Kind::WaitScene:
            return true;
        case Kind::DragName:
        case Kind::DragPoint:
            return seconds > 0.0;
        default:
            return false;
    }
}

std::string InputScript::Message(const ScriptAction& action, std::string_view problem) const {
    return fileName_ + ":" + std::to_string(action.line) + ": " + action.text + ": " + std::string(problem);
}

std::string InputScript::Quote(std::string_view text) {
    // Quotes are needed where reading back would change the text: a semicolon would split the
    // action, outer spaces would be trimmed, and an empty text would vanish.
    const bool bare = !text.empty() && text.find_first_of("\";#\\") == std::string_view::npos &&
                      Trim(text).size() == text.size();
    if (bare) return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        // Escapes the two characters that TextArgument treats specially, so a"b is written as
        // "a\"b".
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Stops at the first problem. `out` is assigned only when the whole script is good, so on failure
// it keeps its former content; `error` may be null.
bool InputScript::Parse(std::string_view text, std::string_view fileName, InputScript* out,
                        std::string* error) {
    InputScript script;
    // Set before any action is parsed because Message puts it in front of each problem.
    script.fileName_ = std::string(fileName);
    int number = 0;
    size_t pos = 0;
    // `pos` may equal the size after a final newline; that last empty line then ends the loop
    // below.
    while (pos <= text.size()) {
        const size_t nl = text.find('\n', pos);
        const size_t end = nl == std::string_view::npos ? text.size() : nl;
        std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        ++number;
        // Trimming also drops the carriage return of a line that ends in "\r\n".
        const std::string_view line = Trim(raw);
        if (nl == std::string_view::npos && line.empty()) break;
        if (line.empty() || line.front() == '#') continue;

        const auto segments = Segments(line);
        for (size_t i = 0; i < segments.size(); ++i) {
            ScriptAction a;
            a.line = number;
            a.text = std::string(segments[i]);
            std::string problem;
            // Must come before ParseAction, which relies on there being a first token.
            if (segments[i].empty()) {
                a.text = std::string(line);
                problem = "an empty action between semicolons";
            } else {
                problem = ParseAction(segments[i], a);
            }
            // "wait 1; tap Play" is refused, while "tap Play; wait 1" passes. The message quotes
            // the whole line, since the fault lies in the order and not in one action.
            if (problem.empty() && i + 1 < segments.size() && a.TakesTime()) {
                a.text = std::string(line);
                problem = "only the last action of a line may take time";
            }
            if (!problem.empty()) {
                if (error) *error = script.Message(a, problem);
                return false;
            }
            // Marks every action but the last of its line, so a run of chained actions ends with
            // the first unchained one.
            a.chained = i + 1 < segments.size();
            script.actions_.push_back(std::move(a));
        }
        if (nl == std::string_view::npos) break;
    }
    *out = std::move(script);
    return true;
}
