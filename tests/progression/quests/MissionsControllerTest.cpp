/*
 * Runs a missions controller through simulated time: events add progress, claims mark sub-missions
 * as done, and a countdown starts again for as long as a sub-mission is unclaimed. Most tests
 * build the controller with Make, advance frames, and compare its answers with the timer held by
 * the timer manager and with the counted events. The last two work on a Mission directly and draw
 * its reward or sub-missions from a configuration under fixed random seeds.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "core/time/TimerManager.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Random.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/GameObject.h"
#include "engine/storage/Resources.h"
#include "engine/testing/EngineTest.h"
#include "progression/quests/MissionsController.h"

namespace {

using TesseraFramework::MissionsDifficulty;
using TesseraFramework::MissionsTypes;

SubMission Goal(MissionsTypes type, int32_t goal) {
    SubMission s;
    s.missionType = type;
    s.goalAmount = goal;
    return s;
}

Mission MissionOf(std::vector<SubMission> subMissions) {
    Mission mission;
    // Has to equal the id that Countdown() asks the timer manager for.
    mission.timerID = "TestMission";
    mission.subMissions = std::move(subMissions);
    return mission;
}

// A controller on its own object with a countdown of 10 s, counting its two events.
class MissionsControllerTest : public engine::testing::EngineTest {
protected:
    MissionsController* Make(Mission mission, int32_t duration = 10) {
        auto* go = engine::GameObject::Create("Missions");
        // The object stays inactive until the data, the mission and both handlers are in place.
        // That way the controller starts fully configured and its first update is counted: updates
        // is 1 when Make returns.
        go->SetActive(false);
        auto* controller = go->AddComponent<MissionsController>();
        auto data = std::make_shared<MissionSO>();
        data->missionsDuration = duration;
        controller->missionData = data;
        controller->currentMission = std::move(mission);
        controller->MissionUpdated += [this] { ++updates; };
        controller->MissionTimerUpdate += [this](int32_t seconds) { ticks.push_back(seconds); };
        go->SetActive(true);
        RunFrames(1);  // Start
        return controller;
    }

    static MyTimer* Countdown() {
        // Looked up by id on every call, so a check sees the timer registered now and not one from
        // before a restart.
        return TesseraFramework::TimerManager::Instance()->GetTimer("TestMission");
    }

    // Both keep growing for the whole test, so a test that cares about one phase clears or
    // snapshots them first.
    int updates = 0;
    std::vector<int32_t> ticks;
};

TEST_F(MissionsControllerTest, ThresholdsAreReportedOneSubMissionPerCall) {
    auto* c = Make(MissionOf({Goal(MissionsTypes::HarvestCrop, 1), Goal(MissionsTypes::SellCrop, 1),
                              Goal(MissionsTypes::HarvestCrop, 2)}));
    EXPECT_EQ(updates, 1);  // at start
    // One harvest advances both harvest goals, to 1 of 1 and 1 of 2, yet raises a single update.
    c->UpdateMissions(MissionsTypes::HarvestCrop);
    EXPECT_EQ(updates, 2);
    auto& subs = c->CurrentMission().subMissions;
    // Each call uses up the report it returns: first the finished goal, then the half-way one,
    // then null. The addresses are compared, so the mission must be returned by reference.
    EXPECT_EQ(c->GetSubmissionWithTreshold(), &subs[0]);
    EXPECT_EQ(c->GetSubmissionWithTreshold(), &subs[2]);
    EXPECT_EQ(c->GetSubmissionWithTreshold(), nullptr);
    EXPECT_EQ(subs[1].CurrentAmount(), 0);  // another type
    EXPECT_EQ(c->GetFinishedUnclaimedSubmissions(), 1);
    EXPECT_TRUE(c->HasAnUnclaimedMission());
    EXPECT_TRUE(c->CanClaimSubMissionReward(0));
    EXPECT_FALSE(c->CanClaimSubMissionReward(2));
    // With three sub-missions, 3 is the first index past the end and -1 lies just before the
    // start; checking and claiming both reject a bad index by throwing.
    EXPECT_THROW(c->CanClaimSubMissionReward(3), engine::ArgumentOutOfRangeException);
    EXPECT_THROW(c->ClaimSubMissionReward(-1), engine::ArgumentOutOfRangeException);
}

// The countdown is held under its id once completed: ending with sub-missions open starts it
// again from the full length, every time.
TEST_F(MissionsControllerTest, TheCountdownStartsAgainWhileSubMissionsAreOpen) {
    auto* c = Make(MissionOf({Goal(MissionsTypes::PlantSeed, 2)}));
    EXPECT_EQ(Countdown()->TimerTag(), "Missions");
    RunFor(5.0f);
    EXPECT_EQ(c->GetMissionRemainingTime(), 4);  // a little under 5 s left, truncated
    // At 10.2 s in total the first countdown has ended and the next one has run for about 0.2 s,
    // which truncates to 9 s remaining.
    RunFor(5.2f);
    ExpectLog("finish mission timer");
    EXPECT_EQ(updates, 2);
    EXPECT_FALSE(Countdown()->IsTimerCompleted());
    EXPECT_GE(c->GetMissionRemainingTime(), 9);
    // A second full round shows that the restart is not limited to the first ending.
    RunFor(10.2f);
    EXPECT_EQ(updates, 3);
    EXPECT_FALSE(Countdown()->IsTimerCompleted());
    EXPECT_EQ(ticks.front(), 9);
}

TEST_F(MissionsControllerTest, OnlyEveryClaimOrNoSubMissionsLetsTheCountdownRest) {
    const struct {
        const char* label;
        std::vector<SubMission> subMissions;
        bool claimAll;
        bool restarts;
    } cases[] = {
        {"none claimed",
         {Goal(MissionsTypes::HarvestCrop, 1), Goal(MissionsTypes::SellCrop, 1)},
         false,
         true},
        {"all claimed", {Goal(MissionsTypes::HarvestCrop, 1), Goal(MissionsTypes::SellCrop, 1)}, true, false},
        {"empty list", {}, false, false},
    };
    for (const auto& k : cases) {
        // Every case uses the same timer id, so the previous case's countdown has to go before a
        // new controller is made. The update count belongs to the fixture and is reset by hand.
        SimulateRestart();
        updates = 0;
        auto* c = Make(MissionOf(k.subMissions));
        if (k.claimAll)
            for (int32_t i = 0; i < 2; ++i) c->ClaimSubMissionReward(i);  // checks nothing
        // Taken after the start and the claims, so only the update raised by a restarting
        // countdown is counted below.
        const int before = updates;
        RunFor(10.2f);
        EXPECT_EQ(Countdown()->IsTimerCompleted(), !k.restarts) << k.label;
        EXPECT_EQ(updates, before + (k.restarts ? 1 : 0)) << k.label;
        // A pause and resume picks the countdown up as it stands: one at rest stays at rest.
        engine::Application::SimulatePause(true);
        engine::Application::SimulatePause(false);
        RunFor(1.0f);
        EXPECT_EQ(Countdown()->IsTimerCompleted(), !k.restarts) << k.label << ", after a resume";
        // A restarted countdown has about 9.8 s left after the first wait and about 8.8 s one
        // second later, which truncates to 8. One at rest reads 0.
        EXPECT_EQ(c->GetMissionRemainingTime(), k.restarts ? 8 : 0) << k.label << ", after a resume";
    }
}

// Every resume takes its handlers off before putting them on again: one step, one report.
TEST_F(MissionsControllerTest, ResumesNeverDoubleTheCountdownHandlers) {
    Make(MissionOf({Goal(MissionsTypes::SellCrop, 3)}));
    for (int i = 0; i < 5; ++i) {
        engine::Application::SimulatePause(true);
        engine::Application::SimulatePause(false);
    }
    // Drops the reports made so far, so the single step that follows is counted alone. Handlers
    // piling up over the start and five resumes could give as many as six.
    ticks.clear();
    Step();
    EXPECT_EQ(ticks.size(), 1u);
}

TEST_F(MissionsControllerTest, TheMainClaimNeedsEveryClaimAndStartsAFreshCountdown) {
    auto* c = Make(MissionOf({Goal(MissionsTypes::HarvestCrop, 1), Goal(MissionsTypes::SellCrop, 1)}));
    c->UpdateMissions(MissionsTypes::HarvestCrop);
    c->UpdateMissions(MissionsTypes::SellCrop);
    // Reaching every goal is not enough: each sub-mission must also be claimed, and after the
    // first claim the answer is still no.
    EXPECT_FALSE(c->HasFinishedAllMissions());
    c->ClaimSubMissionReward(0);
    EXPECT_FALSE(c->CanClaimSubMissionReward(0));
    EXPECT_FALSE(c->HasFinishedAllMissions());
    c->ClaimSubMissionReward(1);
    EXPECT_TRUE(c->HasFinishedAllMissions());
    EXPECT_EQ(c->CurrentMission().GetCompletedMissionsAmount(), 2);

    // Brings the countdown down to 4 s or less, so the 10 read after the main claim can only come
    // from a fresh start.
    RunFor(6.0f);
    EXPECT_LE(c->GetMissionRemainingTime(), 4);
    ticks.clear();
    c->ClaimMainMissionReward();
    EXPECT_TRUE(c->CurrentMission().hasClaimedReward);
    // Reads false again once the main reward is taken, although both sub-missions remain claimed.
    EXPECT_FALSE(c->HasFinishedAllMissions());
    EXPECT_EQ(c->GetMissionRemainingTime(), 10);
    Step();
    EXPECT_EQ(ticks, (std::vector<int32_t>{9}));  // still one handler
    // Every sub-mission claimed: this countdown ends for good.
    RunFor(10.2f);
    EXPECT_TRUE(Countdown()->IsTimerCompleted());
}

TEST_F(MissionsControllerTest, AMainRewardIsDrawnFromTheCandidates) {
    MissionSO data;
    data.possibleGemsRewards = {1, 5};
    Mission mission;
    // With one candidate the drawn type is certain, whatever the random state.
    data.availableRewards = {RewardType::Coins};
    mission.rewardAmount = 7;
    mission.SetRewards(data);
    EXPECT_EQ(mission.rewardType, RewardType::Coins);
    EXPECT_EQ(mission.rewardAmount, 7);  // only gems draw an amount
    data.availableRewards = {RewardType::Gems};
    // Twenty seeds check that the amount stays within the configured 1 to 5, both ends allowed.
    for (int32_t seed = 0; seed < 20; ++seed) {
        engine::Random::InitState(seed);
        mission.SetRewards(data);
        EXPECT_GE(mission.rewardAmount, 1);
        EXPECT_LE(mission.rewardAmount, 5);
    }
    data.availableRewards.clear();
    EXPECT_THROW(mission.SetRewards(data), engine::ArgumentOutOfRangeException);
}

// On the shipped rig configuration (one template per difficulty and type): an easy, a normal
// and a hard sub-mission of three different types, with goals from their templates' ranges.
TEST_F(MissionsControllerTest, SeededGenerationDrawsThreeDifferentTypes) {
    auto data = engine::Resources::Load<MissionSO>("Data/Missions/RigMissions");
    ASSERT_TRUE(data);
    std::set<MissionsTypes> easyTypes;
    for (int32_t seed = 0; seed < 12; ++seed) {
        // A fixed seed makes each draw repeatable, so a failure can be reproduced from the seed in
        // its message.
        engine::Random::InitState(seed);
        Mission mission;
        mission.SetMissions(*data);
        ASSERT_EQ(mission.subMissions.size(), 3u);
        std::set<MissionsTypes> types;
        const MissionsDifficulty order[] = {MissionsDifficulty::Easy, MissionsDifficulty::Medium,
                                            MissionsDifficulty::Hard};
        for (size_t i = 0; i < 3; ++i) {
            const SubMission& s = mission.subMissions[i];
            EXPECT_EQ(s.difficulty, order[i]);
            types.insert(s.missionType);
            for (const SubMission& tpl : data->availableSubmissions) {
                // Only the template with the same difficulty and type gives the range that applies
                // to this goal.
                if (tpl.difficulty != s.difficulty || tpl.missionType != s.missionType) continue;
                EXPECT_GE(s.goalAmount, static_cast<int32_t>(tpl.goalRandomAmount.x));
                EXPECT_LE(s.goalAmount, static_cast<int32_t>(tpl.goalRandomAmount.y));
            }
            EXPECT_EQ(s.currentAmount, 0);
            // A new sub-mission starts at -1, below the first valid index, so no threshold counts
            // as reached yet.
            EXPECT_EQ(s.currentTresholdIndex, -1);
        }
        EXPECT_EQ(types.size(), 3u) << "seed " << seed;
        easyTypes.insert(mission.subMissions[0].missionType);
    }
    EXPECT_GT(easyTypes.size(), 1u);  // the draw does vary

    // A hard list left empty by the removals is a fault of the configuration.
    MissionSO narrow;
    // The easy draw can only take HarvestCrop and the medium one only PlantSeed. The sole hard
    // template is HarvestCrop again, so removing the used types leaves nothing to draw and the
    // call throws.
    for (auto difficulty : {MissionsDifficulty::Easy, MissionsDifficulty::Medium, MissionsDifficulty::Hard}) {
        SubMission tpl;
        tpl.difficulty = difficulty;
        tpl.missionType =
            difficulty == MissionsDifficulty::Medium ? MissionsTypes::PlantSeed : MissionsTypes::HarvestCrop;
        narrow.availableSubmissions.push_back(tpl);
    }
    Mission mission;
    EXPECT_THROW(mission.SetMissions(narrow), engine::ArgumentOutOfRangeException);
}

}  // namespace
