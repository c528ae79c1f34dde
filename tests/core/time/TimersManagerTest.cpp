#include "core/time/TimersManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/base/Event.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Time.h"
#include "engine/testing/EngineTest.h"

namespace {

using SunnyAcre::TimerManager::Timer;
using SunnyAcre::TimerManager::TimersManager;
using Action = TimersManager::Action;

// An owner that polls, as a crop does: its callback is a bound member, so the same callback can
// be named again to clear or query it.
class Poller : public engine::MonoBehaviour {
public:
    std::vector<int> callFrames;
    void Poll() { callFrames.push_back(engine::Time::frameCount()); }
    Action Callback() { return Action::Bind<&Poller::Poll>(this); }
};

class TimersManagerTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::GameObject::Create("Timers")->AddComponent<TimersManager>();
        poller = engine::GameObject::Create("Crop")->AddComponent<Poller>();
    }
    Poller* poller = nullptr;
};

TEST_F(TimersManagerTest, LoopableTimerAtSixtyFramesASecond) {
    TimersManager::SetLoopableTimer(poller, 0.5f, poller->Callback());
    RunFrames(29);
    EXPECT_TRUE(poller->callFrames.empty());
    RunFrames(290 - 29);  // 4.83 s
    ASSERT_EQ(poller->callFrames.size(), 9u);
    EXPECT_GE(poller->callFrames[0], 30);
    EXPECT_LE(poller->callFrames[0], 31);
    for (size_t i = 1; i < poller->callFrames.size(); ++i) {
        const int gap = poller->callFrames[i] - poller->callFrames[i - 1];
        EXPECT_GE(gap, 29);
        EXPECT_LE(gap, 31);
    }
    EXPECT_EQ(TimersManager::Duration(poller->Callback()), Timer::kEndless);
    EXPECT_EQ(TimersManager::RemainingTime(poller->Callback()), Timer::kEndless);
}

// A call is due once more than one interval has gathered: at exactly one interval nothing is
// called yet, one tick later the call comes.
TEST_F(TimersManagerTest, ExactlyOneIntervalGatheredIsNotYetACall) {
    TimersManager::SetLoopableTimer(poller, 0.5f, poller->Callback());
    Step(0.25f);
    Step(0.25f);  // 0.5 s exactly (both binary fractions)
    EXPECT_TRUE(poller->callFrames.empty());
    Step(0.015625f);
    EXPECT_EQ(poller->callFrames.size(), 1u);
}

