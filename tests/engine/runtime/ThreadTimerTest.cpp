/*
 * Checks ThreadTimer, whose Elapsed handlers run on a thread other than the test's. Handlers
 * therefore report through atomics, mutexes and a Recorder that the test can wait on. Expected
 * expiries get a long time limit, while the absence of further ones is checked after a short
 * sleep, so slow machines do not cause false failures. The last test replaces real time with a
 * clock advanced by hand, which makes exact counts possible.
 */
#include "engine/runtime/ThreadTimer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/base/Exceptions.h"
#include "engine/base/ResetRegistry.h"
#include "engine/testing/StaticsTest.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Timer tests run under sanitizers on a busy machine: they wait generously for what must happen
// and only briefly for what must not.
constexpr auto kPatience = 10s;

class ThreadTimerTest : public testing::StaticsTest {
protected:
    // Records every expiry and lets the test wait for a number of them.
    struct Recorder {
        // Guards fires, which the timer thread fills while the test thread reads it.
        std::mutex mutex;
        std::condition_variable cv;
        std::vector<Clock::time_point> fires;

        // Called from handlers. Tests that also store other results do so before this call, so
        // those results are visible once WaitFor returns.
        void Fire() {
            std::lock_guard lock(mutex);
            fires.push_back(Clock::now());
            cv.notify_all();
        }
        bool WaitFor(size_t count) {
            std::unique_lock lock(mutex);
            // The count is tested before sleeping and again after each wake-up, so expiries that
            // came earlier and spurious wake-ups are both handled. It is a total since the
            // Recorder was made, and the result is false if the time limit passes first.
            return cv.wait_for(lock, kPatience, [&] { return fires.size() >= count; });
        }
        size_t Count() {
            std::lock_guard lock(mutex);
            return fires.size();
        }
    };
};

TEST_F(ThreadTimerTest, OneShotFiresOnceAndIsDisabledWhenItsHandlerRuns) {
    // Declared before the timer and so destroyed after it. The timer's destructor waits for a
    // running handler, so no handler can reach a dead Recorder.
    Recorder rec;
    // Starts as true, the opposite of what is expected, so the check below also fails if the
    // handler never stores a value.
    std::atomic<bool> enabledInHandler{true};
    std::atomic<bool> onOtherThread{false};
    const auto testThread = std::this_thread::get_id();
    ThreadTimer timer(20);
    timer.SetAutoReset(false);
    timer.Elapsed += [&](ThreadTimer& sender) {
        enabledInHandler = sender.Enabled();
        onOtherThread = std::this_thread::get_id() != testThread;
        rec.Fire();
    };
    timer.Start();
    EXPECT_TRUE(timer.Enabled());

    ASSERT_TRUE(rec.WaitFor(1));
    // More than seven intervals of 20 ms, enough for a wrongly repeating timer to show itself.
    std::this_thread::sleep_for(150ms);
    EXPECT_EQ(rec.Count(), 1u);
    EXPECT_FALSE(enabledInHandler);
    EXPECT_TRUE(onOtherThread);
    EXPECT_FALSE(timer.Enabled());

    timer.Start();  // a one-shot timer can be started again
    EXPECT_TRUE(rec.WaitFor(2));
}

TEST_F(ThreadTimerTest, RepeatingTimerFiresUntilStopped) {
    Recorder rec;
    // Repeating is the default; one-shot timers have to switch auto reset off.
    ThreadTimer timer(10);
    timer.Elapsed += [&](ThreadTimer&) { rec.Fire(); };
    timer.Start();
    ASSERT_TRUE(rec.WaitFor(3));
    EXPECT_TRUE(timer.Enabled());

    // Stop does not wait for a handler already under way, so the count taken next may still grow
    // by one.
    timer.Stop();
    const size_t atStop = rec.Count();
    std::this_thread::sleep_for(100ms);
    EXPECT_LE(rec.Count(), atStop + 1);  // at most the expiry that was already running
    EXPECT_FALSE(timer.Enabled());
}

