/*
 * Checks how settings are put together and looked up: the defaults shipped with the assets, the
 * player's own file laid over them, and values set in memory for the current run. Settings keeps
 * the merged document as static state, so tests that change a file between reads call
 * ResetForTests before reading again. A player file that is refused costs one logged error, and
 * the defaults then answer alone.
 */
#include "engine/storage/Settings.h"

#include <gmock/gmock.h>
#include <sys/stat.h>

#include "tests/engine/storage/StorageTest.h"

using engine::LogType;
using engine::Settings;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

class SettingsTest : public StorageTest {
protected:
    // The base set-up must come first, as it makes assetDir_. The tests rely on these values: port
    // 443 means the defaults answered, and a delay of 1.5 that they were kept beneath a player
    // file.
    void SetUp() override {
        StorageTest::SetUp();
        Write(assetDir_ / "settings.json", R"({
            "platform": "Android",
            "http": {"localisationHost": "loc.example", "port": 443, "retry": {"count": 3, "delay": 1.5}},
            "list": [1, 2, 3],
            "flag": true
        })");
    }
};

TEST_F(SettingsTest, DefaultsAloneAnswerByDottedPath) {
    EXPECT_EQ(Settings::GetString("platform", "iOS"), "Android");
    EXPECT_EQ(Settings::Get("http.localisationHost", "none"), "loc.example");
    EXPECT_EQ(Settings::Get<int>("http.port", 0), 443);
    EXPECT_EQ(Settings::Get<double>("http.retry.delay", 0), 1.5);
    EXPECT_TRUE(Settings::Get<bool>("flag", false));
    EXPECT_EQ(Settings::Get<std::vector<int>>("list", {}), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(Settings::Has("http.retry"));
    // Lookups that must fail: "http.port.deeper" tries to step into a number, and the last two
    // have an empty path or an empty final step.
    for (const char* missing : {"nothing", "http.nothing", "http.port.deeper", "", "http."})
        EXPECT_FALSE(Settings::Has(missing)) << missing;
    EXPECT_EQ(Settings::Get<int>("http.nothing", 7), 7);
}

TEST_F(SettingsTest, PlayerFileOverlaysMemberByMember) {
    // Only count changes inside "retry", so delay keeps 1.5 through two levels of merging. The
    // list is replaced whole, giving one element and not three, and the object put over the true
    // of "flag" takes its place.
    Write(dataDir_ / "settings.json", R"({
        "http": {"port": 8080, "retry": {"count": 5}, "token": "secret"},
        "list": [9],
        "flag": {"now": "an object"}
    })");
    EXPECT_EQ(Settings::Get<int>("http.port", 0), 8080);
    EXPECT_EQ(Settings::Get<int>("http.retry.count", 0), 5);
    EXPECT_EQ(Settings::Get<double>("http.retry.delay", 0), 1.5);  // kept from the defaults
    EXPECT_EQ(Settings::GetString("http.localisationHost", ""), "loc.example");
    EXPECT_EQ(Settings::GetString("http.token", ""), "secret");
    EXPECT_EQ(Settings::Get<std::vector<int>>("list", {}), std::vector<int>{9});  // lists replace
    EXPECT_EQ(Settings::GetString("flag.now", ""), "an object");
    EXPECT_EQ(Settings::GetString("platform", ""), "Android");
    EXPECT_EQ(Settings::Document()["http"]["retry"], (nlohmann::json{{"count", 5}, {"delay", 1.5}}));
}

TEST_F(SettingsTest, DamagedPlayerFileIsIgnoredAndKept) {
    const char* damaged[] = {R"({"http": {"port": 1, "token": "hunter2")", R"(["hunter2"])", ""};
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        Write(dataDir_ / "settings.json", text);
        Settings::ResetForTests();
        engine::Debug::ClearCaptured();

        EXPECT_EQ(Settings::Get<int>("http.port", 0), 443);
        EXPECT_EQ(Logged(LogType::Error, "settings.json"), 1);
        EXPECT_EQ(Read(dataDir_ / "settings.json"), text);
        for (const auto& line : engine::Debug::CapturedLines())
            EXPECT_THAT(line.text, Not(HasSubstr("hunter2")));
    }
}

