#pragma once
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Encodes and writes screenshots on a worker thread, so a screenshot taken during play costs the
// main thread only the read-back of the pixels (1–3 ms), not the PNG encoding (about 0.1 s).
//
// Threading: Submit, Wait, TakeFailures and the destructor are called on the main thread; the
// worker only flips, encodes and writes the pictures handed to it and records the paths it could
// not write (under the mutex), which the main thread takes and logs. Each file is complete once
// Wait returns; the destructor waits for every submitted picture, so a program that ends right
// after a screenshot still leaves the file behind.
class ScreenshotWriter {
public:
    ScreenshotWriter();
    ~ScreenshotWriter();
    ScreenshotWriter(const ScreenshotWriter&) = delete;
    ScreenshotWriter& operator=(const ScreenshotWriter&) = delete;

    // Queues `pixels` (width x height RGBA as GL reads them: rows from the bottom) for `path`.
    // False, with nothing queued, if the file cannot be created: that is known at once.
    bool Submit(const std::string& path, int width, int height, std::vector<uint8_t> pixels);
    // Blocks until every queued picture is written (or has failed).
    void Wait();
    // The paths that failed since the last call.
    std::vector<std::string> TakeFailures();

private:
    struct Job {
        std::string path;
        int width = 0, height = 0;
        std::vector<uint8_t> pixels;
    };
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> jobs_;
    std::vector<std::string> failures_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread worker_;  // last: starts once everything it uses exists
};
