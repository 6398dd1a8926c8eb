#pragma once
#include <cstdint>
#include <string>
#include <vector>

// PNG files of 8-bit RGBA pixels, rows from the top. Thread-safe (no shared state), so a
// screenshot can be encoded off the main thread.
class PngFile {
public:
    struct Image {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgba;
        const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    };
    static bool Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
    // Reads any PNG as RGBA; false if the file is missing or not an image.
    static bool Read(const std::string& path, Image* out);
};
