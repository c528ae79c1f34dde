/*
 * Starts coroutine routines on a Host behaviour and advances the engine frame by frame to see when
 * each wait resumes and what ends a routine. Creating a Routine runs nothing; StartRoutine runs
 * its body up to the first wait, and later steps run inside Step or RunFrames. The routines report
 * through host fields, the shared HookLog and pointers to counters, and those targets must live as
 * long as the routine can still run or be destroyed. Stopping, deactivating, destroying and
 * throwing are each tested as ways for a routine to end.
 */
#include "engine/runtime/Routine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/testing/EngineTest.h"
#include "tests/engine/runtime/Recorder.h"

using engine::GameObject;
using engine::Routine;
using engine::RoutineHandle;
using runtime_test::HookLog;

namespace {

// Sets a flag when the routine's frame is destroyed: shows a stopped routine is freed at once.
struct FrameGuard {
    // Must point to a bool that outlives the coroutine frame, because the destructor writes to it
    // without a null check.
    bool* destroyed;
    ~FrameGuard() { *destroyed = true; }
};

// Selects the one wait that WaitOnce performs. Zero seconds and an already true condition have
// entries of their own because they behave differently at the edge: the first still costs a frame,
// the second costs none.
enum class Wait {
    NextFrame,
    Seconds,
    SecondsZero,
    Realtime,
    Fixed,
    EndOfFrame,
    Until,
    UntilAlreadyTrue,
    While
};

class Host : public engine::MonoBehaviour {
public:
    // The Until and While waits read this on the host each time they are asked, so a test can end
    // them by setting it between frames.
    bool flag = false;
    // Holds -1 until a routine gets past its wait. Zero cannot serve as the mark, since a wait
    // that never suspends finishes at frame 0.
    int resumedAt = -1;

    // Exactly one case suspends, then all of them meet at the line that stores the frame number.
    // Parameters are copied into the coroutine frame, so they stay valid across the wait.
    Routine WaitOnce(Wait w, float seconds) {
        switch (w) {
            case Wait::NextFrame:
                co_await engine::NextFrame{};
                break;
            case Wait::Seconds:
                co_await engine::WaitForSeconds{seconds};
                break;
            case Wait::SecondsZero:
                co_await engine::WaitForSeconds{0};
                break;
            case Wait::Realtime:
                co_await engine::WaitForSecondsRealtime{seconds};
                break;
            case Wait::Fixed:
                co_await engine::WaitForFixedUpdate{};
                break;
            case Wait::EndOfFrame:
                co_await engine::WaitForEndOfFrame{};
                break;
            case Wait::Until:
                co_await engine::WaitUntil{[this] { return flag; }};
                break;
            case Wait::UntilAlreadyTrue:
                co_await engine::WaitUntil{[] { return true; }};
                break;
            case Wait::While:
                co_await engine::WaitWhile{[this] { return !flag; }};
                break;
        }
        resumedAt = engine::Time::frameCount();
    }

    // The loop has no exit, so the guard's destructor runs only when the frame itself is destroyed
    // from outside. The counter goes up once at the start and once per resumed frame; a routine
    // that is never started touches neither pointer.
    Routine Forever(bool* destroyed, int* steps) {
        FrameGuard guard{destroyed};
        while (true) {
            ++*steps;
            co_await engine::NextFrame{};
        }
    }

    Routine Child(std::vector<std::string>* log, bool fail) {
        log->push_back("child start");
        co_await engine::NextFrame{};
        co_await engine::NextFrame{};
        if (fail) throw std::runtime_error("child failed");
        log->push_back("child end");
    }

    Routine Parent(std::vector<std::string>* log, bool childFails) {
        log->push_back("parent start");
        try {
            // Awaiting a Routine runs the child as part of this one, and an exception thrown by
            // the child comes out of this co_await, where the try block can catch it.
            co_await Child(log, childFails);
        } catch (const std::exception& e) {
            log->push_back(std::string("parent caught ") + e.what());
        }
        log->push_back("parent end at " + std::to_string(engine::Time::frameCount()));
    }

    // Waits one frame before stopping, so that the stop happens while the frame's routines are
    // being resumed and not inside StartRoutine.
    Routine Stopper(RoutineHandle victim) {
        co_await engine::NextFrame{};
        StopRoutine(victim);
        HookLog().push_back("stopper ran");
    }

    Routine WaitFor(RoutineHandle other) {
        co_await other;
        resumedAt = engine::Time::frameCount();
    }