// The save store's debounce: each write restarts a one-shot timer, and the write happens once,
// a whole interval after the last restart.
TEST_F(ThreadTimerTest, RestartsWithinTheIntervalFireOnceAfterTheLastRestart) {
    constexpr auto kInterval = 300ms;
    Recorder rec;
    ThreadTimer timer(300);
    timer.SetAutoReset(false);
    timer.Elapsed += [&](ThreadTimer&) { rec.Fire(); };

    auto lastRestart = Clock::now();
    bool gapOverran = false;
    // The restarts span about 300 ms, a whole interval. A timer that ignored them would fire
    // roughly 20 ms after the last one and fail the check on the elapsed time.
    for (int i = 0; i < 15; ++i) {
        // Taken before Restart, so the measured wait can come out longer than the real one but
        // never shorter.
        const auto now = Clock::now();
        if (i > 0 && now - lastRestart >= kInterval) gapOverran = true;  // the machine stalled
        lastRestart = now;
        timer.Restart();
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_TRUE(rec.WaitFor(1));
    std::this_thread::sleep_for(2 * kInterval);

    std::lock_guard lock(rec.mutex);
    EXPECT_GE(rec.fires.back() - lastRestart, kInterval);
    // If the machine stalled for a full interval between two restarts, an extra expiry is
    // legitimate, so the exact count is checked only when that did not happen.
    if (!gapOverran) {
        EXPECT_EQ(rec.fires.size(), 1u);
    }
}

TEST_F(ThreadTimerTest, TimersFireInOrderOfDueTime) {
    std::mutex m;
    std::vector<int> order;
    Recorder rec;
    std::vector<std::unique_ptr<ThreadTimer>> timers;
    // Created and started out of order, so neither creation nor start order can produce the
    // expected 100, 200, 300.
    for (int ms : {300, 100, 200}) {
        auto t = std::make_unique<ThreadTimer>(ms);
        t->SetAutoReset(false);
        // The loop variable is captured by value because it is gone before the handler runs. The
        // inner block releases m before Fire takes the Recorder's lock, so the two are not held
        // together.
        t->Elapsed += [&, ms](ThreadTimer&) {
            {
                std::lock_guard lock(m);
                order.push_back(ms);
            }
            rec.Fire();
        };
        timers.push_back(std::move(t));
    }
    for (auto& t : timers) t->Start();
    ASSERT_TRUE(rec.WaitFor(3));
    std::lock_guard lock(m);
    EXPECT_THAT(order, ::testing::ElementsAre(100, 200, 300));
}

TEST_F(ThreadTimerTest, StopInsideElapsedEndsARepeatingTimer) {
    Recorder rec;
    ThreadTimer timer(10);
    timer.Elapsed += [&](ThreadTimer& sender) {
        // Stops before reporting, so the timer is already disabled when the test thread wakes up.
        sender.Stop();
        rec.Fire();
    };
    timer.Start();
    ASSERT_TRUE(rec.WaitFor(1));
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(rec.Count(), 1u);
    EXPECT_FALSE(timer.Enabled());
}

// A one-shot task drops its own timer from the timer's handler.
TEST_F(ThreadTimerTest, HandlerMayDestroyItsOwnTimer) {
    Recorder rec;
    std::atomic<bool> laterHandlerRan{false};
    auto timer = std::make_unique<ThreadTimer>(10);
    std::mutex ownerLock;  // the test thread reads `timer` only after the handler is done
    timer->Elapsed += [&](ThreadTimer&) {
        {
            std::lock_guard lock(ownerLock);
            // The timer is destroyed from within its own handler, so here the destructor must not
            // wait for that handler to end. The line after the block still uses a capture, which
            // requires the handler to stay alive after the timer that held it is gone.
            timer.reset();
        }
        rec.Fire();
    };
    timer->Elapsed += [&](ThreadTimer&) { laterHandlerRan = true; };
    timer->Start();

    // Only the first handler can report, so the short sleep that follows gives a wrongly called
    // second handler time to show up.
    ASSERT_TRUE(rec.WaitFor(1));
    std::this_thread::sleep_for(50ms);
    std::lock_guard lock(ownerLock);
    EXPECT_EQ(timer, nullptr);
    EXPECT_FALSE(laterHandlerRan);  // its sender is gone
}

TEST_F(ThreadTimerTest, DestructorWaitsForARunningHandler) {
    std::atomic<bool> entered{false};
    std::atomic<bool> finished{false};
    auto timer = std::make_unique<ThreadTimer>(10);
    timer->Elapsed += [&](ThreadTimer& sender) {
        // Ends the repetition at once, so the long handler below runs a single time.
        sender.Stop();
        entered = true;
        std::this_thread::sleep_for(150ms);
        finished = true;
    };
    timer->Start();
    const auto deadline = Clock::now() + kPatience;
    while (!entered && Clock::now() < deadline) std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(entered);

    // Called while the handler is still in its 150 ms sleep. A destructor that returned early
    // would leave finished false.
    timer.reset();
    EXPECT_TRUE(finished);
}

TEST_F(ThreadTimerTest, FailingHandlerIsLoggedAndTheTimerGoesOn) {
    Recorder rec;
    ThreadTimer timer(10);
    timer.Elapsed += [](ThreadTimer&) { throw std::runtime_error("disk full"); };
    timer.Elapsed += [&](ThreadTimer&) { rec.Fire(); };
    timer.Start();
    // Two reports prove two things: the handler after the failing one still runs, and the timer
    // survives to its next expiry.
    ASSERT_TRUE(rec.WaitFor(2));
    timer.Stop();

    auto lines = Debug::CapturedLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].type, LogType::Exception);
    EXPECT_THAT(lines[0].text, ::testing::HasSubstr("disk full"));
}

