#include "farm/objects/HarvestTimersManager.h"

#include <gmock/gmock.h>

#include <limits>
#include <string>

#include "core/save/SaveManager.h"
#include "core/time/NTimeManager.h"
#include "core/time/TimeUtils.h"
#include "engine/base/Exceptions.h"
#include "engine/base/SystemClock.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/testing/EngineTest.h"

namespace farm_test {
namespace {

using DuvorOvudoreva::SaveManager;
using engine::DateTime;
using engine::TimeSpan;
using ::testing::HasSubstr;
using ::testing::Not;

class HarvestTimersTest : public engine::testing::EngineTest {
protected:
    static HarvestTimersManager* Timers() { return HarvestTimersManager::Instance(); }
    static std::string Stored() {
        return PersistentVariable<HarvestTimers>(HarvestTimersManager::VARIABLE_ID, "Timers",
                                                 "Harvest_Timers")
            .ToString();
    }
    void Restart() {
        SaveManager::Serialize();
        engine::PlayerPrefs::Save();
        SimulateRestart();
    }
};

TEST_F(HarvestTimersTest, TableSurvivesARestartAndRipensWithTheClock) {
    const DateTime now = NTimeManager::CurrentTime();
    Timers()->SetNextHarvestTime("HarvestId: carrot", now.AddSeconds(10));
    Timers()->SetNextHarvestTime("HarvestId: pumpkin", now.AddSeconds(30));
    Timers()->SetNextHarvestTime("HarvestId: pumpkin", now.AddSeconds(600));  // replaced, not added
    EXPECT_EQ(Timers()->tempHarvestTimersData().nextHarvestTimes.size(), 2u);
    // Only the list is saved, as ticks.
    EXPECT_EQ(Stored(), R"({"nextHarvestTimes":[{"key":"HarvestId: carrot","utcDate":)" +
                            std::to_string(now.AddSeconds(10).Ticks()) +
                            R"(},{"key":"HarvestId: pumpkin","utcDate":)" +
                            std::to_string(now.AddSeconds(600).Ticks()) + "}]}");

    Restart();
    // Closed for a minute: the carrot ripened meanwhile, the pumpkin keeps its remaining time.
    SetDeviceClock(engine::SystemClock::Now().AddMinutes(1), TimeSpan::Zero);
    ASSERT_TRUE(Timers()->ExistNextHarvestTime("HarvestId: carrot"));
    EXPECT_TRUE(TimeUtils::TimeHasPassed(Timers()->GetNextHarvestTime("HarvestId: carrot")));
    EXPECT_FALSE(TimeUtils::TimeHasPassed(Timers()->GetNextHarvestTime("HarvestId: pumpkin")));
    EXPECT_EQ(Timers()->GetNextHarvestTime("HarvestId: pumpkin") - NTimeManager::CurrentTime(),
              TimeSpan::FromSeconds(540));
}

TEST_F(HarvestTimersTest, RemovedKeyIsGoneAndAskingForItThrows) {
    const DateTime now = NTimeManager::CurrentTime();
    EXPECT_FALSE(Timers()->ExistNextHarvestTime("HarvestId: a"));
    EXPECT_EQ(Stored(), R"({"nextHarvestTimes":[]})");  // the first read writes an empty table
    Timers()->SetNextHarvestTime("HarvestId: a", now);
    Timers()->RemoveNextHarvestTime("HarvestId: a");
    Timers()->RemoveNextHarvestTime("HarvestId: never");
    EXPECT_FALSE(Timers()->ExistNextHarvestTime("HarvestId: a"));
    EXPECT_THAT(Stored(), Not(HasSubstr("HarvestId")));
    EXPECT_THROW(Timers()->GetNextHarvestTime("HarvestId: a"), engine::KeyNotFoundException);
}

// Laying a farm holds the saved writes back: the working copy answers at once, and the table
// reaches the save, exactly as the writes one by one would have left it, when the last scope ends.
TEST_F(HarvestTimersTest, DeferredChangesReachTheSaveWhenTheLastScopeEnds) {
    const DateTime now = NTimeManager::CurrentTime();
    Timers()->SetNextHarvestTime("HarvestId: a", now);
    Timers()->SetNextHarvestTime("HarvestId: c", now);
    const std::string before = Stored();
    {
        const HarvestTimersManager::DeferredSave outer;
        Timers()->SetNextHarvestTime("HarvestId: b", now.AddSeconds(5));
        {
            const HarvestTimersManager::DeferredSave inner;
            Timers()->SetNextHarvestTime("HarvestId: a", now.AddSeconds(9));
            Timers()->RemoveNextHarvestTime("HarvestId: c");
        }
        EXPECT_EQ(Stored(), before);
        ASSERT_TRUE(Timers()->ExistNextHarvestTime("HarvestId: b"));
        EXPECT_EQ(Timers()->GetNextHarvestTime("HarvestId: a"), now.AddSeconds(9));
        EXPECT_FALSE(Timers()->ExistNextHarvestTime("HarvestId: c"));
    }
    EXPECT_EQ(Stored(), R"({"nextHarvestTimes":[{"key":"HarvestId: a","utcDate":)" +
                            std::to_string(now.AddSeconds(9).Ticks()) +
                            R"(},{"key":"HarvestId: b","utcDate":)" +
                            std::to_string(now.AddSeconds(5).Ticks()) + "}]}");
    Restart();
    EXPECT_EQ(Timers()->GetNextHarvestTime("HarvestId: b"), now.AddSeconds(5));
    EXPECT_FALSE(Timers()->ExistNextHarvestTime("HarvestId: c"));
}

// Laying a farm puts back the moments its crops read: nothing changed, nothing is written. A
// change made to the saved table from outside while a copy was held is still the base of the
// deferred changes, and a real change is written once.
TEST_F(HarvestTimersTest, DeferredPutsOfTheSameMomentsWriteNothingAndOutsideWritesAreKept) {
    const DateTime now = NTimeManager::CurrentTime();
    Timers()->SetNextHarvestTime("HarvestId: a", now);
    Timers()->SetNextHarvestTime("HarvestId: b", now.AddSeconds(1));
    PersistentVariable<HarvestTimers> saved(HarvestTimersManager::VARIABLE_ID, "Timers", "Harvest_Timers");
    int writes = 0;
    saved.Body()->AddListener([&writes] { ++writes; });
    {
        const HarvestTimersManager::DeferredSave lay;
        for (const char* key : {"HarvestId: a", "HarvestId: b"})
            Timers()->SetNextHarvestTime(key, Timers()->GetNextHarvestTime(key));
    }
    EXPECT_EQ(writes, 0);

    HarvestTimers outside = *saved.Value();
    outside.Put("HarvestId: c", now.AddSeconds(2));
    saved.SetValue(outside);
    writes = 0;
    {
        const HarvestTimersManager::DeferredSave lay;
        Timers()->SetNextHarvestTime("HarvestId: a", now.AddSeconds(3));
    }
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(Timers()->GetNextHarvestTime("HarvestId: a"), now.AddSeconds(3));
    EXPECT_THAT(Stored(), HasSubstr("HarvestId: c"));
    EXPECT_THAT(Stored(), HasSubstr(std::to_string(now.AddSeconds(3).Ticks())));
}

// Ticks outside the date range are no date: the entry is dropped with an error naming it, the
// rest of the table is read, and the next change saves the table without it.
TEST_F(HarvestTimersTest, AnEntryOutsideTheDateRangeIsDroppedAndTheRestKept) {
    const DateTime now = NTimeManager::CurrentTime();
    for (const int64_t ticks : {int64_t{-1}, DateTime::MaxTicks + 1, std::numeric_limits<int64_t>::max(),
                                std::numeric_limits<int64_t>::min()}) {
        SCOPED_TRACE(ticks);
        HarvestTimers table;
        table.nextHarvestTimes = {{"HarvestId: bad", ticks}, {"HarvestId: good", now.AddSeconds(30).Ticks()}};
        PersistentVariable<HarvestTimers>(HarvestTimersManager::VARIABLE_ID, "Timers", "Harvest_Timers")
            .SetValue(table);
        Restart();
        ClearLog();
        EXPECT_FALSE(Timers()->ExistNextHarvestTime("HarvestId: bad"));
        ExpectLog("the timer \"HarvestId: bad\" holds " + std::to_string(ticks) + " ticks",
                  engine::LogType::Error);
        ASSERT_TRUE(Timers()->ExistNextHarvestTime("HarvestId: good"));
        EXPECT_EQ(Timers()->GetNextHarvestTime("HarvestId: good"), now.AddSeconds(30));

        Timers()->SetNextHarvestTime("HarvestId: other", now);
        EXPECT_THAT(Stored(), Not(HasSubstr("HarvestId: bad")));
        EXPECT_THAT(Stored(), HasSubstr("HarvestId: good"));
    }
    // The range's own ends are dates.
    HarvestTimers table;
    table.nextHarvestTimes = {{"HarvestId: first", 0}, {"HarvestId: last", DateTime::MaxTicks}};
    PersistentVariable<HarvestTimers>(HarvestTimersManager::VARIABLE_ID, "Timers", "Harvest_Timers")
        .SetValue(table);
    Restart();
    EXPECT_EQ(Timers()->GetNextHarvestTime("HarvestId: first"), DateTime::MinValue);
    EXPECT_EQ(Timers()->GetNextHarvestTime("HarvestId: last"), DateTime::MaxValue);
}

TEST_F(HarvestTimersTest, RipeAtItsMomentNotATickBefore) {
    const DateTime now = NTimeManager::CurrentTime();
    EXPECT_TRUE(TimeUtils::TimeHasPassed(now));
    EXPECT_FALSE(TimeUtils::TimeHasPassed(now.AddTicks(1)));
    EXPECT_TRUE(TimeUtils::TimeHasPassed(now.AddTicks(-1)));
}

}  // namespace
}  // namespace farm_test
