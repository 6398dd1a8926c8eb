/*
 * Picks the first folder near the running program that holds catalog.json, else the compiled-in
 * path, which is returned unchecked.
 */
#include "app/DataPaths.h"

#include <filesystem>

std::string FindDataDir(const char* argv0) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path exe = fs::canonical("/proc/self/exe", ec);
    // Without /proc, argv0 is resolved against the working directory.
    if (ec) exe = fs::absolute(argv0, ec);
    for (const fs::path& candidate : {exe.parent_path() / "data", exe.parent_path().parent_path() / "data",
                                      exe.parent_path().parent_path() / "share" / "haulroad" / "data"})
        if (fs::is_regular_file(candidate / "catalog.json", ec)) return candidate.string();
    return HAULROAD_SOURCE_DATA_DIR;
}
