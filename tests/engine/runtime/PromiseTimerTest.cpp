/*
 * Feeds PromiseTimer with hand-picked frame lengths and checks at which Update each wait settles,
 * so no real time passes. A wait is a Promise<void> whose condition is asked once per Update, with
 * time counted from the start of that wait. A true condition resolves it, a throwing one rejects
 * it, and a cancelled wait just stays pending. Handlers run inside Update and may themselves
 * change the timer's set of waits.
 */
#include "engine/runtime/PromiseTimer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/base/Exceptions.h"
#include "engine/testing/StaticsTest.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatEq;

class PromiseTimerTest : public testing::StaticsTest {
protected:
    PromiseTimer timer;
};

TEST_F(PromiseTimerTest, WaitForResolvesAtTheFirstStepPastItsSeconds) {
    struct Case {
        float seconds;
        float frame;
        int resolvedAtStep;
    };
    // With frames of 0.4 the sums are 0.4, 0.8 and 1.2, so 1 s ends at step 3; with 0.5 the second
    // step lands exactly on 1.0 and that is enough. Zero or negative seconds still take one step,
    // even one of length 0. The 500-step case demands that rounding in the summed time neither
    // costs nor saves a step.
    for (const Case& c : {Case{1.0f, 0.4f, 3}, Case{1.0f, 0.5f, 2}, Case{0.0f, 0.1f, 1}, Case{-2.0f, 0.0f, 1},
                          Case{10.0f, 0.02f, 500}}) {
        PromiseTimer t;
        int resolvedAt = 0;
        int step = 0;
        t.WaitFor(c.seconds).Then([&] { resolvedAt = step; });
        // The handler reads step while Update runs, so step is raised first. The cap of 1000 turns
        // a wait that never resolves into a failed check instead of an endless loop.
        while (resolvedAt == 0 && step < 1000) {
            ++step;
            t.Update(c.frame);
        }
        EXPECT_EQ(resolvedAt, c.resolvedAtStep) << c.seconds << " s in frames of " << c.frame;
        EXPECT_EQ(t.PendingCount(), 0u);
    }
}

TEST_F(PromiseTimerTest, ConditionSeesTimeSinceItsOwnWaitBegan) {
    timer.Update(5.0f);  // earlier steps do not count for a later wait
    std::vector<TimeData> seen;
    auto wait = timer.WaitUntil([&](const TimeData& t) {
        seen.push_back(t);
        return t.elapsedUpdates == 3;
    });
    // The condition turns true on the third call, so the fourth step of 1.0 must not reach it and
    // seen stays at three entries.
    for (float dt : {0.25f, 0.5f, 0.125f, 1.0f}) timer.Update(dt);

    ASSERT_EQ(seen.size(), 3u);
    // The time passed already includes the current step: 0.25, then 0.25 + 0.5 = 0.75, then 0.75 +
    // 0.125 = 0.875.
    EXPECT_THAT((std::vector<float>{seen[0].elapsedTime, seen[1].elapsedTime, seen[2].elapsedTime}),
                ElementsAre(FloatEq(0.25f), FloatEq(0.75f), FloatEq(0.875f)));
    EXPECT_THAT((std::vector<float>{seen[0].deltaTime, seen[1].deltaTime, seen[2].deltaTime}),
                ElementsAre(0.25f, 0.5f, 0.125f));
    EXPECT_EQ(seen[0].elapsedUpdates, 1);
    EXPECT_TRUE(wait.IsResolved());
}

TEST_F(PromiseTimerTest, WaitWhileEndsWhenItsConditionTurnsFalse) {
    bool busy = true;
    auto wait = timer.WaitWhile([&](const TimeData&) { return busy; });
    timer.Update(1.0f);
    EXPECT_TRUE(wait.IsPending());
    busy = false;
    timer.Update(1.0f);
    EXPECT_TRUE(wait.IsResolved());
}

TEST_F(PromiseTimerTest, CancelledWaitNeverReports) {
    int reports = 0;
    auto wait = timer.WaitFor(1.0f);
    // Both outcomes are counted, so a cancel that secretly resolved or rejected the promise would
    // show up.
    wait.Then([&] { ++reports; }).Catch([&](std::exception_ptr) { ++reports; });
    EXPECT_TRUE(timer.Cancel(wait));
    // The first Cancel removed the wait, so a second one finds nothing and returns false.
    EXPECT_FALSE(timer.Cancel(wait));
    for (int i = 0; i < 5; ++i) timer.Update(1.0f);
    EXPECT_EQ(reports, 0);
    EXPECT_TRUE(wait.IsPending());
    EXPECT_FALSE(timer.Cancel(Promise<void>{}));  // not a wait of this timer
}

// A countdown that completes may restart itself from its completion handler: the old wait is
// cancelled and a new one begins in the middle of a step.
TEST_F(PromiseTimerTest, HandlersMayCancelAndBeginWaitsDuringAStep) {
    std::vector<std::string> events;
    // Waits are asked in the order they began, which is why first can still cancel second within
    // the same step.
    Promise<void> first = timer.WaitFor(1.0f);
    Promise<void> second = timer.WaitFor(1.0f);
    second.Then([&] { events.push_back("second"); });
    Promise<void> restarted;
    first.Then([&] {
        events.push_back("first");
        EXPECT_TRUE(timer.Cancel(second));  // due at this same step, but not yet asked
        // Zero seconds makes the new wait due as early as possible, the hardest case for keeping
        // it out of the running step.
        restarted = timer.WaitFor(0.0f);
        restarted.Then([&] { events.push_back("restarted"); });
    });

    timer.Update(1.0f);
    EXPECT_THAT(events, ElementsAre("first"));  // the new wait is first asked at the next step
    timer.Update(0.1f);
    EXPECT_THAT(events, ElementsAre("first", "restarted"));
    EXPECT_EQ(timer.PendingCount(), 0u);
}

TEST_F(PromiseTimerTest, ThrowingConditionRejectsOnlyItsOwnWait) {
    auto bad = timer.WaitUntil([](const TimeData&) -> bool { throw std::runtime_error("no field"); });
    auto good = timer.WaitFor(0.5f);
    std::string error;
    bad.Catch([&](const std::exception& e) { error = e.what(); });

    // One Update settles both waits: the exception stays inside the bad one, and the good one,
    // begun after it, is still served.
    timer.Update(1.0f);
    EXPECT_EQ(error, "no field");
    EXPECT_TRUE(bad.IsRejected());
    EXPECT_TRUE(good.IsResolved());
}

TEST_F(PromiseTimerTest, BadArgumentsAreRefused) {
    EXPECT_THROW(timer.WaitUntil(nullptr), ArgumentNullException);
    EXPECT_THROW(timer.WaitWhile(nullptr), ArgumentNullException);
    // No ordering comparison with NaN is true, so it could never count as reached; it is refused,
    // unlike negative seconds.
    EXPECT_THROW(timer.WaitFor(std::nanf("")), ArgumentException);
    EXPECT_EQ(timer.PendingCount(), 0u);
}

}  // namespace
}  // namespace engine
