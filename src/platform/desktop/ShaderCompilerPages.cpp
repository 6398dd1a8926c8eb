/*
 * Drops the resident pages of the loaded libLLVM code from this process and measures how many
 * remain. A request only sets a flag under the mutex and wakes a worker thread, which reads the
 * process's memory map and advises the kernel mapping by mapping. The dropped pages are unmodified
 * file contents, so code that runs again is faulted back in from the library at the cost of a
 * delay.
 */
#include "platform/desktop/ShaderCompilerPages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Mapping {
    uintptr_t start = 0, end = 0;
};

// Tests the file name alone, as a prefix: "/usr/lib/libLLVM-15.so" matches, while a directory
// called libLLVM does not.
bool IsCompilerLibrary(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    return file.rfind("libLLVM", 0) == 0;
}

// The executable mappings of the compiler's library; its other mappings are data the dynamic
// linker relocated (dirty, so the kernel could only swap them) or a few writable pages.
std::vector<Mapping> CompilerCode() {
    std::vector<Mapping> out;
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        std::istringstream in(line);
        std::string range, perms, offset, device, inode, path;
        // Anonymous mappings have no path, so the last read fails and they are skipped.
        if (!(in >> range >> perms >> offset >> device >> inode >> path)) continue;
        if (perms.size() < 4 || perms[0] != 'r' || perms[1] != '-' || perms[2] != 'x') continue;
        if (!IsCompilerLibrary(path)) continue;
        Mapping m;
        if (std::sscanf(range.c_str(), "%lx-%lx", &m.start, &m.end) == 2 && m.end > m.start) out.push_back(m);
    }
    return out;
}

}  // namespace

size_t ShaderCompilerPages::ReleaseNow() {
    size_t advised = 0;
    for (const Mapping& m : CompilerCode())
        if (madvise(reinterpret_cast<void*>(m.start), m.end - m.start, MADV_DONTNEED) == 0)
            advised += m.end - m.start;
    // Counts the address range advised, not the memory freed: pages that were not resident are
    // included.
    return advised;
}

size_t ShaderCompilerPages::ResidentBytes() {
    // This process's own pages of those mappings (smaps' Rss), not the page cache's (mincore):
    // the pages stay cached after they are dropped here, and other processes may map them.
    size_t resident = 0;
    std::ifstream smaps("/proc/self/smaps");
    bool inCode = false;
    for (std::string line; std::getline(smaps, line);) {
        std::istringstream in(line);
        std::string first;
        in >> first;
        // A mapping's header starts with its range, such as "1000-3000"; the field lines below it
        // start with a name and a colon. inCode holds from one header to the next.
        if (first.find('-') != std::string::npos && first.find(':') == std::string::npos) {
            std::string perms, offset, device, inode, path;
            in >> perms >> offset >> device >> inode >> path;
            inCode = perms.size() >= 3 && perms[0] == 'r' && perms[2] == 'x' && IsCompilerLibrary(path);
        } else if (inCode && first == "Rss:") {
            size_t kb = 0;
            in >> kb;
            // smaps gives kB, so "Rss: 8 kB" adds 8192 bytes.
            resident += kb * 1024;
        }
    }
    return resident;
}

ShaderCompilerPages::ShaderCompilerPages() : worker_([this] { Run(); }) {}

// Joining waits for a pass under way, but a request not yet started is dropped, since Run tests
// stop_ first.
ShaderCompilerPages::~ShaderCompilerPages() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void ShaderCompilerPages::Request() {
    {
        std::lock_guard lock(mutex_);
        pending_ = true;
    }
    wake_.notify_one();
}

void ShaderCompilerPages::Wait() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !pending_ && !busy_; });
}

void ShaderCompilerPages::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stop_ || pending_; });
        if (stop_) return;
        // Cleared before the pass, so a request made during it causes another; several made before
        // it share one. busy_ is set under the same lock, so Wait can't return in between.
        pending_ = false;
        busy_ = true;
        // Unlocked for the slow part, so Request doesn't hold up its caller.
        lock.unlock();
        ReleaseNow();
        lock.lock();
        busy_ = false;
        idle_.notify_all();
    }
}
