/*
 * Tests how the level manager turns experience into levels, events and saves, over a table of
 * three short levels. A test writes the table and, where needed, a stored record, and then asks
 * for the instance, which reads both as it starts; writing them afterwards would come too late.
 * Records are written as {level, total points, end of the level, start of the level}, and the
 * points are running totals, not counts within the level. Loops over cases restart between cases
 * so that the next instance begins from its own record.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Exceptions.h"
#include "engine/services/AnalyticsLog.h"
#include "progression/levels/FarmLevelManager.h"
#include "tests/progression/levels/LevelsFixture.h"

namespace levels_test {
namespace {

// Level 1 ends at 10, level 2 at 25, level 3 (the last) at 50.
class FarmLevelManagerTest : public LevelsTest {
protected:
    void SetUp() override {
        LevelsTest::SetUp();
        WriteTable(Rows({10, 25, 50}));
    }

    // Starts the manager on a stored record.
    FarmLevelManager* StartAt(const FarmLevel& record) {
        // The record must be in the store before the first call to Instance(), which loads it.
        StoreRecord(record);
        return FarmLevelManager::Instance();
    }

    // What happened, in order: the level events with their level, LevelUp, OnExperienceAdded.
    std::vector<std::string> Journal(FarmLevelManager* manager) {
        // Subscribes the two handlers and returns a copy that is still empty. Tests read journal_
        // after the gain, and have to call this before it.
        journal_.clear();
        manager->LevelUp += [this] { journal_.push_back("LevelUp"); };
        manager->OnExperienceAdded += [this] { journal_.push_back("OnExperienceAdded"); };
        return journal_;
    }

    static std::vector<int> LevelEvents() {
        std::vector<int> levels;
        // Reads the analytics log as it stands. The case tables expect just their own events, so a
        // restart has to leave this log empty.
        for (const auto& record : engine::services::AnalyticsLog::Records("engine")) {
            if (record.name == FarmLevelManager::LEVELUP_EVENT_NAME)
                levels.push_back(record.data.at("level").get<int>());
        }
        return levels;
    }

    std::vector<std::string> journal_;
};

TEST_F(FarmLevelManagerTest, FirstRunStoresANewRecordAndTakesTheLevelEndInMemory) {
    FarmLevelManager* manager = FarmLevelManager::Instance();
    EXPECT_TRUE(manager->FinishedLoading());
    EXPECT_EQ(manager->gameObject()->name(), "FarmLevelManager");
    // The stored end of -1 is replaced by the table's 10 in memory, and the start does not write
    // that value back.
    EXPECT_EQ(StoredRecord(),
              R"({"currentLevel":1,"currentLevelPoints":0,"nextLevelPoints":-1,"previousLevelPoints":0})");
    EXPECT_EQ(manager->CurrentFarmLevelData(), (FarmLevel{1, 0, 10, 0}));
    EXPECT_EQ(manager->GetMaxPossiblePoints(), 50);
}

// The level that holds each total, at and around every boundary: a level ends when its total is
// reached (at least equal), and the last level's end is the maximum.
TEST_F(FarmLevelManagerTest, ThresholdsAsATable) {
    struct Case {
        int32_t total;
        FarmLevel expected;
    };
    // The end of a level belongs to the next one: 9 is still level 1, 10 is level 2. In the last
    // level there is no next one, so the total stops at 50 and the level's start moves to 50 as
    // well.
    const Case cases[] = {
        {0, {1, 0, 10, 0}},    {9, {1, 9, 10, 0}},    {10, {2, 10, 25, 10}},
        {24, {2, 24, 25, 10}}, {25, {3, 25, 50, 25}}, {49, {3, 49, 50, 25}},
        {50, {3, 50, 50, 50}}, {51, {3, 50, 50, 50}}, {5000, {3, 50, 50, 50}},
    };
    for (const auto& c : cases) {
        SimulateRestart();
        FarmLevelManager* manager = StartAt({1, 0, -1, 0});
        // One level at a time, as sales pay it.
        for (int32_t i = 0; i < c.total && !manager->HasReachedMaxLevel(); ++i)
            manager->AddExperiencePoints(1);
        EXPECT_EQ(manager->CurrentFarmLevelData(), c.expected) << "after " << c.total << " points one by one";

        SimulateRestart();
        manager = StartAt({1, 0, -1, 0});
        manager->AddExperiencePoints(c.total);
        // The level's start is left out on purpose, because it depends on the path. A jump takes
        // the end of the level it left: 25 points at once from level 1 give a start of 10, while
        // single points give 25.
        const FarmLevel once = manager->CurrentFarmLevelData();
        EXPECT_EQ(once.currentLevel, c.expected.currentLevel) << "after " << c.total << " points at once";
        EXPECT_EQ(once.currentLevelPoints, c.expected.currentLevelPoints);
        EXPECT_EQ(once.nextLevelPoints, c.expected.nextLevelPoints);
    }
}

TEST_F(FarmLevelManagerTest, GainsAndTheirEvents) {
    struct Case {
        const char* what;
        FarmLevel start;
        int32_t gain;
        FarmLevel after;
        std::vector<int> levelEvents;
        std::vector<std::string> journal;
    };
    // A jump over two levels, 8 + 20 = 28, raises one LevelUp and logs one event with the final
    // level. In the last level 45 + 20 is cut to 50 and still counts as a level-up, logged as
    // level 3 again. A gain of 0 is accepted and saved; a gain at the maximum is dropped without
    // events.
    const std::vector<Case> cases = {
        {"one level", {1, 8, 10, 0}, 2, {2, 10, 25, 10}, {2}, {"LevelUp", "OnExperienceAdded"}},
        {"two levels at once", {1, 8, 10, 0}, 20, {3, 28, 50, 10}, {3}, {"LevelUp", "OnExperienceAdded"}},
        {"to the maximum in the last level",
         {3, 45, 50, 25},
         20,
         {3, 50, 50, 50},
         {3},
         {"LevelUp", "OnExperienceAdded"}},
        {"nothing gained below the end", {1, 3, 10, 0}, 0, {1, 3, 10, 0}, {}, {"OnExperienceAdded"}},
        {"at the maximum", {3, 50, 50, 50}, 5, {3, 50, 50, 50}, {}, {}},
    };
    for (const auto& c : cases) {
        SimulateRestart();
        FarmLevelManager* manager = StartAt(c.start);
        Journal(manager);
        // Taken after the start, so that it holds whatever the start itself may have stored.
        const std::string before = StoredRecord();
        manager->AddExperiencePoints(c.gain);
        EXPECT_EQ(manager->CurrentFarmLevelData(), c.after) << c.what;
        EXPECT_EQ(LevelEvents(), c.levelEvents) << c.what;
        EXPECT_EQ(journal_, c.journal) << c.what;
        // An empty journal marks a dropped gain, for which the store must be unchanged.
        const std::string expectedStored = c.journal.empty() ? before : engine::JsonUtility::ToJson(c.after);
        EXPECT_EQ(StoredRecord(), expectedStored)
            << c.what << ": saved after every accepted gain, never at the maximum";
    }
}

// Experience never goes back: a negative gain is refused and leaves the record, the events and
// the save as they were.
TEST_F(FarmLevelManagerTest, ANegativeGainIsRefused) {
    FarmLevelManager* manager = StartAt({2, 12, 25, 10});
    Journal(manager);
    const std::string before = StoredRecord();
    EXPECT_THROW(manager->AddExperiencePoints(-88), engine::ArgumentOutOfRangeException);
    EXPECT_EQ(manager->CurrentFarmLevelData(), (FarmLevel{2, 12, 25, 10}));
    // (12 - 10) / (25 - 10), the progress from before the refused gain.
    EXPECT_FLOAT_EQ(manager->GetFarmLevelPercent(), 2.0f / 15.0f);
    EXPECT_TRUE(journal_.empty());
    EXPECT_EQ(StoredRecord(), before);
}

// Listeners of LevelUp read the new level; the level event comes first and the record reaches
// the store only after both events.
TEST_F(FarmLevelManagerTest, LevelUpSeesTheNewLevelBeforeTheSave) {
    FarmLevelManager* manager = StartAt({1, 8, 10, 0});
    const std::string stored = StoredRecord();
    int seenLevel = 0;
    size_t eventsSeen = 0;
    std::string storedAtLevelUp;
    // Samples the state from inside the event, the one moment at which the order of log, event and
    // save can be seen.
    manager->LevelUp += [&] {
        seenLevel = manager->GetCurrentLevel();
        eventsSeen = LevelEvents().size();
        storedAtLevelUp = StoredRecord();
    };
    manager->AddExperiencePoints(20);
    EXPECT_EQ(seenLevel, 3);
    // One event is already logged when the listener runs, so logging comes before LevelUp.
    EXPECT_EQ(eventsSeen, 1u);
    EXPECT_EQ(storedAtLevelUp, stored);
}

TEST_F(FarmLevelManagerTest, TheRecordSurvivesARestart) {
    FarmLevelManager::Instance()->AddExperiencePoints(12);
    SaveAndRestart();
    FarmLevelManager* manager = FarmLevelManager::Instance();
    EXPECT_EQ(manager->CurrentFarmLevelData(), (FarmLevel{2, 12, 25, 10}));
    // 12 + 13 = 25 reaches the end of level 2 exactly, which shows that the reloaded total is the
    // one being counted on.
    manager->AddExperiencePoints(13);
    EXPECT_EQ(manager->GetCurrentLevel(), 3);
}

TEST_F(FarmLevelManagerTest, ProgressWithinTheLevel) {
    struct Case {
        FarmLevel record;
        float percent;
        std::pair<int32_t, int32_t> points;
    };
    // Progress is measured from the level's start: (16 - 10) / (25 - 10) = 0.4, shown as 6 of 15.
    // Without a span the second number is the end itself, and the percentage is 1 at the maximum
    // and 0 otherwise instead of a division by zero.
    const Case cases[] = {
        {{1, 0, 10, 0}, 0.0f, {0, 10}},
        {{2, 16, 25, 10}, 0.4f, {6, 15}},
        {{3, 50, 50, 50}, 1.0f, {0, 50}},
        // A level without span (a table whose rows share an end).
        {{2, 20, 30, 30}, 0.0f, {-10, 30}},
    };
    for (const auto& c : cases) {
        SimulateRestart();
        FarmLevelManager* manager = StartAt(c.record);
        EXPECT_FLOAT_EQ(manager->GetFarmLevelPercent(), c.percent) << c.record.currentLevelPoints;
        EXPECT_EQ(manager->GetFarmLevelPoints(), c.points) << c.record.currentLevelPoints;
    }
}

TEST_F(FarmLevelManagerTest, RowLookUps) {
    FarmLevelManager* manager = FarmLevelManager::Instance();
    EXPECT_EQ(manager->GetFarmLevelObject(2).requiredNextLevelPoints, 25);
    EXPECT_EQ(manager->GetFarmLevelObject(7).level, 1) << "a level without a row reads the first row";
    EXPECT_EQ(manager->GetCurrentLevelObject().level, 1);
}

TEST_F(FarmLevelManagerTest, AMissingOrEmptyTableStopsTheStart) {
    WriteTable({});
    EXPECT_THROW(FarmLevelManager::Instance(), engine::InvalidOperationException);
    // No restart in between: the failed first start must not leave an instance behind, or this
    // second call would return it instead of throwing.
    WriteAsset(FarmLevelData::AssetName, "{ not json");
    EXPECT_THROW(FarmLevelManager::Instance(), engine::InvalidOperationException);
}

}  // namespace
}  // namespace levels_test
