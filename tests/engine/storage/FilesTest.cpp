/*
 * Checks the file layer: where player data and assets are looked for, how whole files are read and
 * replaced, and which names count as plain file names. The tests work on real files in the
 * fixture's temporary folders and set environment variables to steer the search, resetting Files
 * before they ask for the player data path. Expected failures are mostly provoked with real
 * obstacles, such as a folder in the way of a rename or a pipe in place of a file. A missing file
 * is an ordinary answer, while other read failures throw.
 */
#include "engine/storage/Files.h"

#include <gmock/gmock.h>
#include <sys/stat.h>

#include <cerrno>

#include "engine/base/Exceptions.h"
#include "tests/engine/storage/StorageTest.h"

namespace fs = std::filesystem;
using engine::Files;
using ::testing::ElementsAre;

namespace {

class FilesTest : public StorageTest {};

TEST_F(FilesTest, PlayerDataFolderFollowsTheEnvironmentAndIsCreated) {
    // One setting of the three variables and the folder it should lead to. Null leaves a variable
    // unset, and an empty string sets it to nothing.
    struct Case {
        const char* dataDir;
        const char* xdg;
        const char* home;
        fs::path expected;  // relative to root_
    };
    // The game's own variable wins and is used as it is. The XDG folder gets "sunnyacre" added,
    // and the home folder ".local/share/sunnyacre". The last row shows that empty values count as
    // unset.
    const Case cases[] = {
        {"explicit", "xdg", "home", "explicit"},
        {nullptr, "xdg", "home", "xdg/sunnyacre"},
        {nullptr, nullptr, "home", "home/.local/share/sunnyacre"},
        {"", "", "home", "home/.local/share/sunnyacre"},
    };
    const char* savedHome = std::getenv("HOME");
    // Copied because the pointer from getenv may no longer be valid once setenv changes the
    // variable.
    const std::string home = savedHome ? savedHome : "";
    for (const auto& c : cases) {
        auto set = [&](const char* name, const char* value) {
            if (value == nullptr) {
                ::unsetenv(name);
            } else {
                ::setenv(name, value[0] ? (root_ / value).c_str() : "", 1);
            }
        };
        set("SUNNYACRE_DATA_DIR", c.dataDir);
        set("XDG_DATA_HOME", c.xdg);
        set("HOME", c.home);
        // Without a reset, the lookup could still answer with the folder of the case before.
        Files::ResetForTests();
        const fs::path expected = root_ / c.expected;
        EXPECT_EQ(Files::PersistentDataPath(), expected.string());
        EXPECT_TRUE(fs::is_directory(expected)) << expected;
    }
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", home.c_str(), 1);
}

// An installed or moved build finds its assets beside the program; the variable overrides that,
// and the source tree is only the last resort.
TEST_F(FilesTest, AssetRootIsTheVariableElseBesideTheExecutableElseTheSourceTree) {
    // Two program folders: this one has a "data" folder beside the program, the other has none and
    // so forces the fallback.
    const fs::path installed = root_ / "installed";
    fs::create_directories(installed / "data");
    const fs::path bare = root_ / "bare";
    fs::create_directories(bare);

    // The variable's value comes back unchanged, ahead of the "data" folder that does exist.
    EXPECT_EQ(Files::FindAssetRoot("/elsewhere/assets", installed), "/elsewhere/assets");
    EXPECT_EQ(Files::FindAssetRoot("", installed), (installed / "data").string());
    const std::string fallback = Files::FindAssetRoot("", bare);
    EXPECT_NE(fallback, (bare / "data").string());
    // An unknown program folder is treated like one without assets.
    EXPECT_EQ(Files::FindAssetRoot("", fs::path()), fallback);
    EXPECT_TRUE(fs::exists(fs::path(fallback) / "settings.json")) << fallback;
}

TEST_F(FilesTest, RelativeXdgDataHomeIsIgnored) {
    ::unsetenv("SUNNYACRE_DATA_DIR");
    ::setenv("XDG_DATA_HOME", "relative/path", 1);
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", root_.c_str(), 1);
    // HOME now points at the test's root, so the path expected below can come only from skipping
    // the relative XDG value.
    Files::ResetForTests();
    EXPECT_EQ(Files::PersistentDataPath(), (root_ / ".local/share/sunnyacre").string());
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", home.c_str(), 1);
}

TEST_F(FilesTest, AtomicWriteReplacesWholeAndLeavesNoTemporary) {
    // The "sub" folder does not exist yet, so the write has to create it.
    const fs::path file = dataDir_ / "sub" / "save.json";
    Files::WriteAllTextAtomic(file, "first");
    Files::WriteAllTextAtomic(file, std::string(100000, 'x'));
    EXPECT_EQ(Files::ReadAllText(file), std::string(100000, 'x'));
    // The temporary file would show up in this listing if a write had left it behind.
    EXPECT_THAT(Files::ListFiles(file.parent_path()), ElementsAre("save.json"));
}

TEST_F(FilesTest, FailedAtomicWriteThrowsAndKeepsTheOldFile) {
    const fs::path file = dataDir_ / "save.json";
    Files::WriteAllTextAtomic(file, "old");
    // A folder where the temporary file's rename target is: the rename fails after the write.
    fs::create_directories(dataDir_ / "blocked.json" / "inside");
    // A folder that is not empty cannot be replaced by renaming a file onto it.
    EXPECT_THROW(Files::WriteAllTextAtomic(dataDir_ / "blocked.json", "new"), engine::IOException);
    // Fails earlier than the rename: save.json is a file, so it cannot serve as the parent folder
    // of "child".
    EXPECT_THROW(Files::WriteAllTextAtomic(file / "child", "new"), engine::IOException);
    EXPECT_EQ(Files::ReadAllText(file), "old");
    // Folders are not listed, so "blocked.json" is absent, and a temporary file left by either
    // failure would appear here.
    EXPECT_THAT(Files::ListFiles(dataDir_), ElementsAre("save.json"));
}

TEST_F(FilesTest, ReadMissingIsNulloptOtherFailuresThrow) {
    EXPECT_EQ(Files::ReadAllText(dataDir_ / "nothing.json"), std::nullopt);
    // A missing folder on the way counts as a missing file, not as an error.
    EXPECT_EQ(Files::ReadAllText(dataDir_ / "no" / "folder.json"), std::nullopt);
    Files::CreateDirectory(dataDir_ / "folder");
    EXPECT_THROW(Files::ReadAllText(dataDir_ / "folder"), engine::IOException);
    Write(dataDir_ / "empty.txt", "");
    // An empty file reads as an empty string, which callers can tell from the nullopt of a missing
    // one.
    EXPECT_EQ(Files::ReadAllText(dataDir_ / "empty.txt"), "");
}

// Player data folder readers meet whatever a player or a damaged disk left there.
TEST_F(FilesTest, ReadsOnlyRegularFilesWithinTheCap) {
    const fs::path fifo = dataDir_ / "prefs.json";
    fs::create_directories(dataDir_);
    // Opening a FIFO for reading normally blocks until someone writes to it, so a careless reader
    // would hang this test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dataDir_ / "zero.json");
    Write(dataDir_ / "big.json", std::string(1000, 'x'));
    fs::create_symlink(dataDir_ / "big.json", dataDir_ / "link.json");
    struct Case {
        const char* name;
        size_t cap;
        int code;  // 0: reads
    };
    // The cap is inclusive: 1000 bytes pass with a cap of 1000 and fail with 999.
    const Case cases[] = {
        {"prefs.json", 1 << 20, EINVAL},  // a FIFO with no writer: no wait
        {"zero.json", 1 << 20, EINVAL},   // a device that never ends: no bad_alloc
        {"big.json", 999, EFBIG},        {"big.json", 1000, 0},
        {"link.json", 1000, 0},  // a link to a regular file is that file
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.code == 0) {
            EXPECT_EQ(Files::ReadAllText(dataDir_ / c.name, c.cap), std::string(1000, 'x'));
            continue;
        }
        try {
            Files::ReadAllText(dataDir_ / c.name, c.cap);
            // Reached only when the read did not throw.
            ADD_FAILURE() << "read";
        } catch (const engine::IOException& e) {
            EXPECT_EQ(e.errorCode, c.code);
            // The message must name the file, so that a log entry shows which one was at fault.
            EXPECT_THAT(e.what(), ::testing::HasSubstr(c.name));
        }
    }
}