TEST_F(SettingsTest, HostilePlayerFileIsIgnoredWithoutHarm) {
    constexpr int kDeep = 60000;  // beyond the stack of the recursive merge and copy
    std::string deep = "{\"http\":";
    for (int i = 0; i < kDeep; ++i) deep += "{\"a\":";
    // One brace more than kDeep, for the outer object: the text is well-formed, so only its depth
    // can get it refused.
    deep += "1" + std::string(kDeep + 1, '}');
    std::string justDeepEnough = R"({"http":{"port":8},"x":)";
    // The outer object plus 197 more make 198 levels, closed by 198 braces. It must load, which
    // port 8 shows.
    for (int i = 0; i < 197; ++i) justDeepEnough += "{\"x\":";
    justDeepEnough += "1" + std::string(198, '}');
    struct Case {
        const char* name;
        std::string text;
        int port;
        const char* log;  // the error, or null
    };
    const Case cases[] = {
        {"60,000 levels", deep, 443, "it is not valid JSON"},
        {"198 levels", justDeepEnough, 8, nullptr},
        {"2 MB", "{\"pad\":\"" + std::string(2 << 20, ' ') + "\"}", 443, "larger than the limit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(dataDir_ / "settings.json", c.text);
        Settings::ResetForTests();
        engine::Debug::ClearCaptured();
        EXPECT_EQ(Settings::Get<int>("http.port", 0), c.port);
        EXPECT_EQ(Settings::GetString("http.localisationHost", ""), "loc.example");
        EXPECT_EQ(Logged(LogType::Error, "settings.json"), c.log ? 1 : 0);
        if (c.log) {
            EXPECT_EQ(Logged(LogType::Error, c.log), 1);
        }
    }
    // A FIFO in the player's place: no wait for a writer that never comes.
    std::filesystem::remove(dataDir_ / "settings.json");
    // Opening a FIFO for reading normally blocks until a writer opens it, so the kind of file has
    // to be checked without waiting. The old file goes first because mkfifo fails on a name that
    // exists.
    ASSERT_EQ(::mkfifo((dataDir_ / "settings.json").c_str(), 0600), 0);
    Settings::ResetForTests();
    engine::Debug::ClearCaptured();
    EXPECT_EQ(Settings::Get<int>("http.port", 0), 443);
    EXPECT_EQ(Logged(LogType::Error, "not a regular file"), 1);
}

// A key given twice in one object: the parser would keep the second and drop the first
// without a word. The file is refused with an error naming the key; the defaults still load.
TEST_F(SettingsTest, RepeatedKeyIsAnErrorNamingItAndTheDefaultsLoad) {
    struct Case {
        const char* text;
        const char* key;  // the key named, or null: no repeat
    };
    // The repeats sit apart in one object, in a nested object and inside a list, whose elements
    // are written as "[]" in the reported path. The last text uses "x" several times but once per
    // object, so it loads and gives port 8.
    const Case cases[] = {
        {R"({"http": {"port": 1}, "flag": false, "http": {"retry": {"count": 9}}})", "\"http\""},
        {R"({"http": {"port": 1, "token": "hunter2", "token": "hunter3"}})", "\"http.token\""},
        {R"({"list": [{"a": 1}, {"b": 1, "b": 2}]})", "\"list[].b\""},
        {R"({"a": {"x": 1}, "b": {"x": 2}, "list": [{"x": 1}, {"x": 2}], "http": {"port": 8}})", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Write(dataDir_ / "settings.json", c.text);
        Settings::ResetForTests();
        engine::Debug::ClearCaptured();
        EXPECT_EQ(Settings::Get<int>("http.port", 0), c.key ? 443 : 8);
        // Stays 3 in the first case too, where the repeated "http" says 9: no part of a refused
        // file is used.
        EXPECT_EQ(Settings::Get<int>("http.retry.count", 0), 3);
        EXPECT_EQ(Settings::GetString("http.localisationHost", ""), "loc.example");
        EXPECT_EQ(Logged(LogType::Error, "appears twice"), c.key ? 1 : 0);
        if (c.key) {
            EXPECT_EQ(Logged(LogType::Error, std::string("the key ") + c.key), 1);
        }
        EXPECT_EQ(Read(dataDir_ / "settings.json"), c.text);
        for (const auto& line : engine::Debug::CapturedLines())
            EXPECT_THAT(line.text, Not(HasSubstr("hunter")));
    }
}

TEST_F(SettingsTest, WrongKindAnswersTheDefaultWithoutShowingTheValue) {
    Write(dataDir_ / "settings.json", R"({"http": {"port": "hunter2"}})");
    // The answer is the caller's 80, not the 443 of the defaults: the player's text has already
    // replaced that number in the merged document.
    EXPECT_EQ(Settings::Get<int>("http.port", 80), 80);
    EXPECT_EQ(Logged(LogType::Warning, "\"http.port\""), 1);
    for (const auto& line : engine::Debug::CapturedLines()) EXPECT_THAT(line.text, Not(HasSubstr("hunter2")));
}

TEST_F(SettingsTest, RunOnlyValuesAreNeverWrittenAndGoAwayOnReset) {
    // Set changes the document in memory: it makes the objects "new" and "deep" on the way, and
    // "http" keeps its other members.
    Settings::Set("http.port", 12345);
    Settings::Set("new.deep.value", "x");
    Settings::Set("platform.sub", 1);  // a text on the way becomes an object
    EXPECT_EQ(Settings::Get<int>("http.port", 0), 12345);
    EXPECT_EQ(Settings::GetString("http.localisationHost", ""), "loc.example");
    EXPECT_EQ(Settings::GetString("new.deep.value", ""), "x");
    EXPECT_EQ(Settings::Get<int>("platform.sub", 0), 1);
    EXPECT_FALSE(std::filesystem::exists(dataDir_ / "settings.json"));
    Settings::ResetForTests();
    EXPECT_EQ(Settings::Get<int>("http.port", 0), 443);
    EXPECT_FALSE(Settings::Has("new"));
}

TEST_F(SettingsTest, MissingDefaultsAreAWarningAndEmpty) {
    std::filesystem::remove(assetDir_ / "settings.json");
    EXPECT_EQ(Settings::GetString("platform", "Android"), "Android");
    EXPECT_EQ(Logged(LogType::Warning, "no default settings"), 1);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(SettingsTest, ShippedDefaultsNameThePlatform) {
    ::unsetenv("SUNNYACRE_ASSET_DIR");
    // With the variable gone, the reset makes the next read look for the defaults that ship with
    // the program instead of the fixture's folder.
    Settings::ResetForTests();
    EXPECT_EQ(Settings::GetString("platform", "missing"), "Android");
    // Both halves of what once was two "qa" objects, with one switch for the tools.
    EXPECT_TRUE(Settings::Has("qa.enabled"));
    EXPECT_FALSE(Settings::Has("qa.toolsEnabled"));
    EXPECT_TRUE(Settings::Has("qa.codes.giveAll"));
    EXPECT_EQ(Errors(), 0);
}

}  // namespace
