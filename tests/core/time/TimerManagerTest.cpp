/*
 * Checks named countdowns from creation through stepping, completion, reuse and saving. The
 * manager creates a countdown as a component on its own object, keeps it in a table by id and
 * steps it once a frame; the tests advance frames and watch the events and the time values. For
 * the save tests, Sync or a direct write stores the list, a pause puts it on disk, and a restart
 * or resume loads it and takes off the seconds spent outside. After a restart the device clock
 * must be moved before the first call of Manager, because loading happens inside that call.
 */
#include "core/time/TimerManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/save/SaveManager.h"
#include "core/time/MyTimer.h"
#include "core/time/TimersData.h"
#include "engine/base/DateTime.h"
#include "engine/base/Exceptions.h"
#include "engine/base/SystemClock.h"
#include "engine/base/TimeSpan.h"
#include "engine/runtime/Application.h"
#include "engine/testing/EngineTest.h"

namespace {

using DuvorOvudoreva::SaveManager;
using TesseraFramework::TimerManager;

// Frame times add up in floats, so values are compared within a thousandth instead of exactly.
constexpr float kTol = 1e-3f;

// Counts what a countdown tells its subscribers.
struct Listener {
    int updates = 0;
    int completions = 0;
    // The handlers capture this, so the Listener must keep its address and outlive the frames in
    // which the timer can still raise events.
    void Attach(MyTimer* t) {
        t->OnUpdateTimer += [this](MyTimer*) { ++updates; };
        t->OnCompleteTimer += [this](MyTimer*) { ++completions; };
    }
};

class TimerManagerTest : public engine::testing::EngineTest {
protected:
    TimerManager* Manager() { return TimerManager::Instance(); }
    MyTimer* Create(const std::string& id, float remaining, float total, bool completed = false) {
        return Manager()->CreateTimer(id, "", remaining, total, completed);
    }
    // Shifts are relative to the current device time and therefore add up over several calls.
    void MoveDeviceClock(double seconds) {
        SetDeviceClock(engine::SystemClock::Now().AddSeconds(seconds), engine::SystemClock::UtcOffset());
    }
};

TEST_F(TimerManagerTest, ManagerIsCreatedLoadedAndKept) {
    bool raised = false;
    TimerManager* manager = Manager();
    manager->FinishLoading += [&] { raised = true; };  // too late: loading ended inside Instance
    EXPECT_TRUE(manager->FinishedLoading());
    EXPECT_EQ(manager->gameObject()->name(), "TimerManager");
    EXPECT_TRUE(manager->gameObject()->activeSelf());
    EXPECT_EQ(TimerManager::Instance(), manager);
    // The handler is attached by now, so a second Initialize that raised the event again would set
    // raised.
    manager->Initialize();
    EXPECT_FALSE(raised);
}

TEST_F(TimerManagerTest, CountdownStepsReportsAndCompletesOnce) {
    MyTimer* a = Create("a", 10, 10);
    Listener seen;
    seen.Attach(a);
    EXPECT_EQ(a->TimerID(), "a");
    EXPECT_TRUE(Manager()->ExistTimer("a"));
    EXPECT_EQ(Manager()->GetTimer("a"), a);

    RunFor(4);
    EXPECT_NEAR(a->RemainingTime(), 6, kTol);
    EXPECT_NEAR(a->ElapsedTime(), 4, kTol);
    EXPECT_NEAR(a->TimerPercentage(), 0.4f, kTol);
    // Four seconds at 60 frames a second are 240 steps, with one update per step.
    EXPECT_EQ(seen.updates, 240);

    // 9.9 s and then 10.1 s in total: the checks stay clear of the exact 10 s frame, which
    // rounding could move by one.
    RunFor(5.9f);
    EXPECT_FALSE(a->IsTimerCompleted());
    RunFor(0.2f);
    EXPECT_TRUE(a->IsTimerCompleted());
    EXPECT_EQ(a->RemainingTime(), 0);
    EXPECT_EQ(a->TimerPercentage(), 1);
    const int updatesAtEnd = seen.updates;
    RunFor(2);
    EXPECT_EQ(seen.completions, 1);
    EXPECT_EQ(seen.updates, updatesAtEnd);  // a finished countdown no longer steps
}

// The manager steps its countdowns once a frame each, in the order they started, as their own
// Updates would run: a disabled one is left out and comes back at the end of the order, and one
// created by a subscriber during the frame's steps starts at the next frame.
TEST_F(TimerManagerTest, CountdownsStepInStartOrderAndNotWhileDisabled) {
    std::string order;
    const auto record = [&](MyTimer* t) { order += t->TimerID(); };
    MyTimer* a = Create("a", 100, 100);
    MyTimer* b = Create("b", 100, 100);
    MyTimer* c = Create("c", 100, 100);
    for (MyTimer* t : {a, b, c}) t->OnUpdateTimer += record;
    Step();
    EXPECT_EQ(order, "abc");

    order.clear();
    b->SetEnabled(false);
    Step();
    Step();
    EXPECT_EQ(order, "acac");
    const float bElapsed = b->ElapsedTime();

    order.clear();
    b->SetEnabled(true);
    // Without this flag a would create d again at its next step, and an id already in the table
    // throws.
    bool created = false;
    a->OnUpdateTimer += [&](MyTimer*) {
        if (created) return;
        created = true;
        Create("d", 100, 100)->OnUpdateTimer += record;
    };
    Step();
    EXPECT_EQ(order, "acb");
    EXPECT_NEAR(b->ElapsedTime(), bElapsed + kFrameTime, kTol);  // the frames it was off do not count
    order.clear();
    Step();
    EXPECT_EQ(order, "acbd");
}

// The start forms and the ways of moving a countdown along.
TEST_F(TimerManagerTest, StartFormsAndAddSeconds) {
    struct Case {
        const char* name;
        float remaining, total;
        float startPercentage, duration, secondsToComplete;
    };
    // A total of -1 takes the remaining time as the length, so elapsed starts at 0. With 3 of 10
    // left, 7 have passed, which is 0.7. A length of 0 counts as fully passed.
    const Case cases[] = {
        {"total from remaining", 5, -1, 0, 5, 5},
        {"part done", 3, 10, 0.7f, 10, 3},
        {"no length", 0, 0, 1, 0, 1.0f / 60},
    };
    for (const Case& c : cases) {
        MyTimer* t = Create(c.name, c.remaining, c.total);
        EXPECT_NEAR(t->TimerPercentage(), c.startPercentage, kTol) << c.name;
        EXPECT_EQ(t->TimerDuration(), c.duration) << c.name;
        EXPECT_NEAR(t->ElapsedTime(), c.duration - c.remaining, kTol) << c.name;
        // The countdown without length ends in its first step, so there is no earlier frame in
        // which to find it unfinished.
        if (c.secondsToComplete > 0.1f) {
            RunFor(c.secondsToComplete - 0.05f);
            EXPECT_FALSE(t->IsTimerCompleted()) << c.name;
        }
        RunFor(0.1f);
        EXPECT_TRUE(t->IsTimerCompleted()) << c.name;
    }

    MyTimer* moved = Create("moved", 8, 10);  // elapsed 2
    moved->AddSeconds(4);
    EXPECT_NEAR(moved->ElapsedTime(), 2, kTol);  // takes effect at the next step
    Step();
    // 2 elapsed plus 4 added plus the frame that applied them.
    EXPECT_NEAR(moved->ElapsedTime(), 6 + kFrameTime, kTol);

    // Created as completed, it does not run, so its remaining time stays at 5 instead of being
    // counted down to 0.
    MyTimer* done = Create("done", 5, 5, true);
    Listener quiet;
    quiet.Attach(done);
    RunFor(6);
    EXPECT_EQ(quiet.updates + quiet.completions, 0);
    EXPECT_NEAR(done->RemainingTime(), 5, kTol);
}

TEST_F(TimerManagerTest, CompleteTimerWorksWhilePausedAndOnlyOnce) {
    MyTimer* a = Create("a", 10, 10);
    Listener seen;
    seen.Attach(a);
    RunFor(1);
    a->PauseTimer();
    const int updatesBefore = seen.updates;
    RunFor(1);
    EXPECT_EQ(seen.updates, updatesBefore);  // paused: no steps
    EXPECT_NEAR(a->ElapsedTime(), 1, kTol);

    // A paused countdown still has a pending run, so completing it by hand raises one update and
    // one completion without a frame.
    a->CompleteTimer();
    EXPECT_EQ(seen.updates, updatesBefore + 1);
    EXPECT_EQ(seen.completions, 1);
    EXPECT_TRUE(a->IsTimerCompleted());
    EXPECT_EQ(a->RemainingTime(), 0);

    a->CompleteTimer();  // no pending run any more
    a->ResumeTimer();
    RunFor(1);
    EXPECT_EQ(seen.updates, updatesBefore + 1);
    EXPECT_EQ(seen.completions, 1);
}

TEST_F(TimerManagerTest, DisableTwiceWarnsTheSecondTime) {
    MyTimer* a = Create("a", 4, 10);
    Listener seen;
    seen.Attach(a);
    // Disabling clears the values and drops the run, so it ends without counting as completed.
    a->DisableTimer();
    EXPECT_FALSE(a->IsTimerActive());
    EXPECT_EQ(a->TimerDuration(), 0);
    EXPECT_EQ(a->RemainingTime(), 0);
    EXPECT_EQ(a->ElapsedTime(), 0);
    EXPECT_EQ(a->TimerPercentage(), 0);
    ExpectNoLog("Cant disable timer");

    a->DisableTimer();
    ExpectLog("Cant disable timer, is not active, timerId: a", engine::LogType::Warning);
    a->CompleteTimer();  // the run was dropped: nothing to complete
    RunFor(5);
    EXPECT_EQ(seen.updates + seen.completions, 0);
    EXPECT_FALSE(a->IsTimerCompleted());
}

TEST_F(TimerManagerTest, RecycledCountdownRunsOnAndComesBackWithItsSubscribers) {
    MyTimer* a = Create("a", 2, 2);
    Listener owner;
    owner.Attach(a);
    RunFor(1);
    Manager()->RecycleTimerByID("a");
    EXPECT_FALSE(Manager()->ExistTimer("a"));
    const int updatesAtRecycle = owner.updates;

    // 1.5 of 2 s have passed after this, so the old run is still short of completing when the id
    // is created again.
    RunFor(0.5f);  // not stopped: it keeps counting and telling its subscribers
    EXPECT_GT(owner.updates, updatesAtRecycle);
    EXPECT_TRUE(a->IsTimerActive());

    // Created again under its id: the same object, the subscribers carried over to the new run.
    MyTimer* again = Manager()->CreateTimer("a", "tree", 3, 6, false);
    EXPECT_EQ(again, a);
    EXPECT_EQ(again->TimerTag(), "tree");
    EXPECT_NEAR(again->TimerPercentage(), 0.5f, kTol);
    EXPECT_EQ(owner.completions, 0);
    // The old run had 0.5 s left; had it gone on beside the new one, completions would be 2 here.
    RunFor(3.1f);
    EXPECT_EQ(owner.completions, 1);

    MyTimer* b = Create("b", 1, 1);
    EXPECT_NE(b, a);
    EXPECT_EQ(Manager()->gameObject()->GetComponents<MyTimer>().size(), 2u);
}

// Completing a countdown of length 0 must not divide 0 by 0: it completes at once.
TEST_F(TimerManagerTest, CompletingAZeroLengthCountdownCompletesItAtOnce) {
    MyTimer* z = Create("z", 0, 0);
    Listener seen;
    seen.Attach(z);
    z->CompleteTimer();
    // One update and one completion come from the call itself, and the following step must not add
    // another completion.
    EXPECT_EQ(seen.completions, 1);
    EXPECT_EQ(seen.updates, 1);
    EXPECT_TRUE(z->IsTimerCompleted());
    EXPECT_EQ(z->TimerPercentage(), 1.0f);
    Step();
    EXPECT_EQ(seen.completions, 1);
}

TEST_F(TimerManagerTest, TableMisusesAreCallerErrors) {
    Create("a", 1, 1);
    EXPECT_THROW(Create("a", 1, 1), engine::ArgumentException);
    EXPECT_EQ(Manager()->gameObject()->GetComponents<MyTimer>().size(), 1u);  // no orphan left
    EXPECT_THROW(Manager()->GetTimer("nope"), engine::KeyNotFoundException);
    EXPECT_THROW(Manager()->RecycleTimerByID("nope"), engine::KeyNotFoundException);
    // Recycling frees the id: it can be created and recycled again without an error.
    Manager()->RecycleTimerByID("a");
    Create("a", 1, 1);
    Manager()->RecycleTimerByID("a");
    EXPECT_FALSE(Manager()->ExistTimer("a"));
}

TEST_F(TimerManagerTest, FirstReadOfTheSavedListWritesAnEmptyOne) {
    auto* variable = SaveManager::GetPersistentVariableBase("TesseraFramework", "TimersData");
    ASSERT_NE(variable, nullptr);
    EXPECT_EQ(variable->IdVariable().ToString(), TimerManager::kTimersDataId);
    Manager();  // loading reads the list
    EXPECT_TRUE(variable->saved());
    // The exact text pins the stored form, including the field name.
    EXPECT_EQ(variable->Value(), R"({"timerSaveDatas":[]})");
}

// Sync keeps the active countdowns; the next start takes the time spent outside off them.
TEST_F(TimerManagerTest, SavedCountdownsComeBackWithTheTimeOutsideTakenOff) {
    Manager()->CreateTimer("stand", "SaleStand", 100, 200, false);
    Manager()->CreateTimer("box", "", 100, 200, false);
    // A paused countdown is not active, so Sync leaves it out and it is gone after the restart.
    Manager()->CreateTimer("paused", "", 50, 50, false)->PauseTimer();
    Manager()->Sync();
    TimersData saved = Manager()->timersData();
    ASSERT_EQ(saved.timerSaveDatas.size(), 2u);
    EXPECT_EQ(saved.timerSaveDatas[0], (TimerSaveData{"stand", "SaleStand", 100, 200, false}));
    EXPECT_EQ(saved.timerSaveDatas[1].timerID, "box");
    engine::Application::SimulatePause(true);  // on disk, as a phone would write it

    SimulateRestart();
    MoveDeviceClock(30);
    MyTimer* stand = Manager()->GetTimer("stand");
    EXPECT_EQ(stand->TimerTag(), "SaleStand");
    // 100 saved minus 30 outside leaves 70, while the full length stays 200.
    EXPECT_NEAR(stand->RemainingTime(), 70, kTol);
    EXPECT_EQ(stand->TimerDuration(), 200);
    EXPECT_FALSE(Manager()->ExistTimer("paused"));
}

TEST_F(TimerManagerTest, LongAbsenceRestoresAsDoneAndCompletesAtTheFirstStep) {
    TimersData saved;
    saved.timerSaveDatas.push_back({"tree", "", 100, 200, false});
    Manager()->SetTimersData(saved);
    // Setting the list directly goes round Sync, so the exit time is written here as well.
    Manager()->gameOffTimeData.SaveGameExitTime();
    engine::Application::SimulatePause(true);

    SimulateRestart();
    MoveDeviceClock(150);
    MyTimer* tree = Manager()->GetTimer("tree");
    // 150 s outside against 100 left stops at 0, not -50. Loading does not complete it; the first
    // step does, so a subscriber attached in between can still hear of it.
    EXPECT_EQ(tree->RemainingTime(), 0);
    EXPECT_FALSE(tree->IsTimerCompleted());
    Step();
    EXPECT_TRUE(tree->IsTimerCompleted());
}

TEST_F(TimerManagerTest, ResumeRestartsLiveCountdownsFromTheSave) {
    MyTimer* stand = Create("stand", 100, 200);
    Manager()->Sync();
    RunFor(10);
    EXPECT_NEAR(stand->RemainingTime(), 90, 2 * kTol);

    engine::Application::SimulatePause(true);
    MoveDeviceClock(40);
    engine::Application::SimulatePause(false);
    EXPECT_EQ(Manager()->GetTimer("stand"), stand);
    // The restart uses the 100 stored by Sync, not the 90 reached since: 100 - 40 = 60, in the
    // same component as before.
    EXPECT_NEAR(stand->RemainingTime(), 60, kTol);
}

TEST_F(TimerManagerTest, OfflineSecondsAreNeverNegative) {
    Manager()->gameOffTimeData.SaveGameExitTime();
    MoveDeviceClock(-3600);  // the player set the clock back
    Manager()->gameOffTimeData.LoadGameOffTime();
    EXPECT_EQ(Manager()->gameOffTimeData.GameOffSecondsTime(), 0);
    // Both loads measure from the one saved exit time: the clock now stands -3600 + 3612.5 = 12.5
    // s ahead of it.
    MoveDeviceClock(3600 + 12.5);
    Manager()->gameOffTimeData.LoadGameOffTime();
    EXPECT_NEAR(Manager()->gameOffTimeData.GameOffSecondsTime(), 12.5f, kTol);
}

}  // namespace
