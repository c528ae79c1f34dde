/*
 * Tests random blocks that store their seed, step count and last regeneration date in the player
 * preferences under their key. Building a block either resumes the stored seed or, once its period
 * has passed, regenerates and reports that through the reached flag. Draws advance the step, which
 * lets a later block be put back at the same point of the stream. The tests move a simulated
 * device clock to cross periods, and a plain generator with the same seed serves as the reference.
 */
#include "core/util/NimboRandom.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/save/SaveFormats.h"
#include "core/time/NTimeManager.h"
#include "engine/base/DateTime.h"
#include "engine/base/Exceptions.h"
#include "engine/base/SystemRandom.h"
#include "engine/base/TimeSpan.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/testing/EngineTest.h"

using engine::DateTime;
using engine::TimeSpan;
using Block = NimboRandom::Block;

namespace {

class NimboRandomTest : public engine::testing::EngineTest {
protected:
    static std::unique_ptr<Block> Make(const std::string& key, bool& reached, bool everyStep = false,
                                       TimeSpan period = TimeSpan::FromDays(1)) {
        return std::make_unique<Block>(key, reached, everyStep, period);
    }
    // Moves relative to the present device time, so successive calls add up.
    void MoveClock(TimeSpan by) { SetDeviceClock(engine::SystemClock::Now() + by, TimeSpan::Zero); }
    static std::vector<int32_t> Draw(Block& block, int n) {
        std::vector<int32_t> values;
        for (int i = 0; i < n; ++i) values.push_back(block.Next());
        return values;
    }
};

TEST_F(NimboRandomTest, ANewBlockRegeneratesAndStoresItsRecord) {
    bool reached = false;
    auto block = Make("chest", reached);
    EXPECT_TRUE(reached);
    EXPECT_GE(block->Seed(), 100000000);
    EXPECT_LE(block->Seed(), 999999999);
    EXPECT_EQ(block->LastStep(), 0);
    EXPECT_EQ(block->LastRegenerationDate(), NTimeManager::CurrentTime());
    EXPECT_EQ(block->LeftTimeForRegeneration(), TimeSpan::FromDays(1));

    // The record is already in the preferences before any draw, under the prefix plus the block's
    // key.
    const std::string saved = engine::PlayerPrefs::GetString("RandomBlock_chest");
    EXPECT_EQ(saved, "{\"key\":\"chest\",\"seed\":" + std::to_string(block->Seed()) +
                         ",\"lastStep\":0,\"lastRegenerationDate\":\"" +
                         SaveFormats::FormatDate(NTimeManager::CurrentTime()) + "\"}");
}

TEST_F(NimboRandomTest, TheSameKeyWithinThePeriodContinuesTheSameStream) {
    bool reached = false;
    auto first = Make("chest", reached);
    const int32_t seed = first->Seed();
    const auto values = Draw(*first, 8);
    EXPECT_EQ(first->LastStep(), 8);

    engine::SystemRandom reference(seed);
    for (int32_t v : values) EXPECT_EQ(v, reference.Next());

    // After a restart an hour later: same seed, no regeneration; SetSeedStep resumes the stream.
    engine::PlayerPrefs::Save();
    SimulateRestart();
    MoveClock(TimeSpan::FromHours(1));
    auto again = Make("chest", reached);
    EXPECT_FALSE(reached);
    EXPECT_EQ(again->Seed(), seed);
    // The new block starts at the beginning of the stream, not at step 8, so its first draws
    // repeat values 0 to 2.
    EXPECT_EQ(Draw(*again, 3), std::vector<int32_t>(values.begin(), values.begin() + 3));
    // Step 5 means five values consumed, so the next one is values[5] and the step becomes 6.
    again->SetSeedStep(5);
    EXPECT_EQ(again->Next(), values[5]);
    EXPECT_EQ(again->LastStep(), 6);
    EXPECT_THROW(again->SetSeedStep(-1), engine::ArgumentOutOfRangeException);
}

TEST_F(NimboRandomTest, PassingThePeriodGivesANewSeed) {
    bool reached = false;
    const int32_t oldSeed = Make("daily", reached)->Seed();
    MoveClock(TimeSpan::FromDays(1) + TimeSpan::FromSeconds(1));
    auto later = Make("daily", reached);
    EXPECT_TRUE(reached);
    EXPECT_NE(later->Seed(), oldSeed);
    EXPECT_EQ(later->LastStep(), 0);
    EXPECT_EQ(later->LastRegenerationDate(), NTimeManager::CurrentTime());
}

// The stored seed and step must keep describing the stream after a regeneration mid-draw.
TEST_F(NimboRandomTest, ARegenerationDuringADrawReseedsTheStreamInUse) {
    bool reached = false;
    // With everyStep set, Next itself checks the period, so no new block is needed to trigger a
    // regeneration.
    auto block = Make("shop", reached, /*everyStep=*/true);
    block->Next();
    MoveClock(TimeSpan::FromDays(2));
    const int32_t drawn = block->Next();
    const int32_t seed = block->Seed();
    // The regeneration resets the step before the value is drawn, so the earlier draw is not
    // counted and this one makes 1.
    EXPECT_EQ(block->LastStep(), 1);
    engine::SystemRandom reference(seed);
    EXPECT_EQ(drawn, reference.Next());
    EXPECT_EQ(block->Next(), reference.Next());
    EXPECT_EQ(block->LastStep(), 2);
}

TEST_F(NimboRandomTest, PeriodFormsAndRanges) {
    bool reached = false;
    // A date for regeneration: the period runs from the stored date (the minimum date, for a new
    // block) to it.
    const DateTime when = NTimeManager::CurrentTime().AddHours(6);
    Block byDate("byDate", reached, false, when);
    EXPECT_EQ(byDate.TimeBetweenRegeneration(), when - DateTime::MinValue);
    Block byFunction("byFunction", reached, false, Block::PeriodFunction([](DateTime last) {
                         // A new block passes the minimum date, so the answer is two hours; a zero
                         // period would show that another date was given.
                         return last == DateTime::MinValue ? TimeSpan::FromHours(2) : TimeSpan::Zero;
                     }));
    EXPECT_EQ(byFunction.TimeBetweenRegeneration(), TimeSpan::FromHours(2));

    for (int i = 0; i < 200; ++i) {
        const int32_t v = byDate.Range(-3, 4);
        EXPECT_TRUE(v >= -3 && v < 4) << v;
        const double d = byDate.Value();
        EXPECT_TRUE(d >= 0.0 && d < 1.0) << d;
    }
    // Range and Value use one step each: 200 rounds of two draws make 400.
    EXPECT_EQ(byDate.LastStep(), 400);
    EXPECT_THROW(byDate.Range(5, 4), engine::ArgumentOutOfRangeException);
    EXPECT_THROW(byDate.Next(-1), engine::ArgumentOutOfRangeException);
}

TEST_F(NimboRandomTest, ADamagedRecordIsReportedAndKept) {
    // Three kinds of damage: text that is not JSON, a seed that is not a number, and a date that
    // cannot be read.
    for (const char* damaged : {"{not json", "{\"seed\":\"x\"}", "{\"lastRegenerationDate\":\"later\"}"}) {
        engine::PlayerPrefs::SetString("RandomBlock_broken", damaged);
        bool reached = false;
        EXPECT_THROW(Make("broken", reached), engine::FormatException) << damaged;
        EXPECT_EQ(engine::PlayerPrefs::GetString("RandomBlock_broken"), damaged);
    }
}

TEST_F(NimboRandomTest, BlocksAreRegisteredByKey) {
    bool reached = false;
    auto a = std::make_shared<Block>("a", reached, false, TimeSpan::FromDays(1));
    auto a2 = std::make_shared<Block>("a", reached, false, TimeSpan::FromDays(1));
    // Building a block does not register it; SetBlock does, and a later block with the same key
    // replaces the earlier one.
    EXPECT_EQ(NimboRandom::GetBlock("a"), nullptr);
    NimboRandom::SetBlock(a);
    NimboRandom::SetBlock(a2);
    EXPECT_EQ(NimboRandom::GetBlock("a"), a2);
    EXPECT_THROW(NimboRandom::SetBlock(nullptr), engine::ArgumentNullException);
}

}  // namespace
