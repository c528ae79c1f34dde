/*
 * Plays sequences of tweens on a fixed frame length and checks when their steps, callbacks and
 * ends fall and where the targets finish. The fixture holds three transforms and one event log;
 * the callbacks built by Note write a name and the game time into it, so comparing the log with an
 * expected list proves order and timing together. A test lays out its timeline before any frame
 * runs, because a started sequence takes no more steps, then advances time and reads back
 * positions, events and handles.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"
#include "engine/testing/EngineTest.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenShortcuts.h"

namespace engine::tween {
namespace {

constexpr float kDt = 0.125f;  // every time below is a whole number of frames, exactly

class SequenceTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::SetFrameTime(kDt);
        a = GameObject::Create("A")->transform();
        b = GameObject::Create("B")->transform();
        c = GameObject::Create("C")->transform();
    }

    // Records an event with the game time of the frame it happened in.
    TweenCallback Note(std::string what) {
        // The text is captured by value because the callback runs long after this call returns;
        // the log is reached through the fixture, which outlives the frames a test runs.
        return [this, what] { events.emplace_back(what, Time::time()); };
    }
    // The linear ease keeps positions proportional to time, and the two notes mark the frames in
    // which the step begins and ends.
    Tween Move(Transform* t, float x, float duration, const std::string& name) {
        return DOMoveX(t, x, duration)
            .SetEase(Ease::Linear)
            .OnStart(Note(name + " start"))
            .OnComplete(Note(name + " end"));
    }

    using Events = std::vector<std::pair<std::string, float>>;
    Events events;
    Transform* a = nullptr;
    Transform* b = nullptr;
    Transform* c = nullptr;
};

TEST_F(SequenceTest, JoinsInsertsAndCallbacksRunInTimelineOrder) {
    Sequence seq = NewSequence();
    // Append places a step at the end of the timeline, while Join starts it together with the last
    // one placed. The callback after B therefore lands at 1, the end of A, and not at 0.5, where B
    // ends.
    seq.Append(Move(a, 1.0f, 1.0f, "A"))          // 0 .. 1
        .Join(Move(b, 1.0f, 0.5f, "B"))           // 0 .. 0.5
        .AppendCallback(Note("cb at 1"))          // 1
        .Insert(0.25f, Move(c, 1.0f, 0.5f, "C"))  // 0.25 .. 0.75
        .InsertCallback(0.5f, Note("cb at 0.5"))  // 0.5
        .AppendInterval(0.5f)                     // the timeline runs to 1.5
        .AppendCallback(Note("cb at 1.5"))
        .OnStart(Note("seq start"))
        .OnComplete(Note("seq end"));
    // C and the callback at 0.5 fall inside the first second and add no length; the interval alone
    // stretches the timeline from 1 to 1.5.
    EXPECT_FLOAT_EQ(seq.Duration(), 1.5f);

    RunFor(2.0f);
    // The first update comes at 0.125, so whatever is placed at 0 is logged with that time, while
    // C at 0.25 falls exactly on a frame. At 0.5 B ends before the callback because it was added
    // earlier.
    const Events expected{
        {"seq start", 0.125f}, {"A start", 0.125f}, {"B start", 0.125f}, {"C start", 0.25f},
        {"B end", 0.5f},       {"cb at 0.5", 0.5f}, {"C end", 0.75f},    {"A end", 1.0f},
        {"cb at 1", 1.0f},     {"cb at 1.5", 1.5f}, {"seq end", 1.5f},
    };
    EXPECT_EQ(events, expected);
    EXPECT_FLOAT_EQ(a->position().x, 1.0f);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, PrependMovesTheRestLater) {
    Sequence seq = NewSequence();
    // X is placed at 0, the interval pushes it to 0.25 and Y, 0.25 long, pushes it on to 0.5. Z
    // lasts a single frame, so its start and end share the time 0.125.
    seq.Append(Move(a, 1.0f, 0.5f, "X"))  // ends up at 0.5 .. 1.0
        .PrependInterval(0.25f)
        .Prepend(Move(b, 1.0f, 0.25f, "Y"))  // 0 .. 0.25
        .PrependCallback(Note("cb at 0"))
        .Join(Move(c, 1.0f, 0.125f, "Z"));  // joins Y, the last one placed
    RunFor(1.25f);
    // Items at the same time run in the order they were added.
    const Events expected{{"Y start", 0.125f}, {"cb at 0", 0.125f}, {"Z start", 0.125f}, {"Z end", 0.125f},
                          {"Y end", 0.25f},    {"X start", 0.5f},   {"X end", 1.0f}};
    EXPECT_EQ(events, expected);
}

TEST_F(SequenceTest, StepsStartFromWhereTheEarlierStepsLeftTheTarget) {
    // A walk: each move reads its start when the sequence reaches it.
    Sequence seq = NewSequence();
    seq.Append(DOMove(a, Vector3(4, 0, 0), 0.5f).SetEase(Ease::Linear))
        .Append(DOMove(a, Vector3(4, 4, 0), 0.5f).SetEase(Ease::Linear))
        .Append(DOMoveX(a, 2.0f, 4.0f).SetSpeedBased().SetEase(Ease::Linear));
    // The speed-based step's length is fixed when it is added (from where the target is now).
    EXPECT_FLOAT_EQ(seq.Duration(), 1.5f);
    RunFor(0.75f);
    // At 0.75 s the second step is half done: x keeps the 4 left by the first step and y is half
    // of 4.
    EXPECT_EQ(a->position(), Vector3(4, 2, 0));
    RunFor(0.75f);
    EXPECT_EQ(a->position(), Vector3(2, 4, 0));
}

TEST_F(SequenceTest, RestartLoopsRewindTheChildrenAndYoyoLoopsPlayBack) {
    Sequence restart = NewSequence();
    restart.Append(DOMoveX(a, 1.0f, 0.5f).SetEase(Ease::Linear))
        .Append(DOMoveY(a, 1.0f, 0.5f).SetEase(Ease::Linear))
        .InsertCallback(0.5f, Note("restart mid"))
        .SetLoops(2);
    Sequence yoyo = NewSequence();
    yoyo.Append(DOMoveX(b, 1.0f, 0.5f).SetEase(Ease::Linear))
        .Append(DOMoveY(b, 1.0f, 0.5f).SetEase(Ease::Linear))
        .SetLoops(2, LoopType::Yoyo)
        .OnStepComplete(Note("yoyo step"));

    // One loop lasts 1 s, so this stops 0.25 s into the second loop of both sequences.
    RunFor(1.25f);
    EXPECT_EQ(a->position(), Vector3(0.5f, 0, 0));  // second loop, first step; y back at 0
    EXPECT_EQ(b->position(), Vector3(1, 0.5f, 0));  // coming back down the second step
    RunFor(0.75f);
    EXPECT_EQ(a->position(), Vector3(1, 1, 0));
    EXPECT_EQ(b->position(), Vector3(0, 0, 0));
    // The inserted callback runs again in the second loop, at 1 + 0.5, and the step callback marks
    // the end of both yoyo loops.
    EXPECT_EQ(
        events,
        (Events{{"restart mid", 0.5f}, {"yoyo step", 1.0f}, {"restart mid", 1.5f}, {"yoyo step", 2.0f}}));
}

TEST_F(SequenceTest, NestedSequencesAndDelaysInsideATimeline) {
    Sequence inner = NewSequence();
    inner.Append(DOMoveX(a, 1.0f, 0.25f).SetEase(Ease::Linear)).AppendCallback(Note("inner end"));
    Sequence outer = NewSequence();
    outer.AppendInterval(0.25f)
        .Append(inner)
        .Append(DOMoveX(b, 1.0f, 0.25f).SetDelay(0.25f).OnStart(Note("delayed start")))
        .SetDelay(0.5f)  // the outer's own delay is not part of its timeline
        .OnComplete(Note("outer end"));
    // The interval, the inner sequence, the child's delay and its move take 0.25 s apiece. A
    // child's delay counts towards the timeline, unlike the outer's own.
    EXPECT_FLOAT_EQ(outer.Duration(), 1.0f);
    EXPECT_TRUE(inner.IsSequenced());
    inner.Kill();  // a nested sequence takes no controls of its own
    EXPECT_TRUE(inner.IsActive());

    RunFor(2.0f);
    // The outer delay shifts these by 0.5: the inner sequence ends at 0.5 on the timeline and is
    // logged at 1.0, and the delayed move starts at 0.75 and is logged at 1.25.
    EXPECT_EQ(events, (Events{{"inner end", 1.0f}, {"delayed start", 1.25f}, {"outer end", 1.5f}}));
}

TEST_F(SequenceTest, KillingTheSequenceOrItsChildsTargetStopsEverythingInIt) {
    int completes = 0;
    int kills = 0;
    Sequence seq = NewSequence();
    seq.Append(DOMoveX(a, 1.0f, 1.0f))
        .Join(DOMoveX(b, 1.0f, 1.0f))
        .OnComplete([&] { ++completes; })
        .OnKill([&] { ++kills; });
    RunFor(0.5f);
    const float x = b->position().x;
    // The count is of sequences and not of their children, and killing through a stops b as well,
    // although b was never named.
    EXPECT_EQ(TweenManager::Kill(a), 1);  // a sequence that moves a counts as a tween of a
    EXPECT_FALSE(seq.IsActive());
    RunFor(1.0f);
    EXPECT_EQ(b->position().x, x);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);

    // Kill(complete) drives every child to its end.
    Sequence other = NewSequence();
    other.Append(DOMoveX(c, 3.0f, 1.0f)).Append(DOMoveY(c, 3.0f, 1.0f)).OnComplete([&] { ++completes; });
    Step(kDt);
    // One frame in, the move along y has not begun, yet completing must still bring it to 3. The
    // counter was 0 until here, so the single completion belongs to this sequence.
    other.Kill(true);
    EXPECT_EQ(c->position(), Vector3(3, 3, 0));
    EXPECT_EQ(completes, 1);
}

TEST_F(SequenceTest, AChildOnADestroyedObjectIsSkippedAndTheSequenceGoesOn) {
    int completes = 0;
    Sequence seq = NewSequence();
    seq.Append(DOMoveX(a, 1.0f, 0.5f)).Append(DOMoveX(b, 1.0f, 0.5f)).OnComplete([&] { ++completes; });
    // The target goes before the first frame, so its step never gets to run; one second is the
    // full length of both steps.
    Destroy(a->gameObject());
    RunFor(1.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FLOAT_EQ(b->position().x, 1.0f);
    ExpectNoErrors();
}

TEST_F(SequenceTest, AStartedSequenceTakesNoMoreSteps) {
    Sequence seq = NewSequence();
    seq.Append(DOMoveX(a, 1.0f, 0.5f));
    Step(kDt);
    Tween late = DOMoveX(b, 1.0f, 0.5f);
    // A refused step brings a warning and no exception, and the tween is left as it was, free to
    // play alone.
    seq.Append(late);
    ExpectLog("takes no more steps", LogType::Warning);
    EXPECT_FALSE(late.IsSequenced());
    EXPECT_TRUE(late.IsPlaying());  // it plays on its own instead

    Tween endless = DOMoveX(c, 1.0f, 0.5f).SetLoops(-1);
    Sequence other = NewSequence();
    other.Append(endless);
    ExpectLog("An endless tween inside a sequence plays once", LogType::Warning);
    // One pass of 0.5 s is counted; with its endless loops kept, the length could not be finite.
    EXPECT_FLOAT_EQ(other.Duration(), 0.5f);
    EXPECT_THROW(other.AppendInterval(-1.0f), ArgumentException);
    EXPECT_THROW(other.Insert(std::nanf(""), DOMoveX(c, 0.0f, 1.0f)), ArgumentException);
}

TEST_F(SequenceTest, AnEmptySequenceCompletesOnItsFirstUpdate) {
    int completes = 0;
    // The returned handle is dropped at once, and the sequence still runs, completes and leaves
    // the count of active tweens.
    NewSequence().OnComplete([&] { ++completes; });
    Step(kDt);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(TweenManager::TotalActiveTweens(), 0);
}

}  // namespace
}  // namespace engine::tween
