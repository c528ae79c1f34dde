/*
 * Checks how a moment maps to a block of the game day, how a block maps to a period, and how a day
 * is laid out as a list of records, one per block. The configurations built by hand give periods
 * their blocks in table order, starting at block 0. The last test instead loads the configuration
 * the game ships and checks that its periods fill the whole day.
 */
#include "core/time/TimeConfiguration.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/time/NTimeManager.h"
#include "engine/base/DateTime.h"
#include "engine/testing/EngineTest.h"

namespace {

using engine::DateTime;

std::shared_ptr<TimeManagementUI> Period(int32_t blocks) {
    auto record = std::make_shared<TimeManagementUI>();
    record->blocksOnDay = blocks;
    return record;
}

// Day is set before Night, and this order decides the ranges: with 14 and 6 blocks, Day covers 0
// to 13 and Night 14 to 19.
TimeConfiguration DayAndNight(int32_t dayBlocks, int32_t nightBlocks) {
    TimeConfiguration config;
    config.colorByPeriod.Set(eDayPeriods::Day, Period(dayBlocks));
    config.colorByPeriod.Set(eDayPeriods::Night, Period(nightBlocks));
    return config;
}

// The block is the number of hours since the start of 2000, cut to a whole number, then its
// remainder by the day length. 5:30 is 330 minutes, so 60-minute hours give 5 and 30-minute hours
// give 11; 25 hours leave 1 with 24 blocks and 0 with a length of -1.
TEST(TimeConfigurationTest, BlockIndexOfAMoment) {
    struct Case {
        DateTime moment;
        int32_t hourDurationInMinutes;
        int32_t dayDuration;
        int32_t block;
    } cases[] = {
        {DateTime(2000, 1, 1, 5, 30, 0), 60, 24, 5},
        {DateTime(2000, 1, 2, 1, 0, 0), 60, 24, 1},
        {DateTime(2000, 1, 1, 23, 59, 59), 60, 24, 23},
        {DateTime(1999, 12, 31, 23, 0, 0), 60, 24, -1},  // before 2000: truncating remainder
        {DateTime(1999, 12, 31, 23, 30, 0), 60, 24, 0},  // -0.5 hours truncates to 0
        {DateTime(2000, 1, 1, 5, 30, 0), 30, 24, 11},
        {DateTime(2000, 1, 2, 1, 0, 0), 60, 0, 25},  // no day length: the hour count itself
        {DateTime(2000, 1, 2, 1, 0, 0), 60, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moment.ToString("yyyy-MM-dd HH:mm:ss"));
        TimeConfiguration config;
        config.hourDurationInMinutes = c.hourDurationInMinutes;
        config.dayDuration = c.dayDuration;
        EXPECT_EQ(config.GetCurrentTimePeriod(c.moment), c.block);
    }
}

TEST(TimeConfigurationTest, PeriodOfABlock) {
    TimeConfiguration config = DayAndNight(14, 6);
    // An entry of 0 blocks at the front must not match block 0 or shift the periods behind it.
    config.colorByPeriod.entries.insert(
        config.colorByPeriod.entries.begin(),
        TimeManagementUIEntry{eDayPeriods::none, Period(0)});  // covers nothing
    const struct {
        int32_t index;
        eDayPeriods period;
    } cases[] = {
        {-1, eDayPeriods::none},  {0, eDayPeriods::Day},   {13, eDayPeriods::Day},  {14, eDayPeriods::Night},
        {19, eDayPeriods::Night}, {20, eDayPeriods::none}, {21, eDayPeriods::none}, {25, eDayPeriods::none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(config.GetPeriobByBlockIndex(c.index), c.period);
    }
    EXPECT_EQ(config.GetBlocksPerPeriod(eDayPeriods::Night), 6);
    EXPECT_EQ(TimeConfiguration{}.GetBlocksPerPeriod(eDayPeriods::Day), 0);
}

TEST(TimeConfigurationTest, ArrangedDayRepeatsEachPeriodAndFillsTheRest) {
    TimeConfiguration config = DayAndNight(14, 6);
    auto day = config.GetArrangedTimeDay();
    ASSERT_EQ(day.size(), 24u);
    const auto dayRecord = config.colorByPeriod.Find(eDayPeriods::Day);
    for (int i = 0; i < 14; ++i) EXPECT_EQ(day[i], dayRecord);  // the same record, not copies
    EXPECT_EQ(dayRecord->ownerPeriod, eDayPeriods::Day);
    for (int i = 14; i < 20; ++i) EXPECT_EQ(day[i]->ownerPeriod, eDayPeriods::Night);
    // 14 + 6 = 20 leaves four of the 24 blocks open, and one-block filler records take them.
    for (int i = 20; i < 24; ++i) {
        EXPECT_EQ(day[i]->ownerPeriod, eDayPeriods::none);
        EXPECT_EQ(day[i]->periodColor, engine::Color::white);
        EXPECT_EQ(day[i]->textColor, engine::Color::grey);
        EXPECT_EQ(day[i]->blocksOnDay, 1);
    }
    // Fillers are separate records, unlike the shared one that repeats through a period.
    EXPECT_NE(day[20], day[21]);

    // Too many blocks: every record stays and no filler is added.
    TimeConfiguration over = DayAndNight(20, 10);
    EXPECT_EQ(over.GetArrangedTimeDay().size(), 30u);
}

class ShippedTimeConfigTest : public engine::testing::EngineTest {};

TEST_F(ShippedTimeConfigTest, ShippedDayCoversEveryBlockWithDayAndNight) {
    auto config = NTimeManager::Config();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->dayLenght(), 24);
    EXPECT_EQ(config->blockDuration(), 3600);
    EXPECT_EQ(config->DayPeriodNames(), (std::vector<std::string>{"Day", "Night"}));
    // A full sum leaves no gap for fillers, which is why the loop below finds no block owned by
    // none.
    EXPECT_EQ(config->GetBlocksPerPeriod(eDayPeriods::Day) + config->GetBlocksPerPeriod(eDayPeriods::Night),
              config->dayDuration);
    for (const auto& record : config->GetArrangedTimeDay()) EXPECT_NE(record->ownerPeriod, eDayPeriods::none);
    ExpectNoErrors();
}

}  // namespace