    Routine Throws() {
        // The wait moves the throw into a later frame step, so it is the engine's stepping that
        // meets it and not the caller of StartRoutine.
        co_await engine::NextFrame{};
        throw std::runtime_error("routine step broke");
    }

protected:
    // These hooks log every call, so the lines of several frames can be compared in order.
    void FixedUpdate() override { HookLog().push_back("FixedUpdate"); }
    void Update() override { HookLog().push_back("Update"); }
    void LateUpdate() override { HookLog().push_back("LateUpdate"); }
};

class RoutineTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        host = GameObject::Create("Host")->AddComponent<Host>();
    }
    Host* host = nullptr;
    // Outlive the routines that point at them (those end in TearDown).
    bool destroyed = false;
    int steps = 0;
};

TEST_F(RoutineTest, EachWaitResumesInItsFrame) {
    struct Row {
        const char* what;
        Wait wait;
        float seconds;
        float timeScale;
        // Frames are counted from 1, so 0 means the flag is never raised.
        int setFlagAtFrame;
        int expectedFrame;  // -1: not within 60 frames
    };
    // Six frames of 1/60 s make the 0.1 s of the timed rows. A condition that already holds does
    // not suspend at all: the routine finishes inside StartRoutine, before the first Step, hence
    // frame 0.
    const Row rows[] = {
        {"next frame", Wait::NextFrame, 0, 1, 0, 1},
        {"0.1 s at 1/60 s frames", Wait::Seconds, 0.1f, 1, 0, 6},
        {"0 s still waits a frame", Wait::SecondsZero, 0, 1, 0, 1},
        {"game time stands still at scale 0", Wait::Seconds, 0.1f, 0, 0, -1},
        {"real time ignores scale 0", Wait::Realtime, 0.1f, 0, 0, 6},
        {"fixed step (first at frame 2)", Wait::Fixed, 0, 1, 0, 2},
        {"end of frame", Wait::EndOfFrame, 0, 1, 0, 1},
        {"until a condition", Wait::Until, 0, 1, 3, 3},
        {"while a condition", Wait::While, 0, 1, 4, 4},
        {"until a condition already met", Wait::UntilAlreadyTrue, 0, 1, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        engine::Engine::Reset();
        // Each row gets its own host after the Reset, so frame numbers start again and nothing is
        // carried over from the row before.
        auto* h = GameObject::Create("Host")->AddComponent<Host>();
        engine::Time::SetTimeScale(row.timeScale);
        h->StartRoutine(h->WaitOnce(row.wait, row.seconds));
        for (int frame = 1; frame <= 60 && h->resumedAt < 0; ++frame) {
            // Raised before Step, so a condition met at frame 3 resumes its routine in frame 3
            // itself.
            if (frame == row.setFlagAtFrame) h->flag = true;
            Step();
        }
        EXPECT_EQ(h->resumedAt, row.expectedFrame);
    }
}

TEST_F(RoutineTest, ResumePointsSitInTheFrameOrder) {
    host->StartRoutine(host->WaitOnce(Wait::Fixed, 0));
    // The host is passed as a parameter and not captured: parameters are copied into the coroutine
    // frame, while captures live in the lambda object, a temporary that is gone once this
    // statement ends.
    host->StartRoutine([](Host* h) -> Routine {
        co_await engine::WaitForFixedUpdate{};
        HookLog().push_back("fixed routine");
        co_await engine::NextFrame{};
        HookLog().push_back("frame routine");
        co_await engine::WaitForEndOfFrame{};
        HookLog().push_back("end-of-frame routine");
        (void)h;
    }(host));
    Step();
    // Drops the lines of frame 1, in which no fixed step happens, so the log covers frames 2 and 3
    // only.
    HookLog().clear();
    Step();  // frame 2: one fixed step, then the frame
    Step();
    // The routine resumed by the fixed step of frame 2 then awaits the next frame, and that is
    // frame 3, not the Update still to come in frame 2.
    EXPECT_THAT(HookLog(),
                ::testing::ElementsAre("FixedUpdate", "fixed routine", "Update", "LateUpdate", "FixedUpdate",
                                       "Update", "frame routine", "LateUpdate", "end-of-frame routine"));
}

TEST_F(RoutineTest, StartRunsToTheFirstWaitAndAnInactiveObjectStartsNothing) {
    auto handle = host->StartRoutine(host->Forever(&destroyed, &steps));
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(handle.IsRunning());

    host->gameObject()->SetActive(false);
    int otherSteps = 0;
    bool otherDestroyed = false;
    // The body does not run on an inactive object, so the counter stays 0 and the returned handle
    // tests false.
    auto none = host->StartRoutine(host->Forever(&otherDestroyed, &otherSteps));
    EXPECT_FALSE(none);
    EXPECT_EQ(otherSteps, 0);
    ExpectLog("Routine couldn't be started because the game object 'Host' is inactive!",
              engine::LogType::Error);
}

TEST_F(RoutineTest, DeactivationMidWaitEndsTheRoutineForGood) {
    auto handle = host->StartRoutine(host->Forever(&destroyed, &steps));
    RunFrames(2);
    // One step at the start plus one for each of the two frames.
    EXPECT_EQ(steps, 3);
    host->gameObject()->SetActive(false);
    // Checked before any further Step: deactivation frees the coroutine frame immediately.
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(handle.IsRunning());
    host->gameObject()->SetActive(true);
    RunFrames(3);
    EXPECT_EQ(steps, 3);
}

TEST_F(RoutineTest, DisablingTheBehaviourKeepsItsRoutinesButDestroyingEndsThem) {
    host->StartRoutine(host->Forever(&destroyed, &steps));
    host->SetEnabled(false);
    RunFrames(2);
    EXPECT_EQ(steps, 3);
    // Destroy takes effect later in the frame, so the next Step still resumes the routine once,
    // from 3 to 4, before it is freed.
    engine::Destroy(host);
    Step();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(steps, 4);  // it still ran in the frame of the Destroy call
}

TEST_F(RoutineTest, StoppedFromInsideAnotherRoutine) {
    auto victim = host->StartRoutine(host->Forever(&destroyed, &steps));
    host->StartRoutine(host->Stopper(victim));
    Step();  // both resume in this frame: whichever runs first, the victim is gone after it
    Step();
    EXPECT_TRUE(destroyed);
    // The count is 2 if the victim resumed before the stopper in that frame and 1 if the stopper
    // came first; both orders are accepted.
    EXPECT_LE(steps, 2);
    EXPECT_THAT(HookLog(), ::testing::Contains("stopper ran"));
    const int frozen = steps;
    RunFrames(3);
    EXPECT_EQ(steps, frozen);
}

TEST_F(RoutineTest, StopAllRoutinesFromInsideARoutineEndsItAtItsNextWait) {
    int steps = 0;
    host->StartRoutine([](Host* h, int* n) -> Routine {
        ++*n;
        // A routine cannot be freed while its own code is running, so the stop is carried out when
        // it next suspends. The third increment is therefore never reached.
        h->StopAllRoutines();
        ++*n;  // the rest of this step still runs
        co_await engine::NextFrame{};
        ++*n;
    }(host, &steps));
    RunFrames(2);
    EXPECT_EQ(steps, 2);
}

TEST_F(RoutineTest, NestedRoutineRunsInsideItsParent) {
    std::vector<std::string> log;
    host->StartRoutine(host->Parent(&log, false));
    RunFrames(3);
    EXPECT_THAT(log, ::testing::ElementsAre("parent start", "child start", "child end", "parent end at 2"));

    std::vector<std::string> failing;
    // Three frames have passed, so this parent starts at frame 3; the child's two waits put its
    // failure, and the parent's end, at frame 5.
    host->StartRoutine(host->Parent(&failing, true));
    RunFrames(3);
    EXPECT_THAT(failing, ::testing::ElementsAre("parent start", "child start", "parent caught child failed",
                                                "parent end at 5"));
}

TEST_F(RoutineTest, WaitingOnAnotherRoutineEndsWhenItEndsOrIsStopped) {
    auto forever = host->StartRoutine(host->Forever(&destroyed, &steps));
    host->StartRoutine(host->WaitFor(forever));
    RunFrames(3);
    EXPECT_EQ(host->resumedAt, -1);
    host->StopRoutine(forever);
    // The stop is made after frame 3, and the waiting routine notices it in the next frame, number
    // 4.
    Step();
    EXPECT_EQ(host->resumedAt, 4);
}

TEST_F(RoutineTest, AnExceptionInAStepIsLoggedAndOtherRoutinesGoOn) {
    host->StartRoutine(host->Forever(&destroyed, &steps));
    auto failing = host->StartRoutine(host->Throws());
    RunFrames(3);
    ExpectLog("routine step broke", engine::LogType::Exception);
    EXPECT_FALSE(failing.IsRunning());
    // The failing routine breaks in frame 1, yet the other one goes on through all three frames: 1
    // + 3 = 4.
    EXPECT_EQ(steps, 4);
}

}  // namespace
