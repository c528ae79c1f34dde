/*
 * Runs tweens through their manager, frame by frame. The first Create builds the manager object,
 * later frames advance the registered tweens, and a following frame removes the finished ones.
 * Stopping, pausing and resuming select tweens by plain id or by owner, while replacement goes by
 * the unique id, which includes the owner. Callbacks count updates and finishes by name, so the
 * tests can tell a silent stop from a completed run.
 */
#include "core/util/TweenManager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/util/Easings.h"
#include "engine/base/AnimationCurve.h"
#include "engine/base/Exceptions.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/SceneManager.h"
#include "engine/runtime/Time.h"
#include "engine/testing/EngineTest.h"

using QTR_Framework::Easings;
using QTR_Framework::Tween;
using QTR_Framework::TweenManager;

namespace {

class TweenManagerTest : public engine::testing::EngineTest {
protected:
    // A linear tween from 0 to 1 over `duration` whose updates and finish are counted.
    std::shared_ptr<Tween> Counted(Tween::Config config, const std::string& name) {
        // The name is copied into both callbacks because they run long after the parameter is
        // gone. They also hold the fixture, whose maps they write to.
        return TweenManager::Create(
            std::move(config), Easings::All::Linear, [this, name](Tween&) { ++updates[name]; },
            [this, name](Tween&) { ++finishes[name]; });
    }