TEST_F(FilesTest, ListDeleteExists) {
    for (const char* name : {"b.json", "a.json", "c.txt", "B.json"}) Write(assetDir_ / "Items" / name, "{}");
    Files::CreateDirectory(assetDir_ / "Items" / "sub.json");
    // Names are sorted by character code, which puts "B" before "a". The folder "sub.json" is left
    // out although its name matches the extension.
    EXPECT_THAT(Files::ListFiles(assetDir_ / "Items", ".json"), ElementsAre("B.json", "a.json", "b.json"));
    EXPECT_THAT(Files::ListFiles(assetDir_ / "Missing"), ElementsAre());

    EXPECT_TRUE(Files::Exists(assetDir_ / "Items" / "c.txt"));
    // The result says whether something was removed, so deleting the same file again gives false
    // and does not throw.
    EXPECT_TRUE(Files::Delete(assetDir_ / "Items" / "c.txt"));
    EXPECT_FALSE(Files::Delete(assetDir_ / "Items" / "c.txt"));
    EXPECT_FALSE(Files::Exists(assetDir_ / "Items" / "c.txt"));
    EXPECT_THROW(Files::Delete(assetDir_ / "Items"), engine::IOException);  // not empty
}

TEST_F(FilesTest, PlainNames) {
    struct Case {
        // A std::string and not a C string, because the row with an embedded null character must
        // keep its full length of 3.
        std::string name;
        bool plain;
    };
    // A leading dot is fine, and only exactly "." and ".." are refused. Separators of both kinds
    // and null characters are refused anywhere in the name. The length limit is inclusive, with
    // one row at the limit and one just past it.
    const Case cases[] = {
        {"save.json", true},
        {"Çiftlik 2", true},
        {".hidden", true},
        {"..x", true},
        {std::string(Files::kMaxNameLength, 'a'), true},
        {"", false},
        {".", false},
        {"..", false},
        {"a/b", false},
        {"/etc", false},
        {"a\\b", false},
        {std::string("a\0b", 3), false},
        {std::string(Files::kMaxNameLength + 1, 'a'), false},
    };
    for (const auto& c : cases) EXPECT_EQ(Files::IsPlainName(c.name), c.plain) << '"' << c.name << '"';
}

}  // namespace
