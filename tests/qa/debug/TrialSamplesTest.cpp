/*
 * Runs three small sample components, for the save store, the wallet and the timer, and judges
 * them by log lines, balances and a label's text. The main concern is what survives a restart: a
 * test lets a sample write, flushes and restarts, moves the device clock, then creates the sample
 * again and compares. Components made before a restart are not used after it, so each phase builds
 * its own.
 */
#include "qa/debug/TrialSamples.h"

#include <gtest/gtest.h>

#include "core/save/SaveManager.h"
#include "core/time/NTimeManager.h"
#include "economy/wallet/CurrencyManager.h"
#include "engine/base/TimeSpan.h"
#include "engine/runtime/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "presentation/hub/Nimbo.h"
#include "scenes/HubBuilders.h"
#include "tests/core/save/SaveStoreFixture.h"

namespace {

using DuvorOvudoreva::SaveManager;
using PD = PersistentTypeData::TypeData;

class TrialSamplesTest : public save_test::SaveStoreTest {
protected:
    // The extra Name, Date and Days variables and their "User" collection are added to the
    // standard fixture, and the definition is then written with both together.
    void SetUp() override {
        SaveStoreTest::SetUp();
        auto variables = save_test::FixtureVariables();
        variables.emplace_back("c3ef3f30-2d12-47bb-824d-eb53d1d46b3a", "Name", "User", VarOwner::System,
                               PD::String, "");
        variables.emplace_back("2b193a9e-4e8b-48db-afc0-2e3c5e04a768", "Date", "User", VarOwner::System,
                               PD::DateTime, "0001-01-01 00:00:00.0000000");
        variables.emplace_back("3d69df4e-4e87-4b92-b3c0-9a9848945ee3", "Days", "User", VarOwner::System,
                               PD::Int, "0");
        auto collections = save_test::FixtureCollections();
        collections.push_back("User");
        WriteDefinition(variables, collections);
    }
    // Both stores are flushed before the restart, as the save data and PlayerPrefs are written
    // separately and a test may depend on either.
    void Restart() {
        SaveManager::Serialize();
        engine::PlayerPrefs::Save();
        SimulateRestart();
    }
    static std::vector<std::string> Lines() {
        // Copies the text, so the first run's lines can still be used after the log moves on.
        std::vector<std::string> lines;
        for (const auto& l : engine::Debug::CapturedLines()) lines.push_back(l.text);
        return lines;
    }
};

TEST_F(TrialSamplesTest, TheSaveStoreSampleShowsLastRunsValuesFirstAndRemakesTheFileOnce) {
    engine::GameObject::Create("Sample")->AddComponent<TestSaveManager>();
    Step();
    auto first = Lines();
    ASSERT_GE(first.size(), 5u);
    // Nothing has been saved yet, so the first two lines are the definition's defaults: the
    // earliest date and an empty name.
    EXPECT_EQ(first[0], "0001-01-01 00:00:00.0000000");
    EXPECT_EQ(first[1], "");
    EXPECT_EQ(std::count(first.begin(), first.end(), "Remaking File"), 1) << "one subscription, one write";
    EXPECT_EQ(first.back(), "John");
    Restart();
    // The clock moves to the next day, so the date of 15 June read below can't be the second run's
    // own.
    SetDeviceClock(engine::DateTime(2026, 6, 16, 9, 0, 0), engine::TimeSpan::Zero);
    engine::GameObject::Create("Sample")->AddComponent<TestSaveManager>();
    Step();
    auto second = Lines();
    EXPECT_EQ(second[0], "2026-06-15 12:00:00.0000000") << "the date the first run wrote";
    EXPECT_EQ(second[1], "John");
}

TEST_F(TrialSamplesTest, TheWalletSampleNeverTakesTheBalanceBelowZero) {
    auto* sample = engine::GameObject::Create("Wallet")->AddComponent<CurrencyTest>();
    const int32_t start = CurrencyManager::Instance()->RealCoins();
    sample->AddCoins();
    EXPECT_EQ(CurrencyManager::Instance()->RealCoins(), start + 5);
    // The balance is start + 5 by now, so this asks for 95 coins more than there are; the result
    // stops at zero instead of going to -95.
    sample->removeCoins = start + 100;
    sample->RemoveCoins();
    EXPECT_EQ(CurrencyManager::Instance()->RealCoins(), 0);
}

class TimeSampleTest : public TrialSamplesTest {
protected:
    // The label is attached before the step, since the sample may write to it in its first frame.
    // The hub is built ahead of the sample. Call this again after each restart.
    TimeTest* StartScene() {
        UseTimerTestClock();
        HubBuilders::BuildHub();
        auto* object = engine::GameObject::Create("TimeTest");
        auto* label =
            engine::GameObject::Create("Feedback", object->transform())->AddComponent<engine::ui::Text>();
        auto* sample = object->AddComponent<TimeTest>();
        sample->feedback = label;
        Step();
        return sample;
    }
};

TEST_F(TimeSampleTest, AScheduleSurvivesARestartWithinItsFiveSecondsAndFiresAtOnceAfterThem) {
    TimeTest* sample = StartScene();
    sample->SetTimer();
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("TIME_MANAGER_TEST"));

    // Back within the five seconds: rescheduled for what is left.
    Restart();
    // Two of the five seconds are gone, so about three remain and the wait below has time to
    // spare.
    SetDeviceClock(engine::DateTime(2026, 6, 15, 12, 0, 2), engine::TimeSpan::Zero);
    sample = StartScene();
    EXPECT_EQ(sample->feedback->text(), "");
    ASSERT_TRUE(RunUntil([&] { return sample->feedback->text() == "Time Up"; }, 5.0f));
    // The stored moment is removed when the task fires; otherwise the next start would find it and
    // run the task again.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("TIME_MANAGER_TEST"));

    // Back after them: the stored moment has passed and the task runs as the sample starts.
    sample->SetTimer();
    Restart();
    SetDeviceClock(engine::DateTime(2026, 6, 15, 12, 1, 0), engine::TimeSpan::Zero);
    sample = StartScene();
    // No waiting here: the single step in StartScene has to be enough for an overdue task.
    EXPECT_EQ(sample->feedback->text(), "Time Up");

    // The game clock's shift counts on both sides: the task still fires 5 s after SetTimer.
    NTimeManager::OverwriteCurrentTime(engine::TimeSpan::FromHours(30));
    sample->feedback->SetText("");
    sample->SetTimer();
    // Three seconds is short of the five and must leave the label empty. A 30-hour shift applied
    // to just one side would make the task fire at once or miss the window below.
    RunFor(3.0f);
    EXPECT_EQ(sample->feedback->text(), "");
    ASSERT_TRUE(RunUntil([&] { return sample->feedback->text() == "Time Up"; }, 5.0f));
}

// One value lies below the first block and one far past the last; both give "none" as the label
// instead of a period's name.
TEST_F(TimeSampleTest, ABlockOutsideTheDayHasNoPeriod) {
    TimeTest* sample = StartScene();
    sample->GetPeriodNameByBlock(-1);
    EXPECT_EQ(sample->feedback->text(), "none");
    sample->GetPeriodNameByBlock(100000);
    EXPECT_EQ(sample->feedback->text(), "none");
}

}  // namespace
