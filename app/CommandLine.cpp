/*
 * Turns the argument list into a CommandLine, or into an error message and no result at all. Parse
 * walks the arguments once: plain switches set a flag directly, while other options go through a
 * table of setters that check the text and store it in the same local object. The number helpers
 * accept a value only when the whole text is a number. Conflicts between options are checked after
 * the walk, so the order in which they were given does not matter.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

namespace {

// from_chars stops at the first character it cannot use, so the end pointer is compared too: "12x"
// yields 12 but stops at the x and is refused. Empty text fails through ec.
bool ParseLong(const std::string& s, long* out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, *out);
    return ec == std::errc{} && p == end;
}

// stod throws on text without a number and on overflow, and both become false here. It also
// accepts "inf" and "nan", which isfinite turns away.
bool ParseDouble(const std::string& s, double* out) {
    try {
        size_t used = 0;
        *out = std::stod(s, &used);
        return used == s.size() && std::isfinite(*out);
    } catch (...) {
        return false;
    }
}

}  // namespace

// Written by hand, not built from the table in Parse: a new option or a changed default size has
// to be entered here as well.
std::string CommandLine::Usage() {
    return "Usage: haulroad [options]\n"
           "  --headless          no window; frames of a fixed 1/60 s, as fast as possible\n"
           "  --frames N          stop after N frames\n"
           "  --seconds S         stop after S seconds of game time\n"
           "  --store PATH        the save file (default: $XDG_DATA_HOME/haulroad/save.db)\n"
           "  --data DIR          read the data files from DIR\n"
           "  --scene NAME        start in the scene NAME (Garage, Map, World, Location, Loading)\n"
           "  --script FILE       play an input script of player actions\n"
           "  --record FILE       write what the player does as an input script that replays the run\n"
           "  --exec \"CMD\"        run a debug console command at start (may be given more than once)\n"
           "  --autodrive         drive the truck along the roads to the destination\n"
           "  --autoplay          a bot plays: the tutorial, then trading (ends with the tutorial\n"
           "                      unless --frames or --seconds is given; status 3 when it is stuck)\n"
           "  --autoplay-shots DIR  with --autoplay, a screenshot of each tutorial step into DIR\n"
           "  --screenshot FILE   save the last rendered frame as PNG at exit\n"
           "  --width W           window width in pixels (default 1280)\n"
           "  --height H          window height in pixels (default 720)\n"
           "  --probe-url URL     the address the internet check requests\n"
           "  --help              this text\n";
}

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string* error) {
    CommandLine cl;
    auto fail = [&](const std::string& why) -> std::optional<CommandLine> {
        if (error) *error = why;
        return std::nullopt;
    };
    using Setter = std::function<bool(const std::string&)>;
    // Each setter tests first and assigns last, through the comma operator, so a refused value
    // never reaches cl. The size limits also keep the cast from long to int lossless.
    const std::map<std::string, Setter> withValue = {
        {"--frames", [&](const std::string& v) { long n; return ParseLong(v, &n) && n > 0 && (cl.frames = n, true); }},
        {"--seconds", [&](const std::string& v) { double s; return ParseDouble(v, &s) && s > 0 && (cl.seconds = s, true); }},
        {"--store", [&](const std::string& v) { return !v.empty() && (cl.storePath = v, true); }},
        {"--data", [&](const std::string& v) { return !v.empty() && (cl.dataDir = v, true); }},
        {"--scene", [&](const std::string& v) { return !v.empty() && (cl.scene = v, true); }},
        {"--script", [&](const std::string& v) { return !v.empty() && (cl.scriptPath = v, true); }},
        {"--record", [&](const std::string& v) { return !v.empty() && (cl.recordPath = v, true); }},
        {"--exec", [&](const std::string& v) { return !v.empty() && (cl.exec.push_back(v), true); }},
        {"--screenshot", [&](const std::string& v) { return !v.empty() && (cl.screenshotPath = v, true); }},
        {"--autoplay-shots", [&](const std::string& v) { return !v.empty() && (cl.autoplayShots = v, true); }},
        {"--probe-url", [&](const std::string& v) { return !v.empty() && (cl.probeUrl = v, true); }},
        {"--width", [&](const std::string& v) { long n; return ParseLong(v, &n) && n >= 64 && n <= 16384 && (cl.width = int(n), true); }},
        {"--height", [&](const std::string& v) { long n; return ParseLong(v, &n) && n >= 64 && n <= 16384 && (cl.height = int(n), true); }},
    };
    for (size_t i = 0; i < args.size(); ++i) {
        std::string flag = args[i];
        std::optional<std::string> inlineValue;
        // Only the first '=' splits, so "--exec=a=b" gives the flag "--exec" and the value "a=b".
        // "--store=" gives an empty value, which the setter refuses.
        if (auto eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = flag.substr(eq + 1);
            flag = flag.substr(0, eq);
        }
        if (flag == "--headless" || flag == "--help" || flag == "-h" || flag == "--autodrive" || flag == "--autoplay") {
            if (inlineValue) return fail("option " + flag + " takes no value");
            if (flag == "--headless") cl.headless = true;
            else if (flag == "--autodrive") cl.autodrive = true;
            else if (flag == "--autoplay") cl.autoplay = true;
            else cl.help = true;
            continue;
        }
        // Without an inline value the next argument is consumed whatever it looks like, even one
        // starting with dashes. A repeated option overwrites the earlier value, except --exec,
        // which appends.
        auto it = withValue.find(flag);
        if (it == withValue.end()) return fail("unknown option: " + args[i]);
        std::string value;
        if (inlineValue) value = *inlineValue;
        else if (i + 1 < args.size()) value = args[++i];
        else return fail("option " + flag + " needs a value");
        if (!it->second(value)) return fail("bad value for " + flag + ": \"" + value + "\"");
    }
    // Two players at once would fight over the same controls.
    if (cl.autoplay && !cl.scriptPath.empty()) return fail("--autoplay and --script cannot be used together");
    // These checks also apply when --help is given, so a conflict is reported instead of the help
    // text.
    if (!cl.autoplayShots.empty() && !cl.autoplay) return fail("--autoplay-shots needs --autoplay");
    // The bot leaves the bay's loading popup to itself, which a replay's drivers would not.
    if (cl.autoplay && !cl.recordPath.empty()) return fail("--autoplay and --record cannot be used together");
    return cl;
}
