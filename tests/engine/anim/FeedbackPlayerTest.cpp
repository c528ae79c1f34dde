/*
 * Runs a FeedbackPlayer through simulated frames of 0.125 s and checks which step hooks fire, in
 * what order and at what clock reading. Probe steps and the player's Started and Completed
 * handlers append to one shared log, so a single ElementsAre fixes the order of hooks and events
 * together. Tests add their steps, call PlayFeedbacks and then advance frames with Step or RunFor.
 * Undelayed steps play inside PlayFeedbacks itself, while completion waits for a frame's feedback
 * stage. Scale, sound and set-active steps are checked through the state of their targets.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/FeedbackPlayer.h"
#include "engine/anim/FeedbackSteps.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/testing/EngineTest.h"

using engine::GameObject;
using engine::Vector3;
using engine::anim::Feedback;
using engine::anim::FeedbackPlayer;
using engine::anim::ScaleFeedback;
using engine::anim::SetActiveFeedback;
using engine::anim::SoundFeedback;
using engine::anim::WaitFeedback;
using ::testing::ElementsAre;

namespace {

// A game-made step kind: writes its hooks down with the player's clock.
class Probe : public Feedback {
public:
    // Borrows the log, so the vector must outlive the probe; the tests pass the fixture's log_.
    Probe(std::vector<std::string>* log, std::string name, float delaySeconds, float seconds) : log_(log) {
        label = std::move(name);
        delay = delaySeconds;
        duration = seconds;
    }
    // Logged once per probe in these tests: the first PlayFeedbacks initialises the steps if
    // nothing did so earlier, and a replay does not repeat it.
    void Initialization(GameObject* o) override {
        Feedback::Initialization(o);
        log_->push_back("init " + label);
    }
    void Play(Vector3 p, float intensity) override {
        // The clock is logged in whole hundredths, rounded half up: 0.125 s gives 12.5 + 0.5 and
        // reads @13. Position and intensity are truncated, so tests pass whole numbers. The entry
        // is written before the throw below, so a failing step still shows that it was played.
        log_->push_back("play " + label + " @" +
                        std::to_string(static_cast<int>(player()->elapsed() * 100 + 0.5f)) + " x" +
                        std::to_string(static_cast<int>(p.x)) + " i" +
                        std::to_string(static_cast<int>(intensity)));
        if (throwOnPlay) throw std::runtime_error("probe failed");
    }
    void Progress(float t) override {
        // Intermediate progress is left out so that the log does not depend on how many frames a
        // step spans. A step of zero duration also gets its final progress, hence an "end" for
        // those too.
        if (t >= 1.0f) log_->push_back("end " + label);
    }
    void Stop(Vector3, float) override { log_->push_back("stop " + label); }
    void Reset() override { log_->push_back("reset " + label); }
    bool throwOnPlay = false;

private:
    std::vector<std::string>* log_;
};

class FeedbackPlayerTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Engine::SetFrameTime(0.125f);  // exact in binary: the clock reads clean
        go_ = GameObject::Create("Plow_Feedback");
        player_ = go_->AddComponent<FeedbackPlayer>();
        // Handlers run in the order they subscribed, so this entry comes before the effects of a
        // Completed handler that a test adds later.
        player_->Completed += [this] {
            log_.push_back("completed @" + std::to_string(static_cast<int>(player_->elapsed() * 100 + 0.5f)));
        };
        player_->Started += [this] { log_.push_back("started"); };
    }
    Probe* Add(std::string name, float delay, float duration) {
        return player_->AddFeedback<Probe>(&log_, std::move(name), delay, duration);
    }

    GameObject* go_ = nullptr;
    FeedbackPlayer* player_ = nullptr;
    std::vector<std::string> log_;
};

TEST_F(FeedbackPlayerTest, StepsPlayAfterTheirDelaysAndTheRunCompletesAfterTheLongest) {
    Add("puff", 0.0f, 0.25f);
    Add("sound", 0.25f, 0.5f);  // ends at 0.75: the longest
    // Would stretch the total to 2 s if inactive steps counted. It is still initialised, but never
    // plays.
    Add("hidden", 0.0f, 2.0f)->active = false;
    player_->Initialization();
    EXPECT_FLOAT_EQ(player_->TotalDuration(), 0.75f);

    player_->PlayFeedbacks({4, 0, 0}, 2.0f);
    EXPECT_TRUE(player_->IsPlaying());
    // Five frames bring the clock to 0.625 s, one short of the end; the sixth reaches 0.75 s.
    RunFor(0.625f);
    EXPECT_TRUE(player_->IsPlaying());
    Step(0.125f);
    EXPECT_FALSE(player_->IsPlaying());
    // The end of puff and the start of sound fall in the same frame, at 0.25 s, and the step added
    // first goes first.
    EXPECT_THAT(log_, ElementsAre("init puff", "init sound", "init hidden", "started", "play puff @0 x4 i2",
                                  "end puff", "play sound @25 x4 i2", "end sound", "completed @75"));
}

TEST_F(FeedbackPlayerTest, StopMidPlayEndsTheRunWithoutCompletingAndFreezesTheSteps) {
    auto* scale = player_->AddFeedback<ScaleFeedback>();
    scale->target = go_->transform();
    scale->to = {2, 2, 2};
    scale->duration = 1.0f;
    Add("probe", 0.0f, 1.0f);
    Add("late", 0.75f, 0.125f);
    player_->PlayFeedbacks();
    RunFor(0.5f);
    player_->StopFeedbacks();
    // Read after the stop, halfway through a 1 s scale from 1 to 2, so the later comparison shows
    // that no further frame moved it.
    const float x = go_->transform()->localScale().x;
    EXPECT_FLOAT_EQ(x, 1.5f);
    RunFor(1.0f);
    EXPECT_FALSE(player_->IsPlaying());
    EXPECT_FLOAT_EQ(go_->transform()->localScale().x, x);
    // Stop reaches "late" as well, although its 0.75 s delay had not run out and it never played.
    // No "completed" entry follows a stop.
    EXPECT_THAT(log_, ElementsAre("init probe", "init late", "started", "play probe @0 x0 i1", "stop probe",
                                  "stop late"));

    // Reset puts the scale back where initialisation found it.
    player_->ResetFeedbacks();
    EXPECT_FLOAT_EQ(go_->transform()->localScale().x, 1.0f);
}

TEST_F(FeedbackPlayerTest, PlayingAgainStartsOverAndAThrowingStepDoesNotStopTheRun) {
    Probe* bad = Add("bad", 0.0f, 0.0f);
    bad->throwOnPlay = true;
    Add("good", 0.25f, 0.0f);
    player_->PlayFeedbacks();
    Step(0.125f);
    // Restarts the clock at zero while "good" is still waiting. Had the first run's 0.125 s
    // carried over, "good" would play one frame earlier. The abandoned run logs neither a stop nor
    // a completion.
    player_->PlayFeedbacks();
    RunFor(0.375f);
    EXPECT_THAT(log_, ElementsAre("init bad", "init good", "started", "play bad @0 x0 i1", "end bad",
                                  "started", "play bad @0 x0 i1", "end bad", "play good @25 x0 i1",
                                  "end good", "completed @25"));
    ExpectLog("probe failed", engine::LogType::Exception);
}

TEST_F(FeedbackPlayerTest, RunOfInstantStepsCompletesAtTheNextFeedbackStageNotInsidePlay) {
    // An effect with nothing but instant steps must not return itself to its pool inside the
    // PlayFeedbacks call.
    auto* target = GameObject::Create("Puff");
    target->SetActive(false);
    auto* show = player_->AddFeedback<SetActiveFeedback>();
    show->target = target;
    show->onStop = SetActiveFeedback::Change::Inactive;
    player_->PlayFeedbacks();
    EXPECT_TRUE(target->activeSelf());
    EXPECT_TRUE(player_->IsPlaying());
    // The run has zero length, but its completion is noticed only in this frame, when the clock
    // already reads 0.125 s; hence @13.
    Step(0.125f);
    EXPECT_FALSE(player_->IsPlaying());
    EXPECT_THAT(log_, ElementsAre("started", "completed @13"));
    // The run is over by now, yet StopFeedbacks still reaches the step and applies its onStop
    // change.
    player_->StopFeedbacks();
    EXPECT_FALSE(target->activeSelf());
}

TEST_F(FeedbackPlayerTest, SoundStepPlaysAOneShotForItsClipsLength) {
    auto* source = go_->AddComponent<engine::audio::AudioSource>();
    auto* sound = player_->AddFeedback<SoundFeedback>();
    sound->source = source;
    sound->clip = engine::audio::AudioClip::CreateSilent("FX_Plop", 0.375f, 1, 8000);
    sound->volume = 0.5f;
    // Shorter than the clip, so the total of 0.375 s can only come from the sound step, which was
    // given no duration of its own.
    player_->AddFeedback<WaitFeedback>(0.25f);
    EXPECT_FLOAT_EQ(player_->TotalDuration(), 0.375f);
    player_->PlayFeedbacks(Vector3::zero, 0.5f);
    ASSERT_EQ(source->oneShots().size(), 1u);
    // The step's volume times the play intensity: 0.5 * 0.5.
    EXPECT_FLOAT_EQ(source->oneShots()[0].volumeScale, 0.25f);
    RunFor(0.25f);
    EXPECT_TRUE(player_->IsPlaying());
    EXPECT_EQ(source->oneShots().size(), 1u);
    Step(0.125f);
    EXPECT_FALSE(player_->IsPlaying());
    EXPECT_TRUE(source->oneShots().empty());
}

TEST_F(FeedbackPlayerTest, StepsOnADestroyedTargetAndADisabledPlayerDoNothing) {
    auto* other = GameObject::Create("Other");
    auto* scale = player_->AddFeedback<ScaleFeedback>();
    scale->target = other->transform();
    scale->duration = 0.25f;
    engine::Object::Destroy(other);
    // Lets a frame pass after Destroy, so the step meets a target that is already gone.
    Step(0.125f);
    player_->PlayFeedbacks();
    RunFor(0.3f);
    // A step without its target still takes up its 0.25 s, so the run completes at the usual time.
    EXPECT_THAT(log_, ElementsAre("started", "completed @25"));
    ExpectNoErrors();

    // Unlike a run interrupted by disabling, a play requested while disabled never begins.
    player_->SetEnabled(false);
    player_->PlayFeedbacks();
    EXPECT_FALSE(player_->IsPlaying());
}

// The frame steps only the players that are playing, but in the order they were enabled, as if
// every enabled player were walked: one started by an earlier player's completion in the same
// walk still moves in it, and a player disabled mid-run waits and goes on once enabled again.
TEST_F(FeedbackPlayerTest, PlayersStepInTheOrderTheyWereEnabledAndADisabledRunWaits) {
    // Created after the fixture's player, so it is enabled second and walked second.
    auto* nextGo = GameObject::Create("Seed_Feedback");
    auto* next = nextGo->AddComponent<FeedbackPlayer>();
    next->AddFeedback<Probe>(&log_, "seed", 0.0f, 0.0f);
    next->Completed += [this] { log_.push_back("seed completed"); };
    Add("plow", 0.0f, 0.125f);
    player_->Completed += [next] { next->PlayFeedbacks(); };

    player_->PlayFeedbacks();
    Step(0.125f);  // the plow ends and starts the seed, whose instant run ends in the same walk
    // The seed is initialised by the frame before the walk reaches the plow, not by the
    // PlayFeedbacks call that starts it, so "init seed" precedes "end plow". It has no Started
    // handler, hence only one "started".
    EXPECT_THAT(log_, ElementsAre("init plow", "started", "play plow @0 x0 i1", "init seed", "end plow",
                                  "completed @13", "play seed @0 x0 i1", "end seed", "seed completed"));

    log_.clear();
    player_->PlayFeedbacks();
    go_->SetActive(false);
    // Eight frames pass without moving the disabled run. Its clock stands still too: after
    // enabling, one step completes it at @13.
    RunFor(1.0f);
    EXPECT_TRUE(player_->IsPlaying());
    EXPECT_THAT(log_, ElementsAre("started", "play plow @0 x0 i1"));
    // Enabled again, the plow now comes after the seed: the seed it starts moves next frame.
    go_->SetActive(true);
    Step(0.125f);
    EXPECT_FALSE(player_->IsPlaying());
    EXPECT_THAT(log_, ElementsAre("started", "play plow @0 x0 i1", "end plow", "completed @13",
                                  "play seed @0 x0 i1", "end seed"));
    Step(0.125f);
    EXPECT_EQ(log_.back(), "seed completed");
}

}  // namespace
