/*
 * Checks that queued screenshots become PNG files with the top row first and full alpha, whether
 * the writer is waited for or simply destroyed. GlRows builds a bottom-up picture whose colours
 * encode each pixel's position, Submit queues it, and ExpectPicture reads the file back and
 * compares those positions. A file may be read only after Wait or the writer's destructor, since
 * encoding can still be running before that.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/ScreenshotWriter.h"
#include "platform/render/PngFile.h"
#include "support/TestRuntime.h"

namespace {

// A picture as GL reads it (rows from the bottom) whose every pixel tells its row from the top,
// with an alpha that a window leaves undefined.
std::vector<uint8_t> GlRows(int width, int height) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (int glRow = 0; glRow < height; ++glRow)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &pixels[(static_cast<size_t>(glRow) * width + x) * 4];
            // With height 30, GL row 0 stores 29 and GL row 29 stores 0. The byte wraps beyond 255
            // while ExpectPicture compares it with the plain y, so pictures here must be at most
            // 256 rows high.
            p[0] = static_cast<uint8_t>(height - 1 - glRow);
            p[1] = static_cast<uint8_t>(x % 256);
            p[2] = 7;
            p[3] = 3;
        }
    return pixels;
}

void ExpectPicture(const std::string& path, int width, int height) {
    PngFile::Image image;
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(PngFile::Read(path, &image)) << path;
    ASSERT_EQ(image.width, width);
    ASSERT_EQ(image.height, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = image.At(x, y);
            ASSERT_EQ(p[0], y) << x << "," << y;
            ASSERT_EQ(p[1], x % 256) << x << "," << y;
            ASSERT_EQ(p[3], 255) << x << "," << y;
        }
}

TEST(ScreenshotWriterTest, PicturesAreWrittenTopRowFirstAndOpaqueOnceWaitedFor) {
    TempDir dir;
    ScreenshotWriter writer;
    // Several in a row, queued while the first is still being encoded.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(writer.Submit(dir.file("shot" + std::to_string(i) + ".png"), 40 + i, 30, GlRows(40 + i, 30)));
    writer.Wait();
    for (int i = 0; i < 4; ++i) ExpectPicture(dir.file("shot" + std::to_string(i) + ".png"), 40 + i, 30);
    EXPECT_TRUE(writer.TakeFailures().empty());
}

TEST(ScreenshotWriterTest, AnUnwritablePathFailsAtOnceAndTheWriterGoesOn) {
    TempDir dir;
    ScreenshotWriter writer;
    EXPECT_FALSE(writer.Submit(dir.file("no/such/folder/shot.png"), 8, 8, GlRows(8, 8)));
    EXPECT_TRUE(writer.Submit(dir.file("shot.png"), 8, 8, GlRows(8, 8)));
    writer.Wait();
    ExpectPicture(dir.file("shot.png"), 8, 8);
}

TEST(ScreenshotWriterTest, PicturesStillQueuedAreWrittenBeforeTheWriterGoes) {
    TempDir dir;
    {
        // Leaving this block destroys the writer without a Wait, so its destructor has to finish
        // the queue.
        ScreenshotWriter writer;
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(writer.Submit(dir.file("last" + std::to_string(i) + ".png"), 320, 200, GlRows(320, 200)));
    }
    for (int i = 0; i < 3; ++i) ExpectPicture(dir.file("last" + std::to_string(i) + ".png"), 320, 200);
}

}  // namespace
