/*
 * Checks colour arithmetic, the step between float and byte channels, HSV conversion and HTML
 * colour text. Float channels may leave the range 0 to 1, while byte channels are clamped to it.
 * Color compares with a small tolerance, which lets the round trips use plain equality.
 */
#include "engine/base/Color.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(ColorTest, ConstructionAndArithmetic) {
    EXPECT_EQ(Color(0.1f, 0.2f, 0.3f).a, 1.0f);
    EXPECT_EQ(Color().a, 0.0f);
    // Alpha is added like the other channels, so two opaque colours give 2, unclamped.
    EXPECT_EQ(Color::red + Color::green, Color(1, 1, 0, 2));
    EXPECT_EQ(Color::white * 0.5f, Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(Color(1, 0.5f, 0, 1) * Color(0.5f, 0.5f, 1, 0), Color(0.5f, 0.25f, 0, 0));
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 2.0f), Color::white);
    EXPECT_EQ(Color::LerpUnclamped(Color::clear, Color::white, 0.5f), Color(0.5f, 0.5f, 0.5f, 0.5f));
    // A difference of 0.000004 still counts as equal; 0.0001 in the next check does not.
    EXPECT_TRUE(Color(0.5f, 0.5f, 0.5f) == Color(0.500004f, 0.5f, 0.5f));
    EXPECT_FALSE(Color(0.5f, 0.5f, 0.5f) == Color(0.5001f, 0.5f, 0.5f));
    EXPECT_FLOAT_EQ(Color::white.grayscale(), 1.0f);
}

TEST(ColorTest, BytesClampAndRoundTrip) {
    // 1.5 and -0.2 are clamped to 255 and 0; 0.5 * 255 = 127.5 is rounded up to 128.
    Color32 c = Color(1.5f, -0.2f, 0.5f, 1.0f);
    EXPECT_EQ(c, Color32(255, 0, 128, 255));
    Color back = Color32(255, 0, 51, 255);
    EXPECT_EQ(back, Color(1.0f, 0.0f, 0.2f, 1.0f));
    // Blending bytes drops the fraction instead: half of 255 is 127.5 and gives 127.
    EXPECT_EQ(Color32::Lerp(Color32(0, 0, 0, 0), Color32(200, 100, 50, 255), 0.5f),
              Color32(100, 50, 25, 127));
}

TEST(ColorTest, HsvRoundTrip) {
    struct Case {
        Color rgb;
        float h, s, v;
    };
    for (const Case& c :
         {Case{Color::red, 0.0f, 1.0f, 1.0f}, Case{Color(0, 1, 0), 1.0f / 3.0f, 1.0f, 1.0f},
          Case{Color::blue, 2.0f / 3.0f, 1.0f, 1.0f}, Case{Color(0.5f, 0.25f, 0.25f), 0.0f, 0.5f, 0.5f},
          Case{Color::gray, 0.0f, 0.0f, 0.5f}, Case{Color::black, 0.0f, 0.0f, 0.0f}}) {
        // The -1 values lie outside the results, so an output left unwritten would show. Greys and
        // black have no hue of their own and must report 0.
        float h = -1, s = -1, v = -1;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-6f);
        EXPECT_NEAR(s, c.s, 1e-6f);
        EXPECT_NEAR(v, c.v, 1e-6f);
        EXPECT_EQ(Color::HSVToRGB(h, s, v), c.rgb);
    }
    EXPECT_EQ(Color::HSVToRGB(5.0f / 6.0f, 1.0f, 1.0f), Color::magenta);
    // The last argument decides about values above 1: false clamps the 2 to white, true keeps it.
    EXPECT_EQ(Color::HSVToRGB(0.0f, 0.0f, 2.0f, false), Color::white);
    EXPECT_EQ(Color::HSVToRGB(0.0f, 0.0f, 2.0f, true), Color(2, 2, 2, 1));
}

TEST(ColorTest, ParsesHtmlColourText) {
    struct Case {
        const char* text;
        Color32 expected;
    };
    // Short forms double each digit, so #1234 means 11 22 33 44 in hex. Without alpha digits the
    // colour is opaque, and names ignore case.
    for (const Case& c : {Case{"#F00", {255, 0, 0, 255}}, Case{"#f80", {255, 136, 0, 255}},
                          Case{"#1234", {0x11, 0x22, 0x33, 0x44}}, Case{"#00FF7f", {0, 255, 127, 255}},
                          Case{"#10203040", {0x10, 0x20, 0x30, 0x40}}, Case{"red", {255, 0, 0, 255}},
                          Case{"darkblue", {0, 0, 0xA0, 255}}, Case{"lightblue", {0xAD, 0xD8, 0xE6, 255}},
                          Case{"Orange", {0xFF, 0xA5, 0, 255}}, Case{"grey", {128, 128, 128, 255}},
                          Case{"teal", {0, 128, 128, 255}}, Case{"magenta", {255, 0, 255, 255}}}) {
        Color out;
        ASSERT_TRUE(ColorUtility::TryParseHtmlString(c.text, out)) << c.text;
        EXPECT_EQ(Color32(out), c.expected) << c.text;
    }
}

TEST(ColorTest, RejectsBadHtmlColourTextAndKeepsTheOldValue) {
    // After the # only 3, 4, 6 or 8 ASCII hex digits will do. Names must match whole and unpadded,
    // and "gray" is refused although "grey" is known.
    for (const char* text : {"", "#", "#12", "#12345", "#1234567", "#123456789", "#GG0000", "FF0000",
                             "#FF 000", "gray", "reddish", " red", "#ＦＦＦ"}) {
        // Cyan is not a default value, so a failed parse that wrote to `out` would be noticed.
        Color out = Color::cyan;
        EXPECT_FALSE(ColorUtility::TryParseHtmlString(text, out)) << text;
        EXPECT_EQ(out, Color::cyan) << text;
    }
}

TEST(ColorTest, WritesHtmlColourText) {
    EXPECT_EQ(ColorUtility::ToHtmlStringRGB(Color(1.0f, 0.5f, 0.0f)), "FF8000");
    // 0.2 * 255 is 51, hex 33, and 1.2 is clamped to FF.
    EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(Color(0.0f, 0.2f, 1.2f, 0.0f)), "0033FF00");
    Color back;
    // The writer leaves out the #, which the parser requires for hex digits.
    ASSERT_TRUE(
        ColorUtility::TryParseHtmlString("#" + ColorUtility::ToHtmlStringRGBA(Color32(1, 2, 3, 4)), back));
    EXPECT_EQ(Color32(back), Color32(1, 2, 3, 4));
}

}  // namespace
}  // namespace engine
