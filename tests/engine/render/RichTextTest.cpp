/*
 * Checks how tagged text is split into styled runs. Describe() turns the parsed runs into one
 * short string, so each case compares a whole parse at once.
 */
#include "engine/render/RichText.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// Each run written as its text with its style: b, i, c (coloured), sN (size).
std::string Describe(std::string_view text) {
    std::string out;
    for (const RichRun& r : ParseRichText(text)) {
        out += "[" + std::string(r.text);
        if (r.bold) out += "|b";
        if (r.italic) out += "|i";
        if (r.coloured) out += "|c";
        // A size of 0 means that no size tag applies to the run.
        if (r.size > 0) out += "|s" + std::to_string(static_cast<int>(r.size));
        out += "]";
    }
    return out;
}

TEST(RichTextTest, TagsNestAndAnythingElseIsText) {
    // A refused tag stays inside the surrounding run instead of starting a new one, hence a single
    // pair of brackets in those cases.
    const std::pair<const char*, const char*> cases[] = {
        {"plain", "[plain]"},
        {"a<b>b<i>c</i></b>d", "[a][b|b][c|b|i][d]"},
        {"<color=#ff000080>x</color>y", "[x|c][y]"},
        {"<color=orange><size=30>x</size>y</color>", "[x|c|s30][y|c]"},
        {"</b>x", "[</b>x]"},                  // nothing open: text
        {"<color=nope>x", "[<color=nope>x]"},  // no such colour
        {"<size=-3>x", "[<size=-3>x]"},
        {"1 < 2 > 0", "[1 < 2 > 0]"},
        {"<b>open", "[open|b]"},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(Describe(text), want) << text;
    const auto runs = ParseRichText("<color=#ff000080>x</color>");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_FLOAT_EQ(runs[0].color.r, 1.0f);
    // The last two hex digits are alpha: 0x80 is 128 / 255, about 0.502.
    EXPECT_NEAR(runs[0].color.a, 0.5f, 0.01f);
}

}  // namespace
}  // namespace engine
