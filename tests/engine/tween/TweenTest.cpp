/*
 * Drives single tweens through exact frames and checks the values they write, the callbacks they
 * raise and the state their handles report. The fixture supplies one object with its transform,
 * and Count hooks counters to a tween so that a test can tell how often it started, updated,
 * looped, completed or was killed. Tests set a tween up, run time forward with Step or RunFor, and
 * then compare. Around that core they cover control by target or id, destroyed targets, time
 * scale, callbacks that throw or control their own tween, and refused input.
 */
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"
#include "engine/testing/EngineTest.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::tween {
namespace {

// Frames of 1/8 s: every time below is a whole number of frames, exactly.
constexpr float kDt = 0.125f;

class TweenTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::SetFrameTime(kDt);
        object = GameObject::Create("Mover");
        t = object->transform();
    }

    // The callbacks hold a reference to this struct, so it has to live as long as the tween can
    // still call back.
    struct Counts {
        int start = 0, update = 0, step = 0, complete = 0, kill = 0;
    };
    // Counts every callback of the tween.
    template <class T>
    T& Count(T& tween, Counts& counts) {
        // The same handle comes back by reference, with five callbacks attached, so a test can go
        // on using the tween it passed in.
        tween.OnStart([&counts] { ++counts.start; })
            .OnUpdate([&counts] { ++counts.update; })
            .OnStepComplete([&counts] { ++counts.step; })
            .OnComplete([&counts] { ++counts.complete; })
            .OnKill([&counts] { ++counts.kill; });
        return tween;
    }

    GameObject* object = nullptr;
    Transform* t = nullptr;
};

TEST_F(TweenTest, WaitsForItsDelayThenEasesToTheEndAndKillsItself) {
    Counts counts;
    Tween tween = DOMoveX(t, 8.0f, 1.0f).SetDelay(0.5f).SetEase(Ease::InQuad);
    Count(tween, counts);

    // This stops one frame before the delay runs out: nothing has moved or started, yet the tween
    // already counts as playing.
    RunFor(0.375f);
    EXPECT_EQ(t->position().x, 0.0f);
    EXPECT_EQ(counts.start, 0);
    EXPECT_TRUE(tween.IsPlaying());

    // One second has passed in all, 0.5 of it after the delay. The ease gives 0.5 * 0.5 = 0.25,
    // and a quarter of 8 is 2. Elapsed leaves the delay out.
    RunFor(0.625f);  // half way: InQuad gives a quarter
    EXPECT_FLOAT_EQ(t->position().x, 2.0f);
    EXPECT_EQ(counts.start, 1);
    EXPECT_FLOAT_EQ(tween.Elapsed(), 0.5f);

    RunFor(0.5f);
    EXPECT_FLOAT_EQ(t->position().x, 8.0f);
    EXPECT_EQ(counts.start, 1);
    EXPECT_EQ(counts.step, 1);
    EXPECT_EQ(counts.complete, 1);
    EXPECT_EQ(counts.kill, 1);
    EXPECT_FALSE(tween.IsActive());

    // More frames after the end prove that completion is not reported a second time.
    RunFor(0.5f);
    EXPECT_EQ(counts.complete, 1);
    ExpectNoErrors();
}

// Records made ahead of need are taken after any freed one, lowest first, as tweens made one by
// one would have laid them.
TEST_F(TweenTest, RecordsMadeAheadAreTakenAfterTheFreedOnesInTheirOrder) {
    Tween first = DOMoveX(t, 1.0f, 1.0f);
    Tween second = DOMoveX(t, 2.0f, 1.0f);
    ASSERT_EQ(first.handle().index, 0u);
    ASSERT_EQ(second.handle().index, 1u);
    // Record 0 becomes free here, while the second tween is alive and keeps record 1. The five
    // tweens made below therefore take 0 first and then 2 to 5.
    first.Kill();
    TweenManager::SetCapacity(5);
    std::vector<uint32_t> taken;
    for (int i = 0; i < 5; ++i) taken.push_back(DOMoveX(t, 3.0f, 1.0f).handle().index);
    EXPECT_EQ(taken, (std::vector<uint32_t>{0, 2, 3, 4, 5}));
}

TEST_F(TweenTest, TheDefaultEaseIsOutQuad) {
    // No ease is set. OutQuad at half time gives 1 - 0.5 * 0.5 = 0.75, so x is 3 on the way to 4.
    DOMoveX(t, 4.0f, 1.0f);
    RunFor(0.5f);
    EXPECT_FLOAT_EQ(t->position().x, 3.0f);
}

