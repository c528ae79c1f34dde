#include "engine/storage/PlayerPrefs.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <future>
#include <limits>
#include <random>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/runtime/Application.h"
#include "engine/runtime/ThreadTimer.h"
#include "engine/storage/Files.h"
#include "engine/testing/EngineTest.h"
#include "engine/testing/KillChild.h"
#include "tests/engine/storage/StorageTest.h"

namespace fs = std::filesystem;
using engine::Files;
using engine::LogType;
using engine::PlayerPrefs;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

class PlayerPrefsTest : public StorageTest {
protected:
    fs::path PrefsFile() const { return dataDir_ / "prefs.json"; }

    std::vector<std::string> DamagedCopies() const {
        std::vector<std::string> out;
        for (const auto& entry : fs::directory_iterator(dataDir_)) {
            std::string name = entry.path().filename().string();
            if (name.rfind("prefs.json.damaged-", 0) == 0) out.push_back(name);
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    static void Restart() { PlayerPrefs::ResetForTests(); }
};

TEST_F(PlayerPrefsTest, RestartReadsBackExactlyWhatWasSaved) {
    const float floats[] = {0.1f,
                            -0.0f,
                            1.0f / 3.0f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    for (size_t i = 0; i < std::size(floats); ++i) PlayerPrefs::SetFloat("f" + std::to_string(i), floats[i]);
    PlayerPrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    PlayerPrefs::SetInt("min", std::numeric_limits<int32_t>::min());
    PlayerPrefs::SetInt("max", std::numeric_limits<int32_t>::max());
    const std::string text = "quote \" backslash \\ newline \n tab \t ñ 🌱 \x01";
    PlayerPrefs::SetString("text", text);
    PlayerPrefs::SetString("empty", "");
    ASSERT_TRUE(PlayerPrefs::Save());

    Restart();
    for (size_t i = 0; i < std::size(floats); ++i)
        EXPECT_EQ(std::bit_cast<uint32_t>(PlayerPrefs::GetFloat("f" + std::to_string(i), 7.0f)),
                  std::bit_cast<uint32_t>(floats[i]))
            << i;
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan")));
    EXPECT_EQ(PlayerPrefs::GetInt("min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(PlayerPrefs::GetInt("max"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(PlayerPrefs::GetString("text"), text);
    EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
    EXPECT_EQ(PlayerPrefs::GetString("empty", "default"), "");
    EXPECT_EQ(Errors(), 0);
}

// The file is the JSON library's own text of the table, byte for byte, whatever the texts hold
// (the save writes it by hand for speed); invalid UTF-8 is replaced rather than failing the save.
TEST_F(PlayerPrefsTest, TheFileIsExactlyTheJsonOfTheTable) {
    // Long texts are written 64, 16 and 8 bytes at a time: characters of every length fall
    // across those borders, long runs of nested JSON take the widest steps, and a control
    // character comes late in a text that took them all.
    std::string mixed;
    while (mixed.size() < 40000) mixed += R"(ab"c\d ñ🌱 {\"k\":\"v\"} plain words, €!)";
    std::string nested;
    while (nested.size() < 40000) nested += R"({"value":"{\"count\":12,\"ids\":[\"a\",\"b\"]}","id":"x"},)";
    const std::string lateControl = nested + mixed + "\x02 and on";
    const std::string texts[] = {
        mixed,
        nested,
        lateControl,
        "",
        "plain",
        R"({"value":"{\"count\":12}","id":"x"})",  // the save table's nested JSON
        "controls \n \t \x01 \x1f and \x7f",
        "ñ 🌱 \u200B",
        "bad \xC3 cut, \xED\xA0\x80 surrogate, \xF4\x90\x80\x80 too high, \xC0\xAF overlong",
    };
    nlohmann::json expected = nlohmann::json::object();
    for (size_t i = 0; i < std::size(texts); ++i) {
        const std::string key = "key \"" + std::to_string(i) + "\" \\";
        PlayerPrefs::SetString(key, texts[i]);
        expected[key] = {{"string", texts[i]}};
    }
    PlayerPrefs::SetInt("n", -12);
    PlayerPrefs::SetFloat("f", 0.1f);
    PlayerPrefs::SetFloat("inf", std::numeric_limits<float>::infinity());
    expected["n"] = {{"int", -12}};
    expected["f"] = {{"float", static_cast<double>(0.1f)}};
    expected["inf"] = {{"float", "Infinity"}};
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(*Files::ReadAllText(PrefsFile()),
              expected.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));

    Restart();
    for (size_t i = 0; i + 1 < std::size(texts); ++i)
        EXPECT_EQ(PlayerPrefs::GetString("key \"" + std::to_string(i) + "\" \\"), texts[i]) << i;
    EXPECT_EQ(Errors(), 0);
}

// A save asked for off the caller's thread: once it answers, the change is on disk; requests
// are answered in order, so waiting on the last one waits on them all.
TEST_F(PlayerPrefsTest, SaveAsyncAnswersOnceTheFileHoldsTheChange) {
    std::vector<std::shared_future<bool>> saves;
    for (int i = 0; i < 20; ++i) {
        PlayerPrefs::SetInt("step", i);
        saves.push_back(PlayerPrefs::SaveAsync());
    }
    ASSERT_TRUE(saves.back().get());
    for (auto& save : saves) EXPECT_EQ(save.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_THAT(*Files::ReadAllText(PrefsFile()), HasSubstr(R"("step":{"int":19})"));
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("step"), 19);

    // A write that fails answers false and keeps the change for the next save.
    fs::remove(PrefsFile());
    fs::create_directories(PrefsFile() / "in the way");
    PlayerPrefs::SetInt("step", 20);
    EXPECT_FALSE(PlayerPrefs::SaveAsync().get());
    EXPECT_EQ(Logged(LogType::Error, "could not save"), 1);
    fs::remove_all(PrefsFile());
    EXPECT_TRUE(PlayerPrefs::SaveAsync().get());
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("step"), 20);
}

TEST_F(PlayerPrefsTest, UnsavedChangesAreLostOnRestart) {
    PlayerPrefs::SetInt("kept", 1);
    PlayerPrefs::Save();
    PlayerPrefs::SetInt("kept", 2);
    PlayerPrefs::SetInt("lost", 3);
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("lost"));
}

TEST_F(PlayerPrefsTest, EachKeyKeepsItsKind) {
    PlayerPrefs::SetString("s", "5");
    PlayerPrefs::SetInt("i", 5);
    PlayerPrefs::SetFloat("f", 5.0f);
    for (int pass = 0; pass < 2; ++pass) {  // in memory, then from the file
        EXPECT_EQ(PlayerPrefs::GetInt("s", -1), -1);
        EXPECT_EQ(PlayerPrefs::GetFloat("s", -1.0f), -1.0f);
        EXPECT_EQ(PlayerPrefs::GetString("i", "d"), "d");
        EXPECT_EQ(PlayerPrefs::GetFloat("i", -1.0f), -1.0f);
        EXPECT_EQ(PlayerPrefs::GetInt("f", -1), -1);
        EXPECT_EQ(PlayerPrefs::GetString("f", "d"), "d");
        EXPECT_TRUE(PlayerPrefs::HasKey("s") && PlayerPrefs::HasKey("i") && PlayerPrefs::HasKey("f"));
        PlayerPrefs::Save();
        Restart();
    }
    // Writing another kind replaces the key.
    PlayerPrefs::SetInt("s", 9);
    EXPECT_EQ(PlayerPrefs::GetInt("s"), 9);
    EXPECT_EQ(PlayerPrefs::GetString("s", "gone"), "gone");
}

TEST_F(PlayerPrefsTest, DeleteKeyAndDeleteAllReachTheFile) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::Save();
    PlayerPrefs::DeleteKey("a");
    PlayerPrefs::DeleteKey("never there");
    PlayerPrefs::Save();
    Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
    Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
}

