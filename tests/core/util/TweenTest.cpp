/*
 * Drives single tweens directly with Advance, without a manager or frames. A step adds time,
 * applies the ease, reports an update and, at the end, a finish, after which the tween is stopped
 * for good. Recorder stores the callbacks in order, so the tests can check both the values and
 * which calls a stop, a pause or a zero duration lets through. The last tests cover the
 * configuration and its keys.
 */
#include "core/util/Tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "core/util/Easings.h"
#include "engine/base/Exceptions.h"
#include "engine/testing/EngineTest.h"

using QTR_Framework::Easings;
using QTR_Framework::Tween;

namespace {

// What the callbacks saw, in order: "u<value>" per update, "f" per finish.
struct Recorder {
    std::vector<std::string> calls;
    std::vector<float> values;
    Tween::Callback Update() {
        // The callback holds a pointer to this recorder, so the recorder must outlive the tween
        // and must not be moved.
        return [this](Tween& t) {
            // Calls and values go to separate lists, so the order can be compared without
            // repeating the numbers.
            calls.push_back("u");
            values.push_back(t.Value());
        };
    }
    Tween::Callback Finish() {
        return [this](Tween&) { calls.push_back("f"); };
    }
};

Tween MakeLinear(Recorder& rec, float start, float end, float duration) {
    // The unique id plays no part here, since these tweens are not registered anywhere.
    return Tween(Tween::Config("t", start, end, duration), &Easings::ComputeLinear, rec.Update(),
                 rec.Finish());
}

TEST(TweenTest, StepsReportEachValueThenFinish) {
    Recorder rec;
    Tween tween = MakeLinear(rec, 0.0f, 10.0f, 1.0f);
    // Quarters are exact in binary, so four steps reach exactly 1.0 and the values can be compared
    // without tolerance.
    for (int i = 0; i < 4; ++i) tween.Advance(0.25f);

    EXPECT_EQ(rec.values, (std::vector<float>{2.5f, 5.0f, 7.5f, 10.0f}));
    // The last step still reports its value before the finish.
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"u", "u", "u", "u", "f"}));
    EXPECT_EQ(tween.CurrentState(), Tween::State::Stopped);
    EXPECT_FLOAT_EQ(tween.Progress(), 1.0f);
    // Both deltas describe the last step and remain readable after the tween has stopped.
    EXPECT_FLOAT_EQ(tween.DeltaProgress(), 0.25f);
    EXPECT_FLOAT_EQ(tween.DeltaValue(), 2.5f);

    tween.Advance(0.25f);  // a stopped tween no longer moves
    EXPECT_EQ(rec.calls.size(), 5u);
}

TEST(TweenTest, FirstDeltaIsMeasuredFromTheStartValue) {
    Recorder rec;
    Tween tween = MakeLinear(rec, 100.0f, 110.0f, 1.0f);
    EXPECT_FLOAT_EQ(tween.Value(), 100.0f);
    tween.Advance(0.5f);
    EXPECT_FLOAT_EQ(tween.Value(), 105.0f);
    // 105 − 100 = 5. Measured from zero, the first delta would be 105.
    EXPECT_FLOAT_EQ(tween.DeltaValue(), 5.0f);
}

TEST(TweenTest, EaseIsAppliedUnclamped) {
    Recorder rec;
    Tween tween(Tween::Config("t", 0.0f, 10.0f, 1.0f), &Easings::ComputeEaseInBack, rec.Update(),
                rec.Finish());
    // Early in this ease the result is negative. Clamping it to 0..1 would give 0 and hide the
    // pull-back.
    tween.Advance(0.2f);
    EXPECT_FLOAT_EQ(tween.Value(), 10.0f * Easings::ComputeEaseInBack(0.2f));
    EXPECT_LT(tween.Value(), 0.0f);  // Back overshoots below the start
}

// One stop action with the callbacks it may cause and the value it leaves behind.
struct StopRow {
    Tween::StopAction action;
    std::vector<std::string> calls;
    float value;
};

// Found by GoogleTest through its name, so a failing row prints its action instead of raw bytes.
void PrintTo(const StopRow& row, std::ostream* os) { *os << "action " << static_cast<int>(row.action); }

class TweenStopTest : public ::testing::TestWithParam<StopRow> {};