TEST_F(ThreadTimerTest, RemovedHandlerIsNoLongerCalled) {
    Recorder rec;
    std::atomic<int> removedCalls{0};
    ThreadTimer timer(10);
    // Kept in a variable so that adding and removing use the same handler.
    ThreadTimer::Handler removed = [&](ThreadTimer&) { ++removedCalls; };
    timer.Elapsed += removed;
    timer.Elapsed += [&](ThreadTimer&) { rec.Fire(); };
    timer.Elapsed -= removed;
    timer.Start();
    ASSERT_TRUE(rec.WaitFor(2));
    timer.Stop();
    EXPECT_EQ(removedCalls.load(), 0);
    EXPECT_TRUE(timer.Elapsed.HasHandlers());
}

TEST_F(ThreadTimerTest, IntervalMustBeFiniteAndAboveZero) {
    ThreadTimer timer(50);
    // The second check in the loop makes sure that a refused value leaves the old interval of 50
    // in place.
    for (double bad : {0.0, -5.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        EXPECT_THROW(timer.SetInterval(bad), ArgumentOutOfRangeException) << bad;
        EXPECT_EQ(timer.Interval(), 50.0);
    }
    EXPECT_THROW(ThreadTimer{-1.0}, ArgumentOutOfRangeException);
}

TEST_F(ThreadTimerTest, ResetDropsPendingExpiries) {
    Recorder rec;
    ThreadTimer timer(100);
    timer.Elapsed += [&](ThreadTimer&) { rec.Fire(); };
    timer.Start();
    engine::ResetRegistry::ResetAll();
    EXPECT_FALSE(timer.Enabled());
    // Two and a half intervals: any expiry that survived the reset would have been counted.
    std::this_thread::sleep_for(250ms);
    EXPECT_EQ(rec.Count(), 0u);

    timer.Start();  // the timer thread comes back on demand
    EXPECT_TRUE(rec.WaitFor(1));
}

TEST_F(ThreadTimerTest, TestClockFiresOnlyWhenAdvancedAndBeforeAdvanceReturns) {
    // Switched on before the timers are made and started, so all their due times are on the test
    // clock.
    ThreadTimer::UseTestClock(true);
    Recorder rec;
    ThreadTimer oneShot(3000);
    oneShot.SetAutoReset(false);
    oneShot.Elapsed += [&](ThreadTimer&) { rec.Fire(); };
    ThreadTimer repeating(1000);
    std::atomic<int> beats{0};
    repeating.Elapsed += [&](ThreadTimer&) { ++beats; };
    oneShot.Start();
    repeating.Start();

    const auto advance = [](int steps) {
        for (int i = 0; i < steps; ++i) ThreadTimer::AdvanceTestClock(10);  // frame-sized steps
    };
    std::this_thread::sleep_for(50ms);  // real time does not count
    EXPECT_EQ(beats.load(), 0);
    // 299 steps of 10 ms reach 2990: the 3000 ms timer is just short of due, and the repeating one
    // has fired at 1000 and 2000. Handlers finish before the advance returns, so the counts can be
    // read without waiting.
    advance(299);
    EXPECT_EQ(rec.Count(), 0u);
    EXPECT_EQ(beats.load(), 2);
    // The new due time is 2990 + 3000 = 5990. The next 299 steps end at 5980, and one more reaches
    // it; by then the beats at 3000, 4000 and 5000 bring the count to 5.
    oneShot.Restart();  // counts from the test clock's now
    advance(299);
    EXPECT_EQ(rec.Count(), 0u);
    advance(1);
    EXPECT_EQ(rec.Count(), 1u);
    EXPECT_EQ(beats.load(), 5);

    engine::ResetRegistry::ResetAll();  // back on the real clock
    Recorder real;
    ThreadTimer after(20);
    after.Elapsed += [&](ThreadTimer&) { real.Fire(); };
    // Nothing advances the test clock from here on, so an expiry proves that the timer runs on
    // real time again.
    after.Start();
    EXPECT_TRUE(real.WaitFor(1));
}

}  // namespace
}  // namespace engine