TEST_F(PlayerPrefsTest, SaveWritesOnlyWhenSomethingChanged) {
    PlayerPrefs::SetInt("a", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    fs::remove(PrefsFile());
    // Nothing changed, or the same value set again: no write, so the file stays gone.
    PlayerPrefs::SetInt("a", 1);
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_FALSE(fs::exists(PrefsFile()));
    PlayerPrefs::SetInt("a", 2);
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(fs::exists(PrefsFile()));
}

TEST_F(PlayerPrefsTest, FailedSaveIsReportedAndRetried) {
    PlayerPrefs::SetInt("a", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetInt("a", 2);
    // The player data folder turns into a file: nothing can be written into it.
    fs::remove_all(dataDir_);
    Write(dataDir_, "not a folder");
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(Logged(LogType::Error, "PlayerPrefs: could not save"), 1);
    fs::remove(dataDir_);
    fs::create_directories(dataDir_);
    EXPECT_TRUE(PlayerPrefs::Save());  // still pending, so written now
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 2);
}

TEST_F(PlayerPrefsTest, DamagedFileIsMovedAsideAndNeverOverwritten) {
    const std::string damaged[] = {
        "",
        "{\"a\":{\"int\":1}",            // cut off
        "[1,2]",                         // not an object
        "{\"a\":5}",                     // entry without its kind
        "{\"a\":{\"int\":\"5\"}}",       // kind and value disagree
        "{\"a\":{\"int\":5000000000}}",  // out of range
        "{\"a\":{\"int\":1.5}}",
        "{\"a\":{\"float\":1e300}}",
        "{\"a\":{\"bool\":true}}",               // unknown kind
        "{\"a\":{\"int\":1,\"string\":\"x\"}}",  // two kinds
        "{\"a\":{\"int\":01}}",                  // a leading zero
        "{\"a\":{\"int\":-}}",
        "{\"a\":{\"float\":1e999}}",
        "{\"a\":{\"string\":\"tab\there\"}}",  // a control character as it is
        "{\"a\":{\"string\":\"\\x\"}}",        // no such escape
        "{\"a\":{\"string\":\"\xC3(\"}}",      // not UTF-8
        "{\"a\":{\"int\":1}}x",                // something after the table
    };
    for (const auto& text : damaged) {
        SCOPED_TRACE(text);
        fs::remove_all(dataDir_);
        Write(PrefsFile(), text);
        engine::Debug::ClearCaptured();
        Restart();

        EXPECT_EQ(PlayerPrefs::GetInt("a", -1), -1);  // starts empty
        EXPECT_EQ(Logged(LogType::Error, "is damaged"), 1);
        ASSERT_THAT(DamagedCopies(), ElementsAre(StartsWith("prefs.json.damaged-")));
        EXPECT_EQ(Read(dataDir_ / DamagedCopies()[0]), text);
        EXPECT_FALSE(fs::exists(PrefsFile()));

        PlayerPrefs::SetInt("a", 7);
        ASSERT_TRUE(PlayerPrefs::Save());
        EXPECT_EQ(Read(dataDir_ / DamagedCopies()[0]), text);
        Restart();
        EXPECT_EQ(PlayerPrefs::GetInt("a"), 7);
    }
}

// Files not written by the save (edited by hand, or by an older version) read as JSON says.
TEST_F(PlayerPrefsTest, AnyJsonSpellingOfTheTableReadsTheSame) {
    const std::string texts[] = {
        R"({"a":{"int":-7},"f":{"float":-0.25},"s":{"string":"x\"y\\z"}})",
        " { \"a\" : { \"int\" : -7 } ,\n\"f\":{\"float\":-25e-2},\"s\":{\"string\":\"x\\\"y\\\\z\"} } \n",
        R"({"s":{"string":"\u0078\"\u0079\\z"},"a":{"int":-7},"f":{"float":-0.250}})",
        R"({"a":{"int":1},"f":{"float":-0.25},"s":{"string":"x\"y\\z"},"a":{"int":-7}})",  // the last wins
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        Write(PrefsFile(), text);
        Restart();
        EXPECT_EQ(PlayerPrefs::GetInt("a"), -7);
        EXPECT_EQ(PlayerPrefs::GetFloat("f"), -0.25f);
        EXPECT_EQ(PlayerPrefs::GetString("s"), "x\"y\\z");
    }
    // Escapes, characters of every length and the numbers the library reads its own way.
    Write(PrefsFile(), R"({"s":{"string":"\/\b\f\n\r\t ñ€🌱"},"u":{"string":"\ud83c\udf31"},)"
                       R"("z":{"float":-0},"big":{"float":16777217},"e":{"float":1E+2},)"
                       R"("i":{"int":-2147483648}})");
    Restart();
    EXPECT_EQ(PlayerPrefs::GetString("s"), "/\b\f\n\r\t ñ€🌱");
    EXPECT_EQ(PlayerPrefs::GetString("u"), "🌱");
    EXPECT_FALSE(std::signbit(PlayerPrefs::GetFloat("z", 1)));  // a whole number: no sign of zero
    EXPECT_EQ(PlayerPrefs::GetFloat("big"), 16777216.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat("e"), 100.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("i"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(PlayerPrefsTest, SecondDamageKeepsTheFirstCopy) {
    Write(PrefsFile(), "first damage");
    Restart();
    PlayerPrefs::HasKey("a");
    Write(PrefsFile(), "second damage");
    Restart();
    PlayerPrefs::HasKey("a");
    auto copies = DamagedCopies();
    ASSERT_EQ(copies.size(), 2u);
    std::vector<std::string> texts{Read(dataDir_ / copies[0]), Read(dataDir_ / copies[1])};
    EXPECT_THAT(texts, ::testing::UnorderedElementsAre("first damage", "second damage"));
}

TEST_F(PlayerPrefsTest, FolderInPlaceOfTheFileIsMovedAside) {
    // Unreadable as a file, so it is kept aside like any damaged file.
    fs::create_directories(PrefsFile());
    Write(PrefsFile() / "keep", "x");
    Restart();
    PlayerPrefs::SetInt("a", 1);
    EXPECT_TRUE(PlayerPrefs::Save());
    ASSERT_EQ(DamagedCopies().size(), 1u);
    EXPECT_EQ(Read(dataDir_ / DamagedCopies()[0] / "keep"), "x");
}

TEST_F(PlayerPrefsTest, OversizedOrSpecialFileIsKeptAsideUnread) {
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(PrefsFile().c_str(), 0600), 0); }},
        {"link to a device", [&] { fs::create_symlink("/dev/zero", PrefsFile()); }},
        {"beyond the cap",
         [&] { fs::resize_file((Write(PrefsFile(), "{}"), PrefsFile()), PlayerPrefs::kMaxFileBytes + 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dataDir_);
        fs::create_directories(dataDir_);
        c.make();
        engine::Debug::ClearCaptured();
        Restart();
        EXPECT_EQ(PlayerPrefs::GetInt("a", -1), -1);
        EXPECT_EQ(Logged(LogType::Error, "is damaged"), 1);
        EXPECT_EQ(DamagedCopies().size(), 1u);
        PlayerPrefs::SetInt("a", 7);
        EXPECT_TRUE(PlayerPrefs::Save());
    }
}