TEST_P(TweenStopTest, StopActionDecidesTheCallbacks) {
    Recorder rec;
    Tween tween = MakeLinear(rec, 0.0f, 10.0f, 1.0f);
    tween.Advance(0.25f);
    // Drops the update from the step above, so only the calls made by Stop are compared.
    rec.calls.clear();

    tween.Stop(GetParam().action);
    EXPECT_EQ(rec.calls, GetParam().calls);
    EXPECT_FLOAT_EQ(tween.Value(), GetParam().value);
    EXPECT_EQ(tween.CurrentState(), Tween::State::Stopped);

    // Uses the action that would call the most, so any reaction to a second stop would be seen.
    tween.Stop(Tween::StopAction::CompleteInterpolationAndCallFinish);  // twice: nothing more
    EXPECT_EQ(rec.calls, GetParam().calls);
}

// All rows start at 2.5, a quarter of the way to 10. Only completing moves the value, and only
// that action sends an update before the finish.
INSTANTIATE_TEST_SUITE_P(
    Actions, TweenStopTest,
    ::testing::Values(StopRow{Tween::StopAction::CompleteInterpolationAndCallFinish, {"u", "f"}, 10.0f},
                      StopRow{Tween::StopAction::CallFinish, {"f"}, 2.5f},
                      StopRow{Tween::StopAction::DoNothing, {}, 2.5f}));

TEST(TweenTest, PausedTweenKeepsItsTimeAndResumesFromThere) {
    Recorder rec;
    Tween tween = MakeLinear(rec, 0.0f, 10.0f, 1.0f);
    tween.Advance(0.25f);
    tween.Pause();
    // This step is ignored, so the time stays at 0.25 and the next quarter leads to the middle,
    // 5.0.
    tween.Advance(0.5f);
    EXPECT_EQ(tween.CurrentState(), Tween::State::Paused);
    EXPECT_FLOAT_EQ(tween.Time(), 0.25f);

    tween.Resume();
    tween.Advance(0.25f);
    EXPECT_FLOAT_EQ(tween.Value(), 5.0f);

    tween.Stop(Tween::StopAction::DoNothing);
    tween.Resume();  // a stopped tween stays stopped
    EXPECT_EQ(tween.CurrentState(), Tween::State::Stopped);
}

TEST(TweenTest, ZeroDurationEndsAtItsEndValueOnTheFirstStep) {
    // A step of zero matters as well: zero time over zero duration would be 0 / 0, giving NaN for
    // the progress.
    for (float step : {0.0f, 0.016f}) {
        Recorder rec;
        Tween tween = MakeLinear(rec, 3.0f, 7.0f, 0.0f);
        tween.Advance(step);
        EXPECT_EQ(rec.calls, (std::vector<std::string>{"u", "f"})) << step;
        EXPECT_FLOAT_EQ(tween.Value(), 7.0f) << step;
        EXPECT_FLOAT_EQ(tween.Progress(), 1.0f) << step;
        EXPECT_TRUE(std::isfinite(tween.DeltaProgress())) << step;
    }
}

TEST(TweenTest, ConfigKeysAndLength) {
    Tween::Config plain("fade", 5.0f, 2.0f, 1.5f, true);
    EXPECT_EQ(plain.Id(), "fade");
    EXPECT_EQ(plain.UniqueId(), "fade");
    // The length is the distance between the values, |2 − 5| = 3. It is neither negative nor
    // related to the duration of 1.5.
    EXPECT_FLOAT_EQ(plain.Length(), 3.0f);
    EXPECT_TRUE(plain.UseUnscaledTime());
    EXPECT_EQ(plain.OwnerObject(), nullptr);

    // The cast selects the constructor that takes an owner, where null is refused. Without an
    // owner the other constructor is used.
    EXPECT_THROW(Tween::Config(static_cast<engine::GameObject*>(nullptr), "fade", 0, 1, 1),
                 engine::ArgumentNullException);
    // The ease is required, and its absence is reported at construction instead of on the first
    // step.
    EXPECT_THROW(Tween(plain, nullptr, nullptr, nullptr), engine::ArgumentNullException);
}

class TweenConfigOwnerTest : public engine::testing::EngineTest {};

TEST_F(TweenConfigOwnerTest, OwnedConfigIsKeyedByInstanceIdAndId) {
    engine::GameObject* owner = engine::GameObject::Create("Owner");
    Tween::Config config(owner, "fade", 0.0f, 1.0f, 1.0f);
    EXPECT_EQ(config.Id(), "fade");
    // An object with instance id 42 would give "42fade", so equal ids on two objects do not
    // collide.
    EXPECT_EQ(config.UniqueId(), std::to_string(owner->GetInstanceID()) + "fade");
    EXPECT_EQ(config.OwnerObject(), owner);
    EXPECT_FALSE(config.UseUnscaledTime());
}

}  // namespace
