// libFuzzer target for the input-script reader (--script FILE): whatever the file holds, parsing
// must neither crash nor trip a sanitizer; a refusal names a line, and every accepted action has
// finite numbers and the line it came from.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/script/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    InputScript script;
    std::string error;
    if (!InputScript::Parse(text, "fuzz.txt", &script, &error)) {
        if (error.find("fuzz.txt:") == std::string::npos) std::abort();
        return 0;
    }
    for (const auto& a : script.actions()) {
        if (a.line < 1) std::abort();
        for (double f : {double(a.x), double(a.y), double(a.seconds), double(a.value)})
            if (!std::isfinite(f)) std::abort();
        if (script.Message(a, "checked").empty()) std::abort();
    }
    return 0;
}