// Run as another user where the tests run as root, who may read anything.
TEST_F(PlayerPrefsTest, FileWithoutReadPermissionIsLeftAloneAndNotOverwritten) {
    Write(PrefsFile(), R"({"a":{"int":5}})");
    ::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::chmod(PrefsFile().c_str(), 0) != 0) ::_exit(11);
        if (::geteuid() == 0) {
            constexpr uid_t kNobody = 65534;
            if (::chmod(root_.c_str(), 0755) != 0 || ::chown(dataDir_.c_str(), kNobody, kNobody) != 0 ||
                ::chown(PrefsFile().c_str(), kNobody, kNobody) != 0 || ::setgid(kNobody) != 0 ||
                ::setuid(kNobody) != 0)
                ::_exit(10);
        }
        engine::Debug::ClearCaptured();
        Restart();
        if (PlayerPrefs::GetInt("a", -1) != -1) ::_exit(12);
        if (Logged(LogType::Error, "cannot be read") != 1 || Logged(LogType::Error, "damaged") != 0)
            ::_exit(13);
        PlayerPrefs::SetInt("a", 6);
        if (PlayerPrefs::Save()) ::_exit(14);  // says so
        if (!DamagedCopies().empty()) ::_exit(15);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    fs::permissions(PrefsFile(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Read(PrefsFile()), R"({"a":{"int":5}})");
}

