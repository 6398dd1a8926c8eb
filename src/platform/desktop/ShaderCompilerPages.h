#pragma once
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>

// The software GL driver compiles shaders with LLVM, whose code is some 45 MB of this process's
// resident pages once a scene's shaders are built, and runs only while shaders compile. Those
// pages are clean and backed by the library's file, so the kernel may unmap them from this
// process at once (MADV_DONTNEED): the next compile faults back what it needs from the page
// cache, where they stay. Unmapping works whether or not another process maps the same pages;
// evicting them (MADV_PAGEOUT) would skip every page another process shares, such as a second
// game, and send the next compile to the disk. On a machine whose driver has no such library
// nothing is done.
//
// Dropping them takes the kernel 10–20 ms, so it is done on a worker thread of its own.
// Threading: Request and the destructor are called on the main thread; requests made while one
// is running coalesce into one more run. The worker only reads /proc/self/maps and advises the
// kernel, which is safe while other threads run or compile: a page they need is faulted back.
class ShaderCompilerPages {
public:
    ShaderCompilerPages();
    ~ShaderCompilerPages();
    ShaderCompilerPages(const ShaderCompilerPages&) = delete;
    ShaderCompilerPages& operator=(const ShaderCompilerPages&) = delete;

    // Asks the worker to drop the compiler's resident code; returns at once.
    void Request();
    // Blocks until no request is pending or running.
    void Wait();

    // Drops them on the calling thread: the bytes of the compiler's code mappings advised, 0 if
    // the library is not loaded or the kernel refused.
    static size_t ReleaseNow();
    // The compiler's code mapped in this process, in bytes (0 if it is not loaded).
    static size_t ResidentBytes();

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    bool pending_ = false;
    bool busy_ = false;
    bool stop_ = false;
    std::thread worker_;  // last: starts once everything it uses exists
};
