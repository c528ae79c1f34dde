#include "engine/storage/PlayerPrefs.h"

#include <gmock/gmock.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <thread>
#include <vector>

#include "engine/runtime/Application.h"
#include "engine/storage/Files.h"
#include "engine/testing/EngineTest.h"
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
        "{\"a\":{\"int\":1}",                     // cut off
        "[1,2]",                                  // not an object
        "{\"a\":5}",                              // entry without its kind
        "{\"a\":{\"int\":\"5\"}}",                // kind and value disagree
        "{\"a\":{\"int\":5000000000}}",           // out of range
        "{\"a\":{\"int\":1.5}}",
        "{\"a\":{\"float\":1e300}}",
        "{\"a\":{\"bool\":true}}",                // unknown kind
        "{\"a\":{\"int\":1,\"string\":\"x\"}}",  // two kinds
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
        {"beyond the cap", [&] { fs::resize_file((Write(PrefsFile(), "{}"), PrefsFile()), PlayerPrefs::kMaxFileBytes + 1); }},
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
                ::chown(PrefsFile().c_str(), kNobody, kNobody) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
                ::_exit(10);
        }
        engine::Debug::ClearCaptured();
        Restart();
        if (PlayerPrefs::GetInt("a", -1) != -1) ::_exit(12);
        if (Logged(LogType::Error, "cannot be read") != 1 || Logged(LogType::Error, "damaged") != 0) ::_exit(13);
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

// A child saves in a loop and is killed at random moments; whatever moment the kill lands on,
// the file holds one whole value set, byte for byte.
TEST_F(PlayerPrefsTest, KilledWhileSavingLeavesOneWholeValueSet) {
    struct ValueSet {
        int32_t coins;
        float volume;
        std::string name;
        std::string blob;
    };
    // Of different lengths, so that a cut-off or mixed file cannot pass for either.
    const ValueSet sets[2] = {{111, 0.25f, "alpha", std::string(48 * 1024, 'a')},
                              {222, 0.75f, "beta", std::string(40 * 1024, 'b')}};
    auto apply = [](const ValueSet& v) {
        PlayerPrefs::SetInt("coins", v.coins);
        PlayerPrefs::SetFloat("volume", v.volume);
        PlayerPrefs::SetString("name", v.name);
        PlayerPrefs::SetString("blob", v.blob);
    };
    auto countTemporaries = [&] {
        int n = 0;
        for (const auto& name : Files::ListFiles(dataDir_)) n += name.rfind("prefs.json.tmp-", 0) == 0;
        return n;
    };
    // What each set looks like on disk.
    std::string expected[2];
    for (int i : {1, 0}) {
        apply(sets[i]);
        ASSERT_TRUE(PlayerPrefs::Save());
        expected[i] = Read(PrefsFile());
    }

    constexpr int kKills = 200;
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayMicros(0, 12000);
    int seen[2] = {0, 0};
    int midWrite = 0;  // kills that left a temporary file behind: a write was cut off
    int temporaries = 0;

    for (int kill = 0; kill < kKills; ++kill) {
        // The child inherits the loaded table, so it starts saving at once.
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 1;; ++i) {
                apply(sets[i % 2]);
                PlayerPrefs::Save();
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        const std::string text = Read(PrefsFile());
        const int which = text == expected[0] ? 0 : text == expected[1] ? 1 : -1;
        ASSERT_NE(which, -1) << "kill " << kill << " left " << text.size() << " bytes";
        ++seen[which];
        const int now = countTemporaries();
        midWrite += now > temporaries;
        temporaries = now;

        if (kill % 25 == 24) {
            // Now and then a full restart, as the game would do after the crash.
            Restart();
            ASSERT_EQ(PlayerPrefs::GetInt("coins"), sets[which].coins) << "kill " << kill;
            ASSERT_EQ(PlayerPrefs::GetFloat("volume"), sets[which].volume);
            ASSERT_EQ(PlayerPrefs::GetString("name"), sets[which].name);
            ASSERT_EQ(PlayerPrefs::GetString("blob"), sets[which].blob);
            temporaries = countTemporaries();
            ASSERT_EQ(temporaries, 0) << "loading clears what cut-off writes left";
        }
    }
    EXPECT_EQ(Errors(), 0);
    EXPECT_TRUE(DamagedCopies().empty());
    EXPECT_TRUE(seen[0] > 0 && seen[1] > 0);
    EXPECT_GT(midWrite, 0) << "no kill landed inside a write";
    RecordProperty("killsInsideAWrite", midWrite);
}

}  // namespace

namespace {

class PlayerPrefsApplicationTest : public engine::testing::EngineTest {};

TEST_F(PlayerPrefsApplicationTest, SavedWhenTheAppPausesLosesFocusOrQuits) {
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