TEST_F(PlayerPrefsTest, WritesFromManyThreadsAllReachTheFile) {
    constexpr int kThreads = 4, kKeys = 200;
    std::atomic<bool> done{false};
    std::thread saver([&] {
        while (!done) PlayerPrefs::Save();
    });
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([t] {
            for (int k = 0; k < kKeys; ++k) {
                PlayerPrefs::SetInt("t" + std::to_string(t) + "k" + std::to_string(k), k);
                PlayerPrefs::GetInt("t0k0");
            }
        });
    for (auto& w : writers) w.join();
    done = true;
    saver.join();
    ASSERT_TRUE(PlayerPrefs::Save());
    Restart();
    for (int t = 0; t < kThreads; ++t)
        for (int k = 0; k < kKeys; ++k)
            ASSERT_EQ(PlayerPrefs::GetInt("t" + std::to_string(t) + "k" + std::to_string(k), -1), k);
}

// The file follows changes on its own: the first change not yet written is on disk one second
// later (not before), with every change made meanwhile; a steady stream of changes is still
// written every second. (The fixture runs the worker timers on the test clock.)
TEST_F(PlayerPrefsTest, ChangesReachTheFileInTheBackgroundWithinASecond) {
    PlayerPrefs::SetInt("coins", 1);
    engine::ThreadTimer::AdvanceTestClock(999);
    EXPECT_FALSE(fs::exists(PrefsFile()));
    PlayerPrefs::SetInt("coins", 2);  // coalesced into the same write
    engine::ThreadTimer::AdvanceTestClock(1);
    ASSERT_TRUE(fs::exists(PrefsFile()));
    EXPECT_THAT(Read(PrefsFile()), HasSubstr(R"("coins":{"int":2})"));

    // A change every 300 ms for 3 s: each value is on disk at most a second after it was set.
    const auto coinsOnDisk = [&] {
        const std::string text = Read(PrefsFile());
        const std::string mark = R"("coins":{"int":)";
        const size_t at = text.find(mark);
        return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + mark.size());
    };
    std::vector<int> setAt(13, 0);  // ms on the test clock when each value was set
    int clock = 1000;
    for (int i = 3; i <= 12; ++i) {
        PlayerPrefs::SetInt("coins", i);
        setAt[static_cast<size_t>(i)] = clock;
        for (int step = 0; step < 3; ++step) {
            engine::ThreadTimer::AdvanceTestClock(100);
            clock += 100;
            int newestDue = 2;  // the newest value set at least a second ago
            for (int v = 3; v <= i; ++v)
                if (clock - setAt[static_cast<size_t>(v)] >= 1000) newestDue = v;
            EXPECT_GE(coinsOnDisk(), newestDue) << "at " << clock << " ms";
            EXPECT_LE(coinsOnDisk(), i);
        }
    }
    EXPECT_EQ(Errors(), 0);
}

