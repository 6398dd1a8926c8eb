#pragma once
// For targets whose reader takes a path: each input is written to one scratch file per process
// (in TMPDIR, else /tmp), replaced by the next input.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

inline const std::string& FuzzScratchPath(const char* name) {
    static const std::string path = [name] {
        const char* tmp = std::getenv("TMPDIR");
        return std::string(tmp && *tmp ? tmp : "/tmp") + "/haulroad-fuzz-" + std::to_string(getpid()) + "-" + name;
    }();
    return path;
}

inline const std::string& WriteFuzzFile(const char* name, const std::uint8_t* data, std::size_t size) {
    const std::string& path = FuzzScratchPath(name);
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                 static_cast<std::streamsize>(size));
    return path;
}