TEST_F(TweenTest, LoopsRestartYoyoAndIncrement) {
    struct Case {
        LoopType type;
        float afterOneAndAHalf;
        float atEnd;
    };
    // After 1.5 s the second loop is half done. Restart is at 0.5 again, Yoyo is at 0.5 on its way
    // back, and Incremental has added the first loop's 1 to its 0.5. The third Yoyo loop runs
    // forward, so it ends at 1, not at 0.
    for (const Case& c : {Case{LoopType::Restart, 0.5f, 1.0f}, Case{LoopType::Yoyo, 0.5f, 1.0f},
                          Case{LoopType::Incremental, 1.5f, 3.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // The tween of the pass before left the transform at its own end, so the start has to be
        // put back before the next one reads it.
        t->SetPosition(Vector3::zero);
        Counts counts;
        Tween tween = DOMoveX(t, 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(3, c.type);
        Count(tween, counts);
        RunFor(1.5f);
        EXPECT_FLOAT_EQ(t->position().x, c.afterOneAndAHalf);
        // Loop ends are counted one by one, while the start and the completion below are reported
        // once for the whole tween.
        EXPECT_EQ(counts.step, 1);
        EXPECT_EQ(tween.CompletedLoops(), 1);
        RunFor(1.5f);
        EXPECT_FLOAT_EQ(t->position().x, c.atEnd);
        EXPECT_EQ(counts.step, 3);
        EXPECT_EQ(counts.complete, 1);
        EXPECT_EQ(counts.start, 1);
    }
}

TEST_F(TweenTest, YoyoGoesBackAlongTheSameEase) {
    DOMoveX(t, 4.0f, 1.0f).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
    RunFor(1.5f);  // half way back: the ease at 0.5 from the end
    // At half way back the ease gives 0.25 of 4, which is 1. Easing the return afresh from 4 would
    // give 3 instead.
    EXPECT_FLOAT_EQ(t->position().x, 1.0f);
    RunFor(0.5f);
    EXPECT_FLOAT_EQ(t->position().x, 0.0f);
}

TEST_F(TweenTest, EndlessLoopsRunUntilKilledAndIgnoreComplete) {
    Counts counts;
    Tween tween = DOMoveX(t, 1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(-1);
    Count(tween, counts);
    // 1.75 s is three and a half loops of 0.5 s: three loop ends and a position half way through
    // the fourth.
    RunFor(1.75f);
    EXPECT_EQ(counts.step, 3);
    EXPECT_FLOAT_EQ(t->position().x, 0.5f);
    EXPECT_TRUE(std::isinf(tween.Duration()));

    // There is no last loop to jump to, so the call leaves the tween playing and no completion is
    // reported; Kill is what ends it.
    tween.Complete();
    EXPECT_TRUE(tween.IsPlaying());
    tween.Kill();
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(counts.complete, 0);
    EXPECT_EQ(counts.kill, 1);
}

TEST_F(TweenTest, FromJumpsToTheGivenValueAndPlaysBack) {
    t->SetPosition({1, 2, 0});
    // From swaps the roles: the given value becomes the start and the present position, (1, 2, 0),
    // becomes the end. Half way between x = 5 and x = 1 is 3.
    DOMove(t, Vector3(5, 2, 0), 1.0f).SetEase(Ease::Linear).From();
    EXPECT_EQ(t->position(), Vector3(5, 2, 0));  // at once, before any frame
    RunFor(0.5f);
    EXPECT_EQ(t->position(), Vector3(3, 2, 0));
    RunFor(0.5f);
    EXPECT_EQ(t->position(), Vector3(1, 2, 0));

    // An explicit start, and a relative one.
    t->SetLocalScale(Vector3::one);
    // With a value, From replaces the start and keeps the end, so the scale runs from 0 to 2 on
    // all three axes.
    DOScale(t, 2.0f, 1.0f).SetEase(Ease::Linear).From(0.0f);
    EXPECT_EQ(t->localScale(), Vector3::zero);
    RunFor(1.0f);
    EXPECT_EQ(t->localScale(), Vector3(2, 2, 2));

    // The move above ended at y = 2, so the relative start is 2 + 3 = 5 and the tween returns to
    // 2.
    DOMoveY(t, 3.0f, 1.0f).From(true);  // from y + 3 back to y
    EXPECT_FLOAT_EQ(t->position().y, 5.0f);
    RunFor(1.0f);
    EXPECT_FLOAT_EQ(t->position().y, 2.0f);
}

TEST_F(TweenTest, RelativeEndIsAnOffsetReadWhenTheTweenStarts) {
    t->SetLocalPosition({1, 0, 0});
    DOLocalMoveX(t, 2.0f, 0.5f).SetRelative().SetDelay(0.25f);
    t->SetLocalPosition({4, 0, 0});  // moved before the tween starts: the offset applies from here
    RunFor(1.0f);
    // 4 + 2 = 6. Had the start been read when the tween was made, the result would be 3.
    EXPECT_FLOAT_EQ(t->localPosition().x, 6.0f);
}

TEST_F(TweenTest, SpeedBasedTimingDividesTheDistanceBySpeed) {
    // The last argument is a speed here, not a duration. The distance from the origin is 10, the
    // root of 36 + 64, and at 5 units a second it takes 2 s.
    Tween tween = DOMove(t, Vector3(6, 8, 0), 5.0f).SetSpeedBased().SetEase(Ease::Linear);
    RunFor(1.0f);
    EXPECT_FLOAT_EQ(tween.Duration(), 2.0f);
    EXPECT_EQ(t->position(), Vector3(3, 4, 0));
    RunFor(1.0f);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(t->position(), Vector3(6, 8, 0));
}

TEST_F(TweenTest, KillByTargetMidTween) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete);
        t->SetPosition(Vector3::zero);
        GameObject* other = GameObject::Create("Other");
        Counts counts;
        Tween tween = DOMoveX(t, 4.0f, 1.0f).SetEase(Ease::Linear);
        Count(tween, counts);
        DOScale(t, 3.0f, 1.0f);
        Tween untouched = DOMoveX(other->transform(), 4.0f, 1.0f);
        RunFor(0.5f);

        // Both tweens on this transform are counted, the move and the scale; the one on the other
        // object is left alone.
        EXPECT_EQ(TweenManager::Kill(t, complete), 2);
        EXPECT_FALSE(tween.IsActive());
        EXPECT_FALSE(TweenManager::IsTweening(t));
        EXPECT_FLOAT_EQ(t->position().x, complete ? 4.0f : 2.0f);
        EXPECT_EQ(counts.complete, complete ? 1 : 0);
        EXPECT_EQ(counts.kill, 1);
        EXPECT_TRUE(untouched.IsPlaying());

        RunFor(1.0f);  // nothing moves the killed tween's target any more
        EXPECT_FLOAT_EQ(t->position().x, complete ? 4.0f : 2.0f);
        EXPECT_EQ(counts.complete, complete ? 1 : 0);
        // Half a second holds four frames, hence four updates. Killing with completion writes the
        // end value and reports one more update, which makes five.
        EXPECT_EQ(counts.update, 4 + (complete ? 1 : 0));
        TweenManager::KillAll();
    }
}

TEST_F(TweenTest, IdsFindKillAndCompleteTweens) {
    Tween a = DOMoveX(t, 1.0f, 1.0f).SetId("walk");
    Tween b = DOScale(t, 2.0f, 1.0f).SetId(7);
    Tween c = DOMoveY(t, 1.0f, 1.0f).SetId("7");
    EXPECT_EQ(TweenManager::TweensById("walk").size(), 1u);
    EXPECT_EQ(TweenManager::TweensById(7).front(), b);

    // Completing jumps the scale to its end and also removes the tween. With the walk killed
    // below, the move along y is the one still active.
    EXPECT_EQ(TweenManager::CompleteById(7), 1);
    EXPECT_EQ(t->localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(TweenManager::KillById("walk"), 1);
    EXPECT_FALSE(a.IsActive());
    EXPECT_TRUE(c.IsActive());  // "7" is not 7
    EXPECT_EQ(TweenManager::TotalActiveTweens(), 1);
}

TEST_F(TweenTest, ATweenOnADestroyedObjectStopsWithoutCallingBack) {
    Counts counts;
    Tween tween = DOMoveX(t, 4.0f, 1.0f);
    Count(tween, counts);
    RunFor(0.5f);
    const int updates = counts.update;
    // Destroy takes effect after the coming frame's tweens have run, which is why one more update
    // is counted. After that the tween goes away without reporting a completion or a kill.
    Destroy(object);
    RunFor(1.0f);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(counts.update, updates + 1);  // the frame of the Destroy still ran
    EXPECT_EQ(counts.complete, 0);
    EXPECT_EQ(counts.kill, 0);
    EXPECT_EQ(TweenManager::TotalActiveTweens(), 0);
    ExpectNoErrors();
}

TEST_F(TweenTest, ADestroyedSetTargetStopsAGetterSetterTween) {
    float value = 0.0f;
    int completes = 0;
    // A tween made from a getter and a setter names no object itself; SetTarget ties its life to
    // one, so destroying that object stops the writes to value.
    Tween tween =
        To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f).SetTarget(object).OnComplete([&] {
            ++completes;
        });
    RunFor(0.25f);
    DestroyImmediate(object);
    RunFor(1.0f);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_LT(value, 1.0f);
    EXPECT_EQ(completes, 0);
}

// OnStart runs between the update's look at the target and the first write: a target it
// destroys is not written, alone or inside a sequence.
TEST_F(TweenTest, ATargetDestroyedByOnStartIsNotWritten) {
    for (const bool inSequence : {false, true}) {
        SCOPED_TRACE(inSequence ? "in a sequence" : "alone");
        GameObject* victim = GameObject::Create("Victim");
        int writes = 0;
        Tween tween =
            To([] { return 0.0f; }, [&](float) { ++writes; }, 1.0f, 1.0f).SetTarget(victim).OnStart([victim] {
                DestroyImmediate(victim);
            });
        // Handed to a sequence, the same tween is started by the sequence's update and not by its
        // own, and the rule has to hold there too.
        if (inSequence) NewSequence().Append(tween);
        RunFor(0.5f);
        EXPECT_EQ(writes, 0);
    }
    ExpectNoErrors();
}

// Until its next update the dead tween is still in the table under the destroyed target's
// address; an object made since at that address must not find it as its own.
TEST_F(TweenTest, ADestroyedTargetsTweenIsNotFoundUnderItsAddress) {
    // The addresses are taken while the objects live and are used afterwards as plain keys for the
    // lookups, never followed.
    const void* address = t;
    const void* objectAddress = object;
    Tween onTransform = DOMoveX(t, 4.0f, 1.0f);
    Tween onObject = To([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f).SetTarget(object);
    RunFor(0.25f);
    ASSERT_TRUE(TweenManager::IsTweening(address));
    // The transform goes together with its object, so both tweens lose their targets, and no
    // update runs before the lookups below.
    DestroyImmediate(object);
    for (const void* dead : {address, objectAddress}) {
        EXPECT_FALSE(TweenManager::IsTweening(dead));
        EXPECT_TRUE(TweenManager::TweensByTarget(dead).empty());
        EXPECT_EQ(TweenManager::Kill(dead), 0);
        EXPECT_EQ(TweenManager::Complete(dead), 0);
    }
    // The next update drops both dead tweens, after which their handles report inactive.
    RunFor(0.25f);
    EXPECT_FALSE(onTransform.IsActive());
    EXPECT_FALSE(onObject.IsActive());
    ExpectNoErrors();
}

TEST_F(TweenTest, UnscaledTweensPlayWhileTimeScaleIsZero) {
    Time::SetTimeScale(0.0f);
    GameObject* window = GameObject::Create("Window");
    Tween scaled = DOScale(t, 0.0f, 0.5f);
    // SetUpdate(true) puts the delay as well as the play on unscaled time: 0.25 + 0.5 is the 0.75
    // s run below, while the other tween gets no time at all.
    Tween unscaled = DOScale(window->transform(), 0.0f, 0.5f).SetUpdate(true).SetDelay(0.25f);
    RunFor(0.75f);
    EXPECT_FALSE(unscaled.IsActive());
    EXPECT_EQ(window->transform()->localScale(), Vector3::zero);
    EXPECT_TRUE(scaled.IsPlaying());
    EXPECT_EQ(scaled.Elapsed(), 0.0f);
    EXPECT_EQ(t->localScale(), Vector3::one);

    Time::SetTimeScale(2.0f);  // game time runs double
    // Two frames at double speed give 0.5 s of game time, the whole length of the scaled tween.
    RunFor(0.25f);
    EXPECT_FALSE(scaled.IsActive());
}

TEST_F(TweenTest, ACallbackThatThrowsIsLoggedAndTheTweenGoesOn) {
    int completes = 0;
    DOMoveX(t, 1.0f, 0.5f).OnUpdate([] { throw std::runtime_error("update went wrong"); }).OnComplete([&] {
        ++completes;
    });
    RunFor(0.5f);
    EXPECT_FLOAT_EQ(t->position().x, 1.0f);
    EXPECT_EQ(completes, 1);
    // Half a second is four frames and the callback throws in each of them, yet the position still
    // reaches its end.
    EXPECT_EQ(CountLog("update went wrong"), 4);
}

TEST_F(TweenTest, ControlsFromInsideItsOwnCallbacks) {
    // Complete from OnUpdate: runs once the update is over, and completes only once.
    int completes = 0;
    Tween a = DOMoveX(t, 1.0f, 1.0f).OnComplete([&] { ++completes; });
    // The callback keeps its own copy of the handle, and that copy controls the same tween.
    a.OnUpdate([a] { a.Complete(); });
    // Kill from OnStart: nothing moves.
    GameObject* other = GameObject::Create("Other");
    Tween b = DOMoveX(other->transform(), 1.0f, 1.0f);
    b.OnStart([b] { b.Kill(); });
    // A tween made by a callback starts at the next update.
    Tween made;
    // This scale takes two frames, so the next tween is made during the second Step. It stays at 0
    // elapsed in that update and is half way, from 2 to 2.5, one frame later.
    DOScale(t, 2.0f, 0.25f).OnComplete([&] { made = DOScale(t, 3.0f, 0.25f).SetEase(Ease::Linear); });

    Step(kDt);
    EXPECT_EQ(completes, 1);
    EXPECT_FLOAT_EQ(t->position().x, 1.0f);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    EXPECT_EQ(other->transform()->position().x, 0.0f);

    Step(kDt);
    EXPECT_EQ(t->localScale(), Vector3(2, 2, 2));
    EXPECT_TRUE(made.IsPlaying());
    EXPECT_EQ(made.Elapsed(), 0.0f);
    Step(kDt);
    EXPECT_EQ(t->localScale(), Vector3(2.5f, 2.5f, 2.5f));
}

TEST_F(TweenTest, PausePlayGotoRestartAndRewind) {
    Counts counts;
    // Without auto-kill the tween stays alive after completing, which the Restart and Rewind below
    // depend on.
    Tween tween = DOMoveX(t, 4.0f, 1.0f).SetEase(Ease::Linear).SetAutoKill(false);
    Count(tween, counts);
    RunFor(0.25f);
    tween.Pause();
    RunFor(0.5f);
    EXPECT_FLOAT_EQ(t->position().x, 1.0f);
    EXPECT_FALSE(tween.IsPlaying());

    // The flag makes the tween play on from the new place despite the pause, so the last 0.25 s
    // carries it to completion.
    tween.Goto(0.75f, true);
    EXPECT_FLOAT_EQ(t->position().x, 3.0f);
    RunFor(0.25f);
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_TRUE(tween.IsActive());  // kept: not auto-killed
    EXPECT_EQ(counts.complete, 1);

    // Restart goes back to the beginning and plays at once, and both the start and the completion
    // are reported a second time.
    tween.Restart();
    EXPECT_FLOAT_EQ(t->position().x, 0.0f);
    RunFor(1.0f);
    EXPECT_EQ(counts.start, 2);
    EXPECT_EQ(counts.complete, 2);

    // Rewind goes back too but leaves the tween stopped: half a second later x is still 0.
    tween.Rewind();
    EXPECT_FLOAT_EQ(t->position().x, 0.0f);
    RunFor(0.5f);
    EXPECT_FLOAT_EQ(t->position().x, 0.0f);
}

TEST_F(TweenTest, FadesColoursAndAnchoredMovesOfInterfaceAndRenderObjects) {
    GameObject* panel = GameObject::Create("Panel");
    auto* rect = panel->AddComponent<ui::RectTransform>();
    auto* group = panel->AddComponent<ui::CanvasGroup>();
    auto* image = panel->AddComponent<ui::Image>();
    auto* sprite = object->AddComponent<SpriteRenderer>();
    // The group starts from 0 so that its fade has a way to go; the image and the sprite fade from
    // the white they have by default.
    group->SetAlpha(0.0f);
    int counter = 0;

    DOFade(group, 1.0f, 0.5f).SetEase(Ease::Linear);
    DOFade(image, 0.0f, 0.5f).SetEase(Ease::Linear);
    DOColor(sprite, Color(0, 0, 1, 0), 0.5f).SetEase(Ease::Linear);
    DOAnchorPos(rect, Vector2(100, -40), 0.5f).SetEase(Ease::Linear);
    To([&] { return counter; }, [&](int v) { counter = v; }, 10, 0.5f).SetEase(Ease::Linear);
    RunFor(0.25f);
    EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
    EXPECT_EQ(image->color(), Color(1, 1, 1, 0.5f));
    EXPECT_EQ(sprite->color(), Color(0.5f, 0.5f, 1, 0.5f));
    EXPECT_EQ(rect->anchoredPosition(), Vector2(50, -20));
    EXPECT_EQ(counter, 5);

    // Killed by the object they were made on.
    EXPECT_EQ(TweenManager::Kill(group), 1);
    EXPECT_EQ(TweenManager::Kill(rect), 1);
    RunFor(0.25f);
    EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
    EXPECT_EQ(rect->anchoredPosition(), Vector2(50, -20));
    EXPECT_EQ(image->color(), Color(1, 1, 1, 0));
    EXPECT_EQ(counter, 10);
}

TEST_F(TweenTest, DelayedCallIgnoresTimeScale) {
    Time::SetTimeScale(0.0f);
    int calls = 0;
    DelayedCall(0.5f, [&] { ++calls; });
    // One frame short of the half second, the call has not been made yet, though game time stands
    // still throughout.
    RunFor(0.375f);
    EXPECT_EQ(calls, 0);
    RunFor(0.125f);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, PunchAndShakeSettleWhereTheyStarted) {
    t->SetLocalScale(Vector3::one);
    t->SetLocalPosition({2, 3, 0});
    DOPunchScale(t, Vector3(0.5f, 0.5f, 0.0f), 1.0f);
    DOShakePosition(t, 1.0f, 0.5f);
    bool moved = false;
    // Seven of the eight frames are watched. The shake must stay within its strength of 0.5, with
    // a little room for rounding, and the eighth frame must bring both values back exactly.
    for (int i = 0; i < 7; ++i) {
        Step(kDt);
        moved = moved || !(t->localScale() == Vector3::one) || !(t->localPosition() == Vector3(2, 3, 0));
        EXPECT_LE((t->localPosition() - Vector3(2, 3, 0)).magnitude(), 0.5f + 1e-4f);
    }
    EXPECT_TRUE(moved);
    Step(kDt);
    EXPECT_EQ(t->localScale(), Vector3::one);
    EXPECT_EQ(t->localPosition(), Vector3(2, 3, 0));
}

TEST_F(TweenTest, RotateTakesTheShortWayUnlessAskedNot) {
    // From 350 to 10 the short way is 20 degrees forward, which passes 0 at half time; the long
    // way would pass 180.
    t->SetEulerAngles({0, 0, 350});
    DORotate(t, Vector3(0, 0, 10), 1.0f).SetEase(Ease::Linear);
    RunFor(0.5f);
    EXPECT_NEAR(t->eulerAngles().z, 0.0f, 1e-3);  // through 0, not back through 180
    RunFor(0.5f);
    EXPECT_NEAR(t->eulerAngles().z, 10.0f, 1e-3);
}

TEST_F(TweenTest, BadInputIsRefused) {
    EXPECT_THROW(DOMove(nullptr, Vector3::one, 1.0f), ArgumentNullException);
    EXPECT_THROW(DOMoveX(t, 1.0f, std::nanf("")), ArgumentException);
    EXPECT_THROW(DOMoveX(t, 1.0f, 1.0f).SetDelay(INFINITY), ArgumentException);
    // A move along x tweens a single number, so a colour cannot serve as its start.
    EXPECT_THROW(DOMoveX(t, 1.0f, 1.0f).From(Color::red), ArgumentException);

    // A killed handle is inert.
    Tween tween = DOMoveX(t, 1.0f, 1.0f);
    tween.Kill();
    // Settings and controls on a killed handle do nothing and do not throw, so chained calls stay
    // harmless; the same goes for the handle below that never had a tween.
    tween.SetDelay(1.0f).Play();
    tween.Complete();
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(t->position().x, 0.0f);
    Tween none;
    EXPECT_FALSE(none.IsActive());
    none.Kill();
}

}  // namespace
}  // namespace engine::tween
