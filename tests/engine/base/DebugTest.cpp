/*
 * Exercises the logger through its static interface, from tag handling to capture, filters,
 * threads and listeners. Logged text goes in through the Log calls and is read back with
 * CapturedLines, so the tests compare stored lines and need no console. Since the logger's state
 * is shared by the whole process, the fixture resets it before and after each test and starts a
 * capture with echo off. The tag conversions are also called directly, without logging.
 */
#include "engine/base/Debug.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Exceptions.h"

namespace {

using engine::Debug;
using engine::LogType;

class DebugTest : public ::testing::Test {
protected:
    // Reset comes first so that a filter, switch or listener left by earlier code does not decide
    // what this test captures.
    void SetUp() override {
        Debug::Reset();
        Debug::SetEcho(false);
        Debug::BeginCapture();
    }
    void TearDown() override { Debug::Reset(); }
};

// The terminal form must show the same text as the plain one, with the styles switched on
// in order and everything switched off at the end.
std::string WithoutEscapes(const std::string& s) {
    // Copies the text but jumps over escape sequences. For "\x1b[1mhi" the index moves from the
    // escape to its closing 'm', the loop's own increment steps past that, and "hi" remains. An
    // escape must therefore be ended by an 'm'.
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\x1b') {
            i = s.find('m', i);
            continue;
        }
        out += s[i];
    }
    return out;
}

TEST_F(DebugTest, RichTextIsStrippedForCaptureAndColouredForTerminals) {
    struct Row {
        const char* in;
        const char* plain;
        std::vector<std::string> styles;  // escape sequences expected in this order
    };
    const Row rows[] = {
        {"no tags", "no tags", {}},
        {"<color=red>hot</color> day", "hot day", {"\x1b[38;2;255;0;0m", "\x1b[0m"}},
        {"<color=#00FF80>x</color>", "x", {"\x1b[38;2;0;255;128m"}},
        {"<color=#00ff80cc>x</color>", "x", {"\x1b[38;2;0;255;128m"}},
        {"<b>bold <i>both</i></b>", "bold both", {"\x1b[1m", "\x1b[1m\x1b[3m"}},
        {"<size=20>big</size>", "big", {}},
        // A closed inner colour gives the outer one back.
        {"<color=red>a<color=blue>b</color>c</color>",
         "abc",
         {"\x1b[38;2;255;0;0ma", "\x1b[38;2;0;0;255mb", "\x1b[38;2;255;0;0mc"}},
        // Not tags: kept as text.
        {"a < b and <unknown> and <color=nocolour>", "a < b and <unknown> and <color=nocolour>", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.in);
        EXPECT_EQ(Debug::StripRichText(row.in), row.plain);
        const std::string ansi = Debug::RichTextToAnsi(row.in);
        EXPECT_EQ(WithoutEscapes(ansi), row.plain);
        // The search resumes where the last match began, not behind it, which proves order but
        // lets two expected styles overlap.
        size_t at = 0;
        for (const auto& style : row.styles) {
            at = ansi.find(style, at);
            if (at == std::string::npos) {
                // Dropping the first character, the escape itself, keeps the failure message
                // readable on a terminal.
                ADD_FAILURE() << "missing style " << style.substr(1);
                break;
            }
        }
        if (!row.styles.empty()) {
            // Styles must be switched off at the end of the coloured part. Only the "hot day" row
            // has text after its closing tag, hence the second ending.
            EXPECT_TRUE(ansi.ends_with("\x1b[0m") || ansi.ends_with("\x1b[0m day"));
        }
    }
}

TEST_F(DebugTest, CaptureKeepsLevelAndPlainText) {
    Debug::Log("<color=cyan>Add Listeners to: </color>Plot");
    Debug::LogWarning("careful");
    Debug::LogError("broken");
    // An exception is stored as its qualified type name, a colon and its message.
    Debug::LogException(engine::KeyNotFoundException("no such key"));
    auto lines = Debug::CapturedLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].text, "Add Listeners to: Plot");
    EXPECT_EQ(lines[0].type, LogType::Log);
    EXPECT_EQ(lines[1].type, LogType::Warning);
    EXPECT_EQ(lines[2].type, LogType::Error);
    EXPECT_EQ(lines[3].type, LogType::Exception);
    EXPECT_EQ(lines[3].text, "engine::KeyNotFoundException: no such key");
}

TEST_F(DebugTest, FilterAndSwitchDropLines) {
    // The filter and the switch are static fields and outlive this test, which is why the
    // fixture's Reset matters here.
    Debug::filterLogType = LogType::Warning;
    Debug::Log("dropped");
    Debug::LogWarning("kept");
    Debug::logEnabled = false;
    Debug::LogError("dropped too");
    auto lines = Debug::CapturedLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "kept");
}

TEST_F(DebugTest, LinesFromManyThreadsArriveWhole) {
    constexpr int kThreads = 8, kLines = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value, because the loop variable changes while earlier
        // threads still run.
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i)
                Debug::Log("thread " + std::to_string(t) + " line " + std::to_string(i));
        });
    }
    // Joining before the read guarantees that the 8 * 200 = 1600 lines have been logged.
    for (auto& th : threads) th.join();
    auto lines = Debug::CapturedLines();
    ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kLines));
    // The pattern must match the whole text, so two lines mixed together would fail. One digit is
    // enough for threads 0 to 7.
    for (const auto& l : lines) EXPECT_THAT(l.text, ::testing::MatchesRegex("thread [0-9] line [0-9]+"));
}

TEST_F(DebugTest, ListenerMayLogAgainAndAThrowingListenerIsContained) {
    std::vector<std::string> seen;
    // Registered first, so the second listener is reached only if this exception is caught on the
    // way.
    Debug::AddListener([](const engine::LogLine&) { throw std::runtime_error("bad listener"); });
    int id = Debug::AddListener([&](const engine::LogLine& l) {
        seen.push_back(l.text);
        // The condition ends the recursion: "inner" reaches this listener too but logs nothing
        // more.
        if (l.text == "outer") Debug::Log("inner");
    });
    Debug::Log("outer");
    Debug::RemoveListener(id);
    Debug::Log("after");
    EXPECT_THAT(seen, ::testing::ElementsAre("outer", "inner"));
    // The three lines are "outer", "inner" and "after". The listener's exceptions add no line of
    // their own.
    EXPECT_EQ(Debug::CapturedLines().size(), 3u);
}

}  // namespace