// ---- kill tests: a child process (this test program again, running only KillChild.Run) writes
// preferences and reports through a pipe; the parent kills it with SIGKILL at random moments.
// Whether a kill lands inside a write depends on timing, so how often it did is recorded, not
// asserted; what is asserted holds at every moment.

constexpr const char* kChildModeVar = "SUNNYACRE_KILL_CHILD";

struct ValueSet {
    int32_t coins;
    float volume;
    std::string name;
    std::string blob;
};
// Of different lengths, so that a cut-off or mixed file cannot pass for either.
const ValueSet kSets[2] = {{111, 0.25f, "alpha", std::string(48 * 1024, 'a')},
                           {222, 0.75f, "beta", std::string(40 * 1024, 'b')}};

void Apply(const ValueSet& v) {
    PlayerPrefs::SetInt("coins", v.coins);
    PlayerPrefs::SetFloat("volume", v.volume);
    PlayerPrefs::SetString("name", v.name);
    PlayerPrefs::SetString("blob", v.blob);
}

using engine::testing::MonotonicMicros;
using Report = engine::testing::ChildReport;

// A child running this program's KillChild.Run in the given mode on the given data folder.
class Child : public engine::testing::KilledChild {
public:
    Child(const std::string& mode, const fs::path& dataDir)
        : KilledChild("KillChild.Run",
                      {std::string(kChildModeVar) + "=" + mode, "SUNNYACRE_DATA_DIR=" + dataDir.string()}) {}
};

