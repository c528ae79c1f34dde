#include "engine/render/PngEncoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Color.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// A picture with every kind of neighbour the filter meets: noise in every channel, alpha
// included, so each byte differs from the one to its left in both directions.
Texture2D Noise(int width, int height) {
    Texture2D t(width, height);
    std::vector<Color32> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    uint32_t seed = 7;
    for (auto& p : pixels) {
        seed = seed * 1664525u + 1013904223u;
        p = Color32(static_cast<uint8_t>(seed >> 24), static_cast<uint8_t>(seed >> 16),
                    static_cast<uint8_t>(seed >> 8), static_cast<uint8_t>(seed));
    }
    t.SetPixels32(pixels);
    return t;
}

std::shared_ptr<Texture2D> ReadBack(const std::string& png) {
    return Texture2D::DecodePng("read", {},
                                std::span(reinterpret_cast<const uint8_t*>(png.data()), png.size()));
}

// Whatever the size, the file is a PNG any reader takes, holding exactly the pixels, top row
// first (textures keep theirs from the bottom up). The larger pictures are compressed in bands
// (four, five, and eighteen of uneven heights, more than there are threads, so a thread
// compresses several in turn), whose streams must join into one.
TEST(PngEncoderTest, ReadsBackExactlyThePixels) {
    const struct {
        int width, height;
    } sizes[] = {{1, 1}, {1, 7}, {7, 1}, {3, 2}, {257, 3}, {640, 480}, {333, 1001}, {1000, 1201}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        const Texture2D picture = Noise(size.width, size.height);
        const std::string png = picture.EncodeToPNG();
        ASSERT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
        const auto read = ReadBack(png);
        ASSERT_EQ(read->width(), size.width);
        ASSERT_EQ(read->height(), size.height);
        EXPECT_EQ(read->pixels(), picture.pixels());
    }
}

// A flat picture, as most of an interface is, shrinks to a small part of its pixels.
TEST(PngEncoderTest, FlatPicturesCompress) {
    Texture2D flat(1080, 2340);
    std::vector<Color32> pixels(1080u * 2340u, Color32(90, 160, 70, 255));
    flat.SetPixels32(pixels);
    const std::string png = flat.EncodeToPNG();
    EXPECT_LT(png.size(), pixels.size() * 4 / 100);
    EXPECT_EQ(ReadBack(png)->pixels(), pixels);
}

// Two pictures encoded at once on two threads: while they overlap one has the helper threads and
// the other compresses its bands alone; either way each file is the one its picture gives alone.
TEST(PngEncoderTest, PicturesEncodedAtOnceGiveTheFilesTheyGiveAlone) {
    const Texture2D first = Noise(1000, 1201);
    const Texture2D second = Noise(640, 480);
    const std::string firstAlone = first.EncodeToPNG();
    const std::string secondAlone = second.EncodeToPNG();
    std::string secondAtOnce;
    std::string firstAtOnce;
    {
        const std::jthread other([&] { secondAtOnce = second.EncodeToPNG(); });
        firstAtOnce = first.EncodeToPNG();
    }
    EXPECT_EQ(firstAtOnce, firstAlone);
    EXPECT_EQ(secondAtOnce, secondAlone);
}

TEST(PngEncoderTest, NothingToEncodeAnswersEmpty) {
    const uint8_t pixel[4] = {1, 2, 3, 4};
    EXPECT_TRUE(PngEncoder::Encode(nullptr, 1, 1, 4).empty());
    EXPECT_TRUE(PngEncoder::Encode(pixel, 0, 1, 4).empty());
    EXPECT_TRUE(PngEncoder::Encode(pixel, 1, -1, 4).empty());
}

}  // namespace
}  // namespace engine
