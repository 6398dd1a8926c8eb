#include "platform/script/InputScript.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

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

std::optional<float> Number(std::string_view token) {
    const std::string copy(token);
    if (copy.empty()) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(copy.c_str(), &end);
    // A double beyond a float's range would turn into an infinity ("wait 1e300" waits forever).
    if (end != copy.c_str() + copy.size() || !std::isfinite(v) || std::fabs(v) > FLT_MAX) return std::nullopt;
    return static_cast<float>(v);
}

// The text between the command and the last token ("hold gas pedal 2" -> "gas pedal").
std::string Middle(std::string_view rest, std::string_view last) {
    return std::string(Trim(rest.substr(0, rest.size() - last.size())));
}

}  // namespace

std::string InputScript::Message(const ScriptAction& action, std::string_view problem) const {
    return fileName_ + ":" + std::to_string(action.line) + ": " + action.text + ": " + std::string(problem);
}

bool InputScript::Parse(std::string_view text, std::string_view fileName, InputScript* out,
                        std::string* error) {
    InputScript script;
    script.fileName_ = std::string(fileName);
    int number = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        const size_t nl = text.find('\n', pos);
        const size_t end = nl == std::string_view::npos ? text.size() : nl;
        std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        ++number;
        const std::string_view line = Trim(raw);
        if (nl == std::string_view::npos && line.empty()) break;
        if (line.empty() || line.front() == '#') continue;

        ScriptAction a;
        a.line = number;
        a.text = std::string(line);
        const auto tokens = Tokens(line);
        const std::string_view command = tokens.front();
        const std::string_view rest = Trim(line.substr(command.size()));
        std::string problem;
        auto need = [&](bool ok, const char* what) {
            if (!ok && problem.empty()) problem = what;
            return ok;
        };

        if (command == "tap") {
            if (need(tokens.size() >= 2, "tap needs a control name or a position X Y")) {
                auto px = tokens.size() == 3 ? Number(tokens[1]) : std::nullopt;
                auto py = tokens.size() == 3 ? Number(tokens[2]) : std::nullopt;
                if (px && py) {
                    a.kind = ScriptAction::Kind::TapPoint;
                    a.x = *px;
                    a.y = *py;
                } else {
                    a.kind = ScriptAction::Kind::TapName;
                    a.name = std::string(rest);
                }
            }
        } else if (command == "hold" || command == "slide") {
            const bool hold = command == "hold";
            a.kind = hold ? ScriptAction::Kind::Hold : ScriptAction::Kind::Slide;
            if (need(tokens.size() >= 3, hold ? "hold needs a control name and a number of seconds"
                                              : "slide needs a slider name and a value")) {
                auto v = Number(tokens.back());
                if (need(v.has_value(),
                         hold ? "the hold time is not a number" : "the slider value is not a number")) {
                    if (hold && need(*v >= 0.0f, "the hold time is negative")) a.seconds = *v;
                    if (!hold) a.value = *v;
                    a.name = Middle(rest, tokens.back());
                }
            }
        } else if (command == "key") {
            a.kind = ScriptAction::Kind::Key;
            if (need(tokens.size() >= 2, "key needs a key name")) a.name = std::string(rest);
        } else if (command == "wait") {
            a.kind = ScriptAction::Kind::Wait;
            if (need(tokens.size() == 2, "wait needs one number of seconds")) {
                auto v = Number(tokens[1]);
                if (need(v.has_value(), "the wait time is not a number") &&
                    need(*v >= 0.0f, "the wait time is negative"))
                    a.seconds = *v;
            }
        } else if (command == "wait-scene") {
            a.kind = ScriptAction::Kind::WaitScene;
            if (need(tokens.size() == 2, "wait-scene needs one scene name")) a.name = std::string(tokens[1]);
        } else if (command == "shot") {
            a.kind = ScriptAction::Kind::Shot;
            if (need(tokens.size() >= 2, "shot needs a file name")) a.name = std::string(rest);
        } else {
            problem = "unknown command \"" + std::string(command) + "\"";
        }
        if (!problem.empty()) {
            if (error) *error = script.Message(a, problem);
            return false;
        }
        script.actions_.push_back(std::move(a));
        if (nl == std::string_view::npos) break;
    }
    *out = std::move(script);
    return true;
}