// The child's side. In a normal run of the suite it does nothing.
TEST(KillChild, Run) {
    const char* mode = std::getenv(kChildModeVar);
    const int fd = engine::testing::ChildReportPipe();
    if (mode == nullptr || fd < 0) GTEST_SKIP() << "only runs as the child of a kill test";
    engine::Debug::SetEcho(false);
    const auto report = [fd](int64_t step) { engine::testing::ReportToParent(fd, step, MonotonicMicros()); };
    if (std::string_view(mode) == "save-loop") {
        // Saves the two value sets in turn; each report names the set that is now whole on disk.
        for (int64_t i = 0;; ++i) {
            Apply(kSets[i % 2]);
            if (PlayerPrefs::Save()) report(i % 2);
        }
    }
    // "background": never calls Save; the preferences write themselves. Counts up in bursts with
    // pauses between them, reporting each value as it is set.
    for (int64_t n = 1;; ++n) {
        PlayerPrefs::SetInt("counter", static_cast<int32_t>(n));
        PlayerPrefs::SetString("blob",
                               std::string(16 * 1024, static_cast<char>('a' + n % 26)) + std::to_string(n));
        report(n);
        std::this_thread::sleep_for(n % 200 < 150 ? std::chrono::milliseconds(2)
                                                  : std::chrono::milliseconds(20));
    }
}

// Whatever moment the kill lands on, the file holds one whole value set, byte for byte. The
// parent kills only after the child has reported both sets on disk, so both can be seen.
TEST_F(PlayerPrefsTest, KilledWhileSavingLeavesOneWholeValueSet) {
    auto countTemporaries = [&] {
        int n = 0;
        for (const auto& name : Files::ListFiles(dataDir_)) n += name.rfind("prefs.json.tmp-", 0) == 0;
        return n;
    };
    // What each set looks like on disk.
    std::string expected[2];
    for (int i : {1, 0}) {
        Apply(kSets[i]);
        ASSERT_TRUE(PlayerPrefs::Save());
        expected[i] = Read(PrefsFile());
    }

    constexpr int kKills = 30;
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> savesBeforeKill(2, 40);
    int seen[2] = {0, 0};
    int midWrite = 0;  // kills that left a temporary file behind: a write was cut off
    int temporaries = countTemporaries();

    for (int kill = 0; kill < kKills; ++kill) {
        Child child("save-loop", dataDir_);
        ASSERT_TRUE(child.started());
        bool wrote[2] = {false, false};
        const int wanted = savesBeforeKill(random);
        Report r{};
        for (int saves = 0; saves < wanted || !wrote[0] || !wrote[1]; ++saves) {
            ASSERT_TRUE(child.Next(r)) << "the child ended early";
            wrote[r.step] = true;
        }
        ASSERT_TRUE(child.Kill());

        const std::string text = Read(PrefsFile());
        const int which = text == expected[0] ? 0 : text == expected[1] ? 1 : -1;
        ASSERT_NE(which, -1) << "kill " << kill << " left " << text.size() << " bytes";
        ++seen[which];
        const int now = countTemporaries();
        midWrite += now > temporaries;
        temporaries = now;

        if (kill % 10 == 9) {
            // Now and then a full restart, as the game would do after the crash.
            Restart();
            ASSERT_EQ(PlayerPrefs::GetInt("coins"), kSets[which].coins) << "kill " << kill;
            ASSERT_EQ(PlayerPrefs::GetFloat("volume"), kSets[which].volume);
            ASSERT_EQ(PlayerPrefs::GetString("name"), kSets[which].name);
            ASSERT_EQ(PlayerPrefs::GetString("blob"), kSets[which].blob);
            temporaries = countTemporaries();
            ASSERT_EQ(temporaries, 0) << "loading clears what cut-off writes left";
        }
    }
    EXPECT_EQ(Errors(), 0);
    EXPECT_TRUE(DamagedCopies().empty());
    RecordProperty("killsInsideAWrite", midWrite);
    RecordProperty("killsSeeingSet0", seen[0]);
    RecordProperty("killsSeeingSet1", seen[1]);
}

