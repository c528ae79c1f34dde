/*
 * Tests the snapshot store without its user interface: how records are named, linked, capped,
 * removed and restored, and how the store file survives into the next run. Take sets the coins and
 * makes a snapshot, so the coin value later tells which state is live. Records form chains through
 * prevFile and nextFile, and a restore opens a new branch in them. It also appends a "Present"
 * record, keeps its bookkeeping in PlayerPrefs and quits the game, so tests call NextRun and then
 * Manager to go on. The store is shared static state, read again at each new run.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/save/SaveManager.h"
#include "core/save/SaveTableText.h"
#include "core/time/NTimeManager.h"
#include "engine/runtime/Engine.h"
#include "qa/snapshots/SnapshotComparison.h"
#include "tests/qa/QaFixture.h"

namespace qa_test {
namespace {

using DuvorOvudoreva::SaveManager;
using engine::Guid;
using save_test::kCoins;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

using SnapshotStoreTest = QaTest;

// Reads the live state, not a snapshot; the fallback 0 differs from the default of 100 coins and
// from the amounts the restore tests look for.
int Coins() { return SaveManager::GetPersistentVariable<int32_t>(Guid(kCoins), 0); }

// Takes a snapshot with the coins at `coins`, one second after the last.
SnapShot Take(int coins, TypeSH kind = TypeSH::time) {
    // The clock is not moved here. Callers use Advance between snapshots, because the file name is
    // made from the moment of the snapshot.
    SaveManager::SetPersistentVariable(Guid(kCoins), coins);
    return *CheatsManager::MakeSnapshot(kind);
}

TEST_F(SnapshotStoreTest, WorkedExampleNamesLinksBranchesKeysAndRuns) {
    CheatsManager* manager = OpenedManager();
    ASSERT_TRUE(CheatsManager::StoreOpen());
    std::vector<std::string> files;
    for (int i = 0; i < 3; ++i) {
        files.push_back(Take(10 + i).file);
        Advance(1);
    }
    // The first number is the branch, the second a running number.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Snapshot-0-0", "Snapshot-0-1", "Snapshot-0-2"}));
    EXPECT_EQ(files[0], "Snapshot_2026-12-18T01-09-16.0000000");
    EXPECT_EQ(At(0).prevFile, "");
    EXPECT_EQ(At(0).nextFile, files[1]);
    EXPECT_EQ(At(1).prevFile, files[0]);
    EXPECT_EQ(At(1).nextFile, files[2]);

    // The first restore, of Snapshot-0-1: "Present" follows F2 on branch 0; branch 1 opens.
    SaveManager::SetPersistentVariable(Guid(kCoins), 99);
    // The unsaved 99 coins are the state that "Present" must capture before the save of
    // Snapshot-0-1, with 11 coins, replaces it.
    ASSERT_TRUE(manager->RestoreSnapshot(At(1)));
    ASSERT_EQ(CheatsManager::GetAllSnapShots().size(), 4u);
    // A copy and not a reference, because going back to the present removes this record from the
    // store while its file name is still needed below.
    const SnapShot present = At(3);
    EXPECT_EQ(present.name, "Present");
    EXPECT_EQ(present.type, TypeSH::trigger);
    EXPECT_EQ(present.prevFile, files[2]);
    EXPECT_EQ(PlayerPrefs::GetString("SnapShotOriginal"), present.file);
    EXPECT_EQ(PlayerPrefs::GetString("SnapShotRestores"), files[1]);
    // The moment of the restored snapshot, one second after the first at 01:09:16, and not the
    // moment of the restore.
    EXPECT_EQ(PlayerPrefs::GetString("SnapShotDateTime"), "2026-12-18 01:09:17.0000000");
    EXPECT_EQ(CheatsManager::currentBranchId(), 1);
    EXPECT_EQ(CheatsManager::lastBranchId(), 1);
    EXPECT_EQ(Coins(), 11);
    EXPECT_FALSE(manager->AutomaticRoutineRunning());
    RunFrames(1);
    EXPECT_TRUE(engine::Engine::HasQuit());

    // The next run: the game clock runs on from F1's moment; the next snapshot starts branch 1.
    Advance(5);
    NextRun();
    manager = Manager();
    ASSERT_TRUE(CheatsManager::StoreOpen());
    // Five seconds after the restored 01:09:17. The test clock itself stands at 01:09:24 by now:
    // three seconds for the snapshots and five more.
    EXPECT_EQ(NTimeManager::CurrentTime(), engine::DateTime(2026, 12, 18, 1, 9, 22));
    const SnapShot f4 = Take(12);
    // Branch 1, number 4: "Present" took up 3, and numbers do not start again on a new branch.
    EXPECT_EQ(f4.name, "Snapshot-1-4");
    EXPECT_EQ(f4.branch, 1);
    EXPECT_EQ(f4.prevFile, files[1]);
    EXPECT_EQ(At(1).nextFile, files[2]) << "the restored snapshot keeps its successor";
    EXPECT_TRUE(manager->AutomaticRoutineRunning());

    // Back to the present: keys gone, branch 0 again, "Present" used up and its state restored.
    Advance(1);
    ASSERT_TRUE(manager->RestoreSnapshot(present.file));
    for (const char* key : {"SnapShotOriginal", "SnapShotRestores", "SnapShotDateTime", "SnapShotRealTime"})
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
    EXPECT_EQ(CheatsManager::currentBranchId(), 0);
    // The three first snapshots and Snapshot-1-4 remain; "Present" is gone.
    EXPECT_EQ(CheatsManager::GetSnapshotsCount(), 4);
    EXPECT_EQ(CheatsManager::SHDB->Find(present.file), nullptr);
    EXPECT_EQ(CheatsManager::SHDB->Find(files[2])->nextFile, "") << "no stale link to the removed record";
    EXPECT_EQ(Coins(), 99);
    NextRun();
    Manager();
    // Back on branch 0, the next snapshot follows the last one there, not the one taken on branch
    // 1.
    EXPECT_EQ(Take(13).prevFile, files[2]);
}

TEST_F(SnapshotStoreTest, ListNumbersRunAcrossBranchesAndTheNewestOpensABranch) {
    CheatsManager* manager = OpenedManager();
    for (int i = 0; i < 5; ++i) {
        Take(i);
        Advance(1);
    }
    // Restoring the newest of branch 0: "Present" is appended after it first, so a branch opens.
    ASSERT_TRUE(manager->RestoreSnapshot(At(4)));
    // "Present" is linked behind the newest snapshot, so even that one has a follower when it is
    // restored. It takes number 5, which is why the next snapshot below is number 6.
    EXPECT_EQ(At(4).nextFile, At(5).file);
    EXPECT_EQ(CheatsManager::currentBranchId(), 1);
    Advance(1);
    NextRun();
    Manager();
    EXPECT_EQ(Take(7).name, "Snapshot-1-6");
}

TEST_F(SnapshotStoreTest, ASnapshotHoldsAChangeMadeASecondBefore) {
    OpenedManager();
    CreateClock();
    SaveManager::SetPersistentVariable(Guid(kCoins), 4321);
    RunFor(1.0f);
    const SnapShot s = *CheatsManager::MakeSnapshot(TypeSH::demand);
    // value_or turns a missing save text into a plain mismatch instead of an access to an empty
    // optional.
    EXPECT_THAT(s.GetJSON().value_or(""), HasSubstr(R"("value":"4321")"));
}

TEST_F(SnapshotStoreTest, TheCapDropsTheOldestHeadAndSparesImportantOnes) {
    OpenedManager();
    CheatsManager::SetMaxSnapShots(2);
    const SnapShot a = Take(1);
    Advance(1);
    const SnapShot b = Take(2);
    Advance(1);
    // Important and without a predecessor. It is a head like the oldest snapshot, but neither
    // counts towards the cap nor may be dropped for it.
    SnapShot external(now_, "Imported_1", TypeSH::backup, "manual backup", "", "", "x", "", true, "1", "???",
                      -1);
    CheatsManager::ReciveSnapshot("[]", external);
    Advance(1);
    const SnapShot c = Take(3);
    // The third ordinary record exceeds the cap of 2, so the oldest goes, with its save text. The
    // imported record took no number: the snapshot after it is 2, not 3.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Snapshot-0-1", "x", "Snapshot-0-2"}));
    EXPECT_FALSE(fs::exists(SnapShotDB::SaveTextPath(a.file)));
    EXPECT_EQ(At(0).prevFile, "") << "the next one became the head";
    EXPECT_EQ(CheatsManager::GetSnapshotsCount(), 2);

    // Every ordinary record has a predecessor after a restore's branch: nothing to drop.
    CheatsManager::SetMaxSnapShots(1);
    ClearLog();
    Advance(1);
    // The cap drops only ordinary records with an empty prevFile. Giving the one such head a
    // made-up predecessor leaves no candidate, so the store logs an error and keeps three records
    // despite a cap of 1.
    CheatsManager::SHDB->snapShot[0].prevFile = "elsewhere";
    Take(4);
    ExpectLog("Nothing to delete!!(SNAPSHOTS exceed the indicated size: 1)", engine::LogType::Error);
    EXPECT_EQ(CheatsManager::GetSnapshotsCount(), 3);
}

TEST_F(SnapshotStoreTest, TheCapSparesTheTargetOfARestore) {
    CheatsManager* manager = OpenedManager();
    CheatsManager::SetMaxSnapShots(2);
    const SnapShot head = Take(5);
    Advance(1);
    Take(6);
    Advance(1);
    // "Present" would push the cap; the target is the only head and must stay.
    ASSERT_TRUE(manager->RestoreSnapshot(head));
    EXPECT_NE(CheatsManager::SHDB->Find(head.file), nullptr);
    EXPECT_EQ(Coins(), 5);
}

TEST_F(SnapshotStoreTest, RemovalRelinksEveryFollowerAndClearsAStaleNext) {
    OpenedManager();
    std::vector<std::string> f;
    for (int i = 0; i < 3; ++i) {
        f.push_back(Take(i).file);
        Advance(1);
    }
    // A branch point: a second record follows the first.
    SnapShot side(now_, "Side", TypeSH::demand, "", f[0], "", "side", "", false, "1", "Android", -1);
    CheatsManager::SHDB->AddExternalSnapshot("[]", side);

    // Two records name f[0] as their predecessor, f[1] and "Side", and both must lose the link,
    // though f[0] itself can name only one of them as its next.
    CheatsManager::RemoveSnapshot(CheatsManager::SHDB->Find(f[0]));
    EXPECT_EQ(CheatsManager::SHDB->Find(f[1])->prevFile, "");
    EXPECT_EQ(CheatsManager::SHDB->Find("Side")->prevFile, "");
    CheatsManager::RemoveSnapshot(CheatsManager::SHDB->Find(f[2]));
    EXPECT_EQ(CheatsManager::SHDB->Find(f[1])->nextFile, "");
    // Written through: the next run reads the same links.
    NextRun();
    Manager();
    // Names lists display names, hence "side", whereas Find above looks up the file name "Side".
    EXPECT_EQ(Names(), (std::vector<std::string>{"Snapshot-0-1", "side"}));
}

// A snapshot downloaded back onto the device that uploaded it carries the same moment: it keeps a
// save file of its own, so removing either record leaves the other's save text.
TEST_F(SnapshotStoreTest, ADownloadedCopyOfALocalSnapshotHasItsOwnFile) {
    OpenedManager();
    const SnapShot local = Take(7);
    // Built with the local snapshot's moment, so FileNameFor gives the name already in use.
    // AddExternalSnapshot must choose another and return it; the name inside copy is not the one
    // to look up.
    SnapShot copy(local.Timestamp(), SnapShot::FileNameFor(local.Timestamp()), TypeSH::online, "", "", "",
                  "shared", "", true, "1", "Android", 42);
    const std::string file = CheatsManager::SHDB->AddExternalSnapshot("[\"downloaded\"]", copy);
    ASSERT_FALSE(file.empty());
    EXPECT_NE(file, local.file);
    CheatsManager::RemoveSnapshot(CheatsManager::SHDB->Find(local.file));
    ASSERT_NE(CheatsManager::SHDB->Find(file), nullptr);
    std::ifstream kept(SnapShotDB::SaveTextPath(file));
    ASSERT_TRUE(kept.good()) << "the downloaded record's save text went with the local one";
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "[\"downloaded\"]");
}

// A variable B holds and A lacks is compared with its default; one only in A is never reported.
TEST_F(SnapshotStoreTest, AComparisonMeasuresAVariableMissingFromAAgainstItsDefault) {
    using DuvorOvudoreva::Cheats::snapComparison;
    using DuvorOvudoreva::Cheats::SnapshotComparison;
    const std::string empty = SaveTableText::Write({});
    const std::string coins7 = SaveTableText::Write({UserVariableBase(kCoins, "7")});
    struct Case {
        std::string a, b;
        size_t reported;
    };
    // The default is 100 coins: a missing value against 100 is no difference, a missing value
    // against 7 is one, and 7 against a missing value is not reported.
    for (const Case& c : {Case{empty, SaveTableText::Write({UserVariableBase(kCoins, "100")}), 0},
                          Case{empty, coins7, 1}, Case{coins7, empty, 0}}) {
        std::vector<snapComparison> groups;
        ASSERT_TRUE(SnapshotComparison::Compare(c.a, c.b, groups));
        size_t reported = 0;
        for (const auto& group : groups) reported += group.variables.size();
        EXPECT_EQ(reported, c.reported) << c.a << " / " << c.b;
        if (reported == 1) {
            EXPECT_EQ(groups[0].variables[0].val1, "100") << "the default stands in for A";
            EXPECT_EQ(groups[0].variables[0].val2, "7");
        }
    }
}

TEST_F(SnapshotStoreTest, TheRoutineFollowsTheInterval) {
    struct Case {
        int interval;
        bool sectionShown;
        float seconds;
        size_t expected;
    };
    // Zero and negative intervals take nothing. An interval of 5 over 11 seconds gives 3, which
    // fits one at the start and two more at about 5 and 10 seconds. A shown section holds the
    // routine back altogether.
    for (const Case& c :
         {Case{0, false, 65, 0}, Case{-3, false, 10, 0}, Case{5, false, 11, 3}, Case{5, true, 11, 0}}) {
        NextRun();
        // Preferences and the store file are wiped before the manager opens, or records from the
        // previous case would be counted in this one.
        PlayerPrefs::DeleteAll();
        engine::Files::Delete(SnapShotDB::DBPath());
        CheatsManager::SetTimeToSnapshot(c.interval);
        CheatsManager::disableSnapShotsTimer = c.sectionShown;
        OpenedManager();
        RunFor(c.seconds);
        EXPECT_EQ(CheatsManager::GetAllSnapShots().size(), c.expected) << c.interval;
    }
}

TEST_F(SnapshotStoreTest, AMissingOrUnreadableTargetChangesNothing) {
    CheatsManager* manager = OpenedManager();
    const SnapShot a = Take(1);
    Advance(1);
    const SnapShot b = Take(2);
    Advance(1);
    SaveManager::SetPersistentVariable(Guid(kCoins), 50);
    // Two kinds of failure: the first snapshot loses its save text, the second keeps a file that
    // cannot be read as a save.
    fs::remove(SnapShotDB::SaveTextPath(a.file));
    std::ofstream(SnapShotDB::SaveTextPath(b.file)) << "not a save";

    for (const SnapShot& target : {a, b}) {
        EXPECT_FALSE(manager->RestoreSnapshot(target)) << target.name;
        EXPECT_FALSE(PlayerPrefs::HasKey("SnapShotOriginal"));
        EXPECT_EQ(CheatsManager::currentBranchId(), 0);
        EXPECT_TRUE(manager->AutomaticRoutineRunning());
        EXPECT_EQ(Coins(), 50);
    }
    // The list also shows that no "Present" was added, so the target is checked before the restore
    // writes anything. The record whose file exists but is unreadable stays.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Snapshot-0-1"})) << "the record without a file is dropped";
    RunFrames(1);
    EXPECT_FALSE(engine::Engine::HasQuit());
}

TEST_F(SnapshotStoreTest, UnsafeFileNamesAndADamagedStoreAreKeptOut) {
    OpenedManager();
    // The record's file name becomes part of a path, and "../x" would lead out of the folder that
    // holds the save texts.
    SnapShot outside(now_, "../x", TypeSH::online, "", "", "", "evil", "", true, "1", "", 7);
    CheatsManager::ReciveSnapshot("[]", outside);
    EXPECT_TRUE(CheatsManager::GetAllSnapShots().empty());
    EXPECT_FALSE(fs::exists(fs::path(dataDir()) / "x.txt"));
    EXPECT_FALSE(outside.GetJSON().has_value());

    // A record naming "../x" in the file itself is dropped when the store is read.
    std::ofstream(SnapShotDB::DBPath())
        << R"({"snapShot":[{"file":"../x","name":"evil"},{"file":"ok","name":"ok"}]})";
    NextRun();
    Manager();
    EXPECT_EQ(Names(), (std::vector<std::string>{"ok"}));

    std::ofstream(SnapShotDB::DBPath()) << "{damaged";
    NextRun();
    Manager();
    EXPECT_TRUE(CheatsManager::GetAllSnapShots().empty());
    ExpectLog("The snapshot store is damaged", engine::LogType::Error);
    bool keptAside = false;
    // rfind with position 0 matches only at the start of the name. The damaged store is kept under
    // a new name with that prefix, while the run goes on with an empty list.
    for (const auto& name : engine::Files::ListFiles(dataDir()))
        keptAside = keptAside || name.rfind("SHDB.txt.damaged-", 0) == 0;
    EXPECT_TRUE(keptAside);
}

}  // namespace
}  // namespace qa_test
