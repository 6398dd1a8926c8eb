#pragma once
#include <source_location>
#include <string>
#include <string_view>

namespace Tarnwick {

// The game's one way to write diagnostic lines: "[Class/Method]: message", with the class and
// method taken from the call site. A call site outside any class writes "UnknownClass"; one
// whose name cannot be read writes "UnknownMethod". The parse of a call site is cached, so a
// line costs a hash lookup plus the write.
class Log {
public:
    // Explicit names, for code that logs on behalf of another (the event channels' raises).
    struct Caller {
        std::string_view className;
        std::string_view methodName;
    };

    static void Info(std::string_view message, std::source_location where = std::source_location::current());
    static void Warning(std::string_view message, std::source_location where = std::source_location::current());
    static void Error(std::string_view message, std::source_location where = std::source_location::current());
    static void Info(std::string_view message, Caller caller);

    // "[Class/Method]: " for a compiler function signature; exposed for tests.
    static std::string PrefixFor(std::string_view functionSignature);
};

}  // namespace Tarnwick