// One long frame makes one call; the time it carried makes one call per frame after it until
// the timer has caught up, and a counted timer makes every one of its calls.
TEST_F(TimersManagerTest, OneLongFrameCatchesUpOneCallPerFrame) {
    auto* counted = engine::GameObject::Create("Stand")->AddComponent<Poller>();
    TimersManager::SetLoopableTimer(poller, 0.5f, poller->Callback());
    TimersManager::SetTimer(counted, 1.0f, 3, counted->Callback());

    Step(5.0f);
    EXPECT_EQ(poller->callFrames.size(), 1u);
    EXPECT_EQ(counted->callFrames.size(), 1u);
    EXPECT_TRUE(TimersManager::IsTimerActive(counted->Callback()));
    RunFrames(9);
    EXPECT_EQ(poller->callFrames, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(counted->callFrames, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(TimersManager::IsTimerActive(counted->Callback()));
    RunFrames(5);
    EXPECT_EQ(poller->callFrames.size(), 10u);
}

// Time is counted on the table's clock, not summed frame by frame in a float: past 2^18 s a
// float sum would add 1/32 s for each 1/60 s frame.
TEST_F(TimersManagerTest, ALongRunKeepsItsFrameTimes) {
    Action cb = poller->Callback();
    TimersManager::SetTimer(poller, 1e6f, 1, cb);
    Step(262144.0f);
    RunFrames(60);
    EXPECT_NEAR(TimersManager::ElapsedTime(cb), 262144.0f + 60 * kFrameTime, 0.05f);
}

TEST_F(TimersManagerTest, CountedTimerEndsInTheFrameOfItsLastCall) {
    Action cb = poller->Callback();
    TimersManager::SetTimer(poller, 1.0f, 3, cb);
    EXPECT_EQ(TimersManager::LoopsCount(cb), 3u);
    EXPECT_EQ(TimersManager::Duration(cb), 3.0f);
    RunFor(2.5f);
    EXPECT_EQ(poller->callFrames.size(), 2u);
    EXPECT_EQ(TimersManager::CurrentLoopsCount(cb), 2u);
    EXPECT_EQ(TimersManager::RemainingLoopsCount(cb), 1u);
    EXPECT_NEAR(TimersManager::ElapsedTime(cb), 2.5f, 1e-3f);
    EXPECT_NEAR(TimersManager::RemainingTime(cb), 0.5f, 1e-3f);

    ASSERT_TRUE(RunUntil([&] { return poller->callFrames.size() == 3; }));
    EXPECT_NEAR(poller->callFrames[2] * kFrameTime, 3.0f, 2 * kFrameTime);
    EXPECT_FALSE(TimersManager::IsTimerActive(cb));
    EXPECT_EQ(TimersManager::RemainingTime(cb), -1);
    EXPECT_EQ(TimersManager::Interval(cb), 0);
    EXPECT_EQ(TimersManager::TimerCount(), 0);
}

TEST_F(TimersManagerTest, RegistrationRules) {
    Action cb = poller->Callback();
    TimersManager::SetTimer(poller, 0, cb);
    TimersManager::SetTimer(nullptr, 1, cb);
    TimersManager::SetTimer(poller, 1, Action{});
    TimersManager::SetTimer(poller, std::make_shared<Timer>(-1.0f, 1, cb));
    EXPECT_EQ(TimersManager::TimerCount(), 0);
    EXPECT_FALSE(TimersManager::IsTimerActive(cb));

    // The newest registration of a callback replaces the older one and its elapsed time.
    TimersManager::SetLoopableTimer(poller, 2, cb);
    RunFor(1);
    TimersManager::SetLoopableTimer(poller, 2, Action::Bind<&Poller::Poll>(poller));
    EXPECT_EQ(TimersManager::TimerCount(), 1);
    EXPECT_EQ(TimersManager::ElapsedTime(cb), 0);
    // A lambda is its own identity: another lambda does not clear it.
    int lambdaCalls = 0;
    Action lambda = [&] { ++lambdaCalls; };
    TimersManager::SetTimer(poller, 0.25f, lambda);
    TimersManager::ClearTimer(Action([&] { ++lambdaCalls; }));
    EXPECT_EQ(TimersManager::TimerCount(), 2);
    TimersManager::ClearTimer(lambda);
    TimersManager::ClearTimer(lambda);  // nothing left to clear
    EXPECT_EQ(TimersManager::TimerCount(), 1);
    RunFor(1);
    EXPECT_EQ(lambdaCalls, 0);
}

TEST_F(TimersManagerTest, DestroyedOwnerStopsItsCalls) {
    Action cb = poller->Callback();
    int otherCalls = 0;
    auto* other = engine::GameObject::Create("Store");
    TimersManager::SetLoopableTimer(other, 0.1f, [&] { ++otherCalls; });
    TimersManager::SetLoopableTimer(poller, 0.1f, cb);
    RunFor(0.5f);
    const size_t before = poller->callFrames.size();
    ASSERT_GT(before, 0u);

    engine::Object::Destroy(poller->gameObject());
    EXPECT_TRUE(TimersManager::IsTimerActive(cb));  // gone only at the end of the frame
    Step();
    Step();
    EXPECT_FALSE(TimersManager::IsTimerActive(cb));
    EXPECT_EQ(TimersManager::TimerCount(), 1);
    const int otherBefore = otherCalls;
    RunFor(0.5f);
    EXPECT_GT(otherCalls, otherBefore);
}

TEST_F(TimersManagerTest, PausingARecordOrTheApplicationFreezesTime) {
    Action cb = poller->Callback();
    TimersManager::SetLoopableTimer(poller, 1, cb);
    RunFor(0.5f);
    TimersManager::SetPaused(cb, true);
    EXPECT_TRUE(TimersManager::IsTimerPaused(cb));
    RunFor(3);
    EXPECT_NEAR(TimersManager::ElapsedTime(cb), 0.5f, 1e-3f);
    EXPECT_TRUE(poller->callFrames.empty());
    TimersManager::SetPaused(cb, false);
    RunFor(0.55f);
    EXPECT_EQ(poller->callFrames.size(), 1u);

    engine::Application::SimulatePause(true);
    const float elapsed = TimersManager::ElapsedTime(cb);
    RunFor(3);
    EXPECT_EQ(TimersManager::ElapsedTime(cb), elapsed);
    engine::Application::SimulatePause(false);
    Step();
    EXPECT_GT(TimersManager::ElapsedTime(cb), elapsed);
}

// Callbacks that change the table while it is stepped: a registration made in a callback waits
// for the next frame, a registration cleared before its turn is not called, and a callback may
// end its own registration.
TEST_F(TimersManagerTest, CallbacksMayRegisterAndClearDuringTheStep) {
    int later = 0, victim = 0, self = 0;
    Action laterCb = [&] { ++later; };
    Action victimCb = [&] { ++victim; };
    Action selfCb;
    selfCb = [&] {
        ++self;
        TimersManager::ClearTimer(selfCb);
    };
    Action first = [&] {
        TimersManager::ClearTimer(victimCb);
        TimersManager::SetLoopableTimer(poller, 0.01f, laterCb);
    };
    TimersManager::SetTimer(poller, 0.01f, first);
    TimersManager::SetLoopableTimer(poller, 0.01f, victimCb);
    TimersManager::SetLoopableTimer(poller, 0.01f, selfCb);

    Step();
    EXPECT_EQ(victim, 0);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(self, 1);
    EXPECT_EQ(TimersManager::TimerCount(), 1);  // only the one registered in the step
    Step();
    EXPECT_EQ(later, 1);
    EXPECT_EQ(self, 1);
}

TEST_F(TimersManagerTest, AFailingCallbackStopsTheRestOfThatFrameOnly) {
    int calls = 0;
    TimersManager::SetLoopableTimer(poller, 0.01f, [] { throw std::runtime_error("crop broke"); });
    TimersManager::SetLoopableTimer(poller, 0.01f, [&] { ++calls; });
    Step();
    ExpectLog("crop broke");
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(TimersManager::TimerCount(), 2);
}

TEST_F(TimersManagerTest, SceneConfiguredRecordsAndASecondComponent) {
    auto raised = std::make_shared<engine::Event<void()>>();
    int calls = 0;
    *raised += [&] { ++calls; };
    auto fromScene = std::make_shared<Timer>();
    fromScene->m_Interval = 0.5f;
    fromScene->m_InfiniteLoops = true;
    fromScene->m_Event = raised;
    auto skipped = std::make_shared<Timer>();  // no interval
    TimersManager::AddTimers(poller, {fromScene, skipped});
    EXPECT_EQ(TimersManager::TimerCount(), 1);
    EXPECT_EQ(fromScene->LoopsCount(), Timer::INFINITE);

    // A second component removes itself and steps nothing twice.
    engine::Ref<TimersManager> second =
        engine::GameObject::Create("More Timers")->AddComponent<TimersManager>();
    Step();
    EXPECT_FALSE(second);
    RunFor(2.05f);
    EXPECT_EQ(calls, 4);
}

TEST_F(TimersManagerTest, RecordsOrderByIntervalInReverse) {
    Timer fast(0.5f, 1, nullptr), slow(2.0f, 1, nullptr);
    EXPECT_TRUE(fast > slow);
    EXPECT_TRUE(slow < fast);
    EXPECT_TRUE(fast >= fast);
    EXPECT_FALSE(slow > fast);
    EXPECT_TRUE(Timer::Less(&fast, nullptr));
    EXPECT_TRUE(Timer::Greater(nullptr, &fast));
    EXPECT_EQ(Timer(1, 0, nullptr).LoopsCount(), 1u);
    EXPECT_EQ(Timer(1, Timer::INFINITE, nullptr).LoopsCount(), Timer::INFINITE);
}

}  // namespace
