#include "platform/desktop/ScreenshotWriter.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/render/PngFile.h"

ScreenshotWriter::ScreenshotWriter() : worker_([this] { Run(); }) {}

ScreenshotWriter::~ScreenshotWriter() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    worker_.join();  // the worker empties the queue before it ends
}

bool ScreenshotWriter::Submit(const std::string& path, int width, int height, std::vector<uint8_t> pixels) {
    // A path that cannot be written is the caller's answer now, not a warning later.
    std::FILE* probe = std::fopen(path.c_str(), "wb");
    if (!probe) return false;
    std::fclose(probe);
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(Job{path, width, height, std::move(pixels)});
    }
    wake_.notify_one();
    return true;
}

void ScreenshotWriter::Wait() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

std::vector<std::string> ScreenshotWriter::TakeFailures() {
    std::lock_guard lock(mutex_);
    return std::exchange(failures_, {});
}

void ScreenshotWriter::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // stopping, and nothing left to write
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        // GL rows run bottom-up, PNG rows top-down; the window's alpha means nothing in a picture.
        const size_t row = static_cast<size_t>(job.width) * 4;
        std::vector<uint8_t> flipped(job.pixels.size());
        for (int y = 0; y < job.height; ++y)
            std::copy_n(job.pixels.begin() + static_cast<ptrdiff_t>(row * (job.height - 1 - y)), row,
                        flipped.begin() + static_cast<ptrdiff_t>(row * y));
        for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
        const bool written = PngFile::Write(job.path, job.width, job.height, flipped);
        lock.lock();
        if (!written) failures_.push_back(job.path);
        busy_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
}