// A child that only sets values, never calling Save, is killed at random moments: the file is
// always whole and holds a value the child really wrote, never one from the future. How far the
// file lagged behind the kill is recorded (about the background delay at most, on an idle
// machine), not asserted.
TEST_F(PlayerPrefsTest, KilledWithoutSavingKeepsWhatTheBackgroundWriteReached) {
    constexpr int kKills = 8;
    std::mt19937 random(777);
    std::uniform_int_distribution<int> writesBeforeKill(150, 700);
    int64_t worstLagMicros = 0;
    int reachedFile = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        Child child("background", dataDir_);
        ASSERT_TRUE(child.started());
        std::vector<Report> reports;
        const int wanted = writesBeforeKill(random);
        Report r{};
        while (static_cast<int>(reports.size()) < wanted) {
            ASSERT_TRUE(child.Next(r)) << "the child ended early";
            reports.push_back(r);
        }
        const int64_t killedAt = MonotonicMicros();
        ASSERT_TRUE(child.Kill());

        Restart();
        const int32_t onDisk = PlayerPrefs::GetInt("counter", 0);
        ASSERT_GE(onDisk, 0);
        ASSERT_LE(onDisk, reports.back().step) << "kill " << kill;
        if (onDisk > 0) {
            ++reachedFile;
            // One snapshot holds whole values: the text set right after the counter is that
            // value's or, when the snapshot fell between the two sets, the one before.
            const std::string blob = PlayerPrefs::GetString("blob");
            if (blob.empty()) {
                EXPECT_EQ(onDisk, 1) << "kill " << kill;  // the first text was not set yet
            } else {
                const size_t digits = blob.find_first_of("0123456789");
                ASSERT_NE(digits, std::string::npos) << "kill " << kill;
                const int blobStep = std::atoi(blob.c_str() + digits);
                EXPECT_TRUE(blobStep == onDisk || blobStep == onDisk - 1)
                    << "kill " << kill << ": " << blobStep;
                EXPECT_EQ(blob.size(), 16 * 1024 + std::to_string(blobStep).size());
            }
        }
        // The first value not on the file: how long before the kill it was set.
        const auto missing =
            std::find_if(reports.begin(), reports.end(), [&](const Report& x) { return x.step > onDisk; });
        if (missing != reports.end()) worstLagMicros = std::max(worstLagMicros, killedAt - missing->micros);
        fs::remove(PrefsFile());
        Restart();
    }
    EXPECT_EQ(Errors(), 0);
    EXPECT_TRUE(DamagedCopies().empty());
    RecordProperty("killsWithTheCounterOnDisk", reachedFile);
    RecordProperty("worstLagMs", static_cast<int>(worstLagMicros / 1000));
}

}  // namespace

namespace {

class PlayerPrefsApplicationTest : public engine::testing::EngineTest {};

TEST_F(PlayerPrefsApplicationTest, SavedWhenTheAppPausesLosesFocusOrQuits) {
    UseTimerTestClock();  // no background write in between: only the application's events write
    const fs::path file = fs::path(dataDir()) / "prefs.json";
    int value = 0;
    struct Case {
        const char* what;
        std::function<void()> act;
        bool saves;
    };
    const Case cases[] = {
        {"back from the background", [] { engine::Application::SimulatePause(false); }, false},
        {"to the background", [] { engine::Application::SimulatePause(true); }, true},
        {"focus back", [] { engine::Application::SimulateFocus(true); }, false},
        {"focus lost", [] { engine::Application::SimulateFocus(false); }, true},
        // An engine reset drops every subscriber; the next change subscribes again.
        {"after an engine reset",
         [&] {
             engine::Engine::Reset();
             PlayerPrefs::SetInt("changed", ++value);
             engine::Application::SimulatePause(true);
         },
         true},
        {"quit", [] { engine::Application::SimulateQuit(); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerPrefs::SetInt("changed", ++value);
        PlayerPrefs::Save();
        fs::remove(file);
        PlayerPrefs::SetInt("changed", ++value);
        c.act();
        EXPECT_EQ(fs::exists(file), c.saves);
        if (c.saves) {
            PlayerPrefs::ResetForTests();
            EXPECT_EQ(PlayerPrefs::GetInt("changed"), value);
        }
    }
}

}  // namespace
