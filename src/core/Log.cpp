#include "core/Log.h"

#include <unordered_map>

#include "platform/log/EngineLog.h"

namespace Tarnwick {

namespace {

// Strips a compiler signature such as
//   "void Tarnwick::UI::InterfaceElement::Open(const std::string&)"
//   "ApplicationManager::LoadScene(const std::string&, bool)::<lambda()>"
//   "void EventList<Args>::Raise(Args ...) [with Args = {int}]"
// down to the class ("Tarnwick.UI.InterfaceElement", namespaces dotted) and the method.
void Parse(std::string_view signature, std::string& cls, std::string& method) {
    cls.clear();
    method.clear();
    // Clang spells the anonymous namespace with a blank and parentheses, which the cuts below
    // would take for a parameter list; GCC's spelling has neither.
    std::string normalised(signature);
    for (size_t at; (at = normalised.find("(anonymous namespace)")) != std::string::npos;)
        normalised.replace(at, 21, "{anonymous}");
    std::string_view sig = normalised;
    if (auto with = sig.find(" [with"); with != std::string_view::npos) sig = sig.substr(0, with);
    // Cut at the parameter list of the outermost function: the first '(' at template depth 0
    // that is not part of "operator()".
    int depth = 0;
    size_t paren = std::string_view::npos;
    for (size_t i = 0; i < sig.size(); ++i) {
        const char c = sig[i];
        if (c == '<') ++depth;
        else if (c == '>') --depth;
        else if (c == '(' && depth == 0) {
            if (i >= 8 && sig.substr(i - 8, 8) == "operator" && i + 1 < sig.size() && sig[i + 1] == ')') {
                ++i;
                continue;
            }
            paren = i;
            break;
        }
    }
    std::string_view head = paren == std::string_view::npos ? sig : sig.substr(0, paren);
    // The qualified name is the last space-separated token at template depth 0.
    depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < head.size(); ++i) {
        const char c = head[i];
        if (c == '<') ++depth;
        else if (c == '>') --depth;
        else if (c == ' ' && depth == 0) start = i + 1;
    }
    std::string_view qualified = head.substr(start);
    while (!qualified.empty() && (qualified.front() == '*' || qualified.front() == '&')) qualified.remove_prefix(1);
    // Split at the last "::" at depth 0.
    depth = 0;
    size_t split = std::string_view::npos;
    for (size_t i = 0; i + 1 < qualified.size(); ++i) {
        const char c = qualified[i];
        if (c == '<') ++depth;
        else if (c == '>') --depth;
        else if (c == ':' && qualified[i + 1] == ':' && depth == 0) split = i;
    }
    std::string_view m = split == std::string_view::npos ? qualified : qualified.substr(split + 2);
    std::string_view k = split == std::string_view::npos ? std::string_view{} : qualified.substr(0, split);
    // Template arguments are not part of the names.
    if (auto lt = m.find('<'); lt != std::string_view::npos && m.substr(0, 8) != "operator") m = m.substr(0, lt);
    std::string klass;
    depth = 0;
    for (size_t i = 0; i < k.size(); ++i) {
        const char c = k[i];
        if (c == '<') ++depth;
        if (depth == 0) {
            if (c == ':' && i + 1 < k.size() && k[i + 1] == ':') {
                klass += '.';
                ++i;
                continue;
            }
            klass += c;
        }
        if (c == '>') --depth;
    }
    // Anonymous namespaces are an artefact of C++ linkage, not part of a class's name; a free
    // function in one has no class at all and falls back to "UnknownClass".
    constexpr std::string_view anon = "{anonymous}";
    for (size_t at; (at = klass.find(anon)) != std::string::npos;) {
        size_t len = anon.size();
        if (at + len < klass.size() && klass[at + len] == '.') ++len;  // "{anonymous}.Class"
        else if (at > 0 && klass[at - 1] == '.') --at, ++len;            // "Outer.{anonymous}"
        klass.erase(at, len);
    }
    cls = klass;
    method = std::string(m);
}

std::string BuildPrefix(std::string_view sig) {
    std::string cls, method;
    Parse(sig, cls, method);
    if (cls.empty()) cls = "UnknownClass";
    if (method.empty()) method = "UnknownMethod";
    return "[" + cls + "/" + method + "]: ";
}

// Keyed by the address of the compiler's constant signature string: one parse per call site and
// thread, and no lock on the way (each thread keeps its own small cache).
const std::string& CachedPrefix(const std::source_location& where) {
    thread_local std::unordered_map<const char*, std::string> cache;
    auto it = cache.find(where.function_name());
    if (it == cache.end()) it = cache.emplace(where.function_name(), BuildPrefix(where.function_name())).first;
    return it->second;
}

void Write(LogSeverity severity, std::string_view message, const std::source_location& where) {
    std::string line = CachedPrefix(where);
    line.append(message);
    EngineLog::Write(severity, line);
}

}  // namespace

void Log::Info(std::string_view message, std::source_location where) { Write(LogSeverity::Info, message, where); }
void Log::Warning(std::string_view message, std::source_location where) {
    Write(LogSeverity::Warning, message, where);
}
void Log::Error(std::string_view message, std::source_location where) { Write(LogSeverity::Error, message, where); }

void Log::Info(std::string_view message, Caller caller) {
    std::string line;
    line.reserve(caller.className.size() + caller.methodName.size() + message.size() + 6);
    line += '[';
    line += caller.className.empty() ? std::string_view("UnknownClass") : caller.className;
    line += '/';
    line += caller.methodName.empty() ? std::string_view("UnknownMethod") : caller.methodName;
    line += "]: ";
    line += message;
    EngineLog::Write(LogSeverity::Info, line);
}

std::string Log::PrefixFor(std::string_view functionSignature) { return BuildPrefix(functionSignature); }

}  // namespace Tarnwick