    // Reading a missing name inserts a zero, so a tween that was never called back compares equal
    // to 0.
    std::map<std::string, int> updates;
    std::map<std::string, int> finishes;
};

TEST_F(TweenManagerTest, FirstCreateMakesTheManagerAndFramesStepTheTweens) {
    // Nothing exists until a tween is needed.
    EXPECT_EQ(TweenManager::root(), nullptr);
    auto tween = Counted(Tween::Config("a", 0.0f, 1.0f, 1.0f), "a");
    ASSERT_NE(TweenManager::root(), nullptr);
    EXPECT_EQ(TweenManager::root()->name(), "TweenManager");
    EXPECT_NE(TweenManager::root()->GetComponent<TweenManager>(), nullptr);

    // A second manager object must not make the tweens run twice as fast.
    engine::GameObject::Create("Extra")->AddComponent<TweenManager>();
    Counted(Tween::Config("b", 0.0f, 1.0f, 1.0f), "b");
    EXPECT_EQ(engine::FindObjectsOfType<TweenManager>().size(), 2u);

    RunFor(0.5f);
    // If both managers stepped the tweens, the value would already be about 1.0 after half a
    // second. The tolerance allows for rounding the time to whole frames.
    EXPECT_NEAR(tween->Value(), 0.5f, 2 * kFrameTime);
    // Together 1.1 seconds, a little more than the duration, so the last frame is certainly past
    // the end.
    RunFor(0.6f);
    EXPECT_EQ(tween->CurrentState(), Tween::State::Stopped);
    EXPECT_EQ(finishes["a"], 1);
    EXPECT_EQ(finishes["b"], 1);

    // Finished tweens are gone after the next frame's clean-up.
    RunFrames(1);
    EXPECT_EQ(TweenManager::Count(), 0);

    // The manager outlives a scene load.
    engine::GameObject* manager = TweenManager::root();
    engine::SceneManager::Register("Next", 1, [] {});
    engine::SceneManager::LoadScene("Next");
    RunFrames(2);
    EXPECT_EQ(TweenManager::root(), manager);
}

TEST_F(TweenManagerTest, NewTweenUnderALiveUniqueIdStopsTheOldOneSilently) {
    engine::GameObject* owner = engine::GameObject::Create("Owner");
    engine::GameObject* other = engine::GameObject::Create("Other");
    RunFrames(1);
    auto first = Counted(Tween::Config(owner, "move", 0.0f, 1.0f, 1.0f), "first");
    auto elsewhere = Counted(Tween::Config(other, "move", 0.0f, 1.0f, 1.0f), "elsewhere");
    RunFor(0.2f);
    // Taken just before the replacement, so any later update of the old tween would raise the
    // count.
    const int firstUpdates = updates["first"];

    auto second = Counted(Tween::Config(owner, "move", 0.0f, 1.0f, 1.0f), "second");
    // The old tween stops inside Create, not on the next frame.
    EXPECT_EQ(first->CurrentState(), Tween::State::Stopped);
    EXPECT_EQ(TweenManager::Find(second->CurrentConfig().UniqueId()), second);
    // Counts the replacement and the one on the other object. The replaced tween is no longer
    // included.
    EXPECT_EQ(TweenManager::Count(), 2);

    // The replacement starts from zero and needs its full second, while the other tween already
    // has 0.2 seconds behind it.
    RunFor(1.2f);
    EXPECT_EQ(updates["first"], firstUpdates);
    EXPECT_EQ(finishes["first"], 0);
    EXPECT_EQ(finishes["second"], 1);
    EXPECT_EQ(finishes["elsewhere"], 1);  // the same id on another object is another tween
}

TEST_F(TweenManagerTest, StopByIdAndByOwnerAppliesTheAction) {
    engine::GameObject* owner = engine::GameObject::Create("Owner");
    auto byId1 = Counted(Tween::Config("shake", 0.0f, 10.0f, 1.0f), "byId1");
    auto byId2 = Counted(Tween::Config(owner, "shake", 0.0f, 10.0f, 1.0f), "byId2");
    auto owned = Counted(Tween::Config(owner, "fade", 0.0f, 10.0f, 1.0f), "owned");
    auto untouched = Counted(Tween::Config("other", 0.0f, 10.0f, 1.0f), "untouched");
    RunFor(0.25f);

    // A plain id matches with or without an owner, so both "shake" tweens jump to 10 and finish
    // within this call, with no frame in between.
    TweenManager::StopTween("shake", Tween::StopAction::CompleteInterpolationAndCallFinish);
    EXPECT_FLOAT_EQ(byId1->Value(), 10.0f);
    EXPECT_FLOAT_EQ(byId2->Value(), 10.0f);
    EXPECT_EQ(finishes["byId1"], 1);
    EXPECT_EQ(finishes["byId2"], 1);
    // Same owner but another id, so the stop by id passes it by.
    EXPECT_EQ(owned->CurrentState(), Tween::State::Running);

    const int ownedUpdates = updates["owned"];
    // Stopping by owner reaches every running tween of that object whatever its id. CallFinish
    // leaves the value where it is and sends no update.
    TweenManager::StopTween(owner, Tween::StopAction::CallFinish);
    EXPECT_EQ(owned->CurrentState(), Tween::State::Stopped);
    EXPECT_EQ(updates["owned"], ownedUpdates);
    EXPECT_EQ(finishes["owned"], 1);
    EXPECT_EQ(finishes["byId2"], 1);  // already stopped: not finished twice

    TweenManager::StopTween("other", Tween::StopAction::DoNothing);
    // Long enough for the tween to have finished had it still been running, and it gives the
    // clean-up its frames.
    RunFor(1.0f);
    EXPECT_EQ(finishes["untouched"], 0);
    EXPECT_EQ(TweenManager::Count(), 0);
}

TEST_F(TweenManagerTest, PauseAndResumeByIdAndByOwner) {
    engine::GameObject* owner = engine::GameObject::Create("Owner");
    auto byId = Counted(Tween::Config("pulse", 0.0f, 1.0f, 1.0f), "byId");
    auto owned = Counted(Tween::Config(owner, "glow", 0.0f, 1.0f, 1.0f), "owned");
    auto free = Counted(Tween::Config("free", 0.0f, 1.0f, 1.0f), "free");
    RunFor(0.2f);

    TweenManager::PauseTween("pulse");
    TweenManager::PauseTween(owner);
    // Times are read after the pause and must stay exactly the same through the next half second.
    const float byIdTime = byId->Time();
    const float ownedTime = owned->Time();
    RunFor(0.5f);
    EXPECT_EQ(byId->CurrentState(), Tween::State::Paused);
    EXPECT_FLOAT_EQ(byId->Time(), byIdTime);
    EXPECT_FLOAT_EQ(owned->Time(), ownedTime);
    // The unpaused tween has run about 0.2 + 0.5 = 0.7 seconds, and the bound leaves room for
    // frame rounding.
    EXPECT_GT(free->Time(), 0.6f);

    TweenManager::ResumeTween("pulse");
    TweenManager::ResumeTween(owner);
    RunFor(0.3f);
    // Continues from the paused time: the half second spent paused is not caught up.
    EXPECT_NEAR(byId->Time(), byIdTime + 0.3f, 2 * kFrameTime);
    EXPECT_NEAR(owned->Time(), ownedTime + 0.3f, 2 * kFrameTime);
}

TEST_F(TweenManagerTest, UnscaledTweensRunWhileTimeScaleIsZero) {
    engine::Time::SetTimeScale(0.0f);
    auto scaled = Counted(Tween::Config("scaled", 0.0f, 1.0f, 0.5f), "scaled");
    // The last argument chooses unscaled time, which advances even while the game is frozen.
    auto unscaled = Counted(Tween::Config("unscaled", 0.0f, 1.0f, 0.5f, true), "unscaled");
    RunFor(1.0f);
    EXPECT_EQ(finishes["unscaled"], 1);
    EXPECT_FLOAT_EQ(unscaled->Value(), 1.0f);
    EXPECT_FLOAT_EQ(scaled->Time(), 0.0f);
    EXPECT_EQ(finishes["scaled"], 0);

    engine::Time::SetTimeScale(2.0f);
    // At double speed 0.3 seconds count as 0.6, which is past the duration of 0.5. The tween
    // waited at zero and was not dropped.
    RunFor(0.3f);
    EXPECT_EQ(finishes["scaled"], 1);
}

TEST_F(TweenManagerTest, DelayFiresOnceAfterItsTime) {
    engine::GameObject* owner = engine::GameObject::Create("Owner");
    int fired = 0;
    float firedAt = -1.0f;
    TweenManager::Delay(owner, "wait", 2.0f, false, [&](Tween&) {
        ++fired;
        firedAt = engine::Time::time();
    });
    RunFor(1.9f);
    EXPECT_EQ(fired, 0);
    // Goes well beyond the two seconds, so a delay that repeated or fired on later frames would be
    // noticed.
    RunFor(1.0f);
    EXPECT_EQ(fired, 1);
    // Frame stepping can only fire on a frame, so the moment may be a few frames off.
    EXPECT_NEAR(firedAt, 2.0f, 3 * kFrameTime);
}

TEST_F(TweenManagerTest, EaseFromTheTableOrFromACurve) {
    // 1024 is not in the easing table. The lookup fails before anything is registered, so the
    // count stays at zero.
    EXPECT_THROW(TweenManager::Create(Tween::Config("bad", 0.0f, 1.0f, 1.0f), static_cast<Easings::All>(1024),
                                      nullptr, nullptr),
                 engine::KeyNotFoundException);
    EXPECT_EQ(TweenManager::Count(), 0);

    auto quad = TweenManager::Create(Tween::Config("quad", 0.0f, 8.0f, 1.0f), Easings::All::EaseInQuad,
                                     nullptr, nullptr);
    // The curve falls from 1 to 0, which shows that its output, not the elapsed time, drives the
    // value.
    const engine::AnimationCurve curve = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    auto curved = TweenManager::Create(Tween::Config("curve", 0.0f, 8.0f, 1.0f), curve, nullptr, nullptr);
    // Advanced by hand, without frames, so the times are exact: 0.5² × 8 = 2, and (1 − 0.25) × 8 =
    // 6. The null callbacks are accepted.
    quad->Advance(0.5f);
    curved->Advance(0.25f);
    EXPECT_FLOAT_EQ(quad->Value(), 2.0f);
    EXPECT_FLOAT_EQ(curved->Value(), 6.0f);
}

TEST_F(TweenManagerTest, AFailingCallbackIsLoggedAndTheOthersStillStep) {
    // Created before the healthy tween, and it throws on its update. The exception must not end
    // the frame's loop.
    TweenManager::Create(
        Tween::Config("broken", 0.0f, 1.0f, 1.0f), Easings::All::Linear,
        [](Tween&) { throw std::runtime_error("tween callback broke"); }, nullptr);
    auto healthy = Counted(Tween::Config("healthy", 0.0f, 1.0f, 1.0f), "healthy");
    RunFrames(3);
    ExpectLog("tween callback broke");
    // One update per frame for three frames, so no step was lost to the failing neighbour.
    EXPECT_EQ(updates["healthy"], 3);
}

}  // namespace
