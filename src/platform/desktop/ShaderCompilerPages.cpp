#include "platform/desktop/ShaderCompilerPages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifndef MADV_PAGEOUT
#define MADV_PAGEOUT 21  // Linux 5.4; older kernels answer EINVAL and nothing happens
#endif

namespace {

struct Mapping {
    uintptr_t start = 0, end = 0;
};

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
        if (madvise(reinterpret_cast<void*>(m.start), m.end - m.start, MADV_PAGEOUT) == 0)
            advised += m.end - m.start;
    return advised;
}

size_t ShaderCompilerPages::ResidentBytes() {
    const long page = sysconf(_SC_PAGESIZE);
    size_t resident = 0;
    for (const Mapping& m : CompilerCode()) {
        const size_t pages = (m.end - m.start + static_cast<size_t>(page) - 1) / static_cast<size_t>(page);
        std::vector<unsigned char> in(pages);
        if (mincore(reinterpret_cast<void*>(m.start), m.end - m.start, in.data()) != 0) continue;
        for (unsigned char c : in) resident += (c & 1) ? static_cast<size_t>(page) : 0;
    }
    return resident;
}

ShaderCompilerPages::ShaderCompilerPages() : worker_([this] { Run(); }) {}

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
        pending_ = false;
        busy_ = true;
        lock.unlock();
        ReleaseNow();
        lock.lock();
        busy_ = false;
        idle_.notify_all();
    }
}
