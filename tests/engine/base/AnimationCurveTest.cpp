#include "engine/base/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/base/Exceptions.h"
#include "engine/base/JsonUtility.h"

namespace engine {
namespace {

TEST(AnimationCurveTest, FactoriesAndHermiteSegments) {
    EXPECT_FLOAT_EQ(AnimationCurve::Linear(0, 0, 2, 4).Evaluate(0.5f), 1.0f);
    // Flat ends: the smooth step 3s^2 - 2s^3.
    AnimationCurve smooth = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.25f), 0.15625f);
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(AnimationCurve::Constant(0, 1, 3).Evaluate(0.7f), 3.0f);

    // Out tangent 0, in tangent 2 over one second: h01 + 2 h11 at s = 0.5 is 0.5 - 0.25.
    AnimationCurve curve{Keyframe(0, 0, 0, 0), Keyframe(1, 1, 2, 0)};
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 0.25f);
    // Over two seconds the tangents (per second) weigh twice as much.
    AnimationCurve wide{Keyframe(0, 0, 0, 0), Keyframe(2, 1, 1, 0)};
    EXPECT_FLOAT_EQ(wide.Evaluate(1.0f), 0.25f);

    // An infinite tangent holds the value until the next key.
    const float inf = std::numeric_limits<float>::infinity();
    AnimationCurve stepped{Keyframe(0, 1, 0, inf), Keyframe(1, 5, 0, 0)};
    EXPECT_EQ(stepped.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(stepped.Evaluate(1.0f), 5.0f);

    EXPECT_EQ(AnimationCurve().Evaluate(3.0f), 0.0f);
    EXPECT_EQ(AnimationCurve{Keyframe(2, 7)}.Evaluate(-3.0f), 7.0f);
}

TEST(AnimationCurveTest, WeightedKeysBendTheSegment) {
    AnimationCurve plain{Keyframe(0, 0, 0, 1), Keyframe(1, 1, 1, 0)};
    // A third of the segment on both handles is the plain Hermite shape.
    const float third = Keyframe::kDefaultWeight;
    AnimationCurve thirds{Keyframe(0, 0, 0, 1, third, third), Keyframe(1, 1, 1, 0, third, third)};
    // Flat tangents with long handles hold the ends longer: slower out of the first key.
    AnimationCurve heavy{Keyframe(0, 0, 0, 0, 0.9f, 0.9f), Keyframe(1, 1, 0, 0, 0.9f, 0.9f)};
    AnimationCurve light{Keyframe(0, 0, 0, 0, 0.1f, 0.1f), Keyframe(1, 1, 0, 0, 0.1f, 0.1f)};
    for (float x : {0.1f, 0.3f, 0.5f, 0.8f}) EXPECT_NEAR(thirds.Evaluate(x), plain.Evaluate(x), 1e-5) << x;
    EXPECT_LT(heavy.Evaluate(0.2f), light.Evaluate(0.2f));
    EXPECT_NEAR(heavy.Evaluate(0.5f), 0.5f, 1e-5);
    EXPECT_NEAR(heavy.Evaluate(1.0f), 1.0f, 1e-6);
}

TEST(AnimationCurveTest, WrapModesOutsideTheKeys) {
    struct Case {
        WrapMode mode;
        float time;
        float expected;
    };
    for (const Case& c : {Case{WrapMode::Loop, 1.25f, 0.25f}, Case{WrapMode::Loop, -0.25f, 0.75f},
                          Case{WrapMode::PingPong, 1.25f, 0.75f}, Case{WrapMode::PingPong, -0.25f, 0.25f},
                          Case{WrapMode::Clamp, 2.0f, 1.0f}, Case{WrapMode::ClampForever, -1.0f, 0.0f},
                          Case{WrapMode::Default, 5.0f, 1.0f}}) {
        AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 1);
        curve.preWrapMode = c.mode;
        curve.postWrapMode = c.mode;
        EXPECT_NEAR(curve.Evaluate(c.time), c.expected, 1e-5) << static_cast<int>(c.mode) << " at " << c.time;
    }
}

TEST(AnimationCurveTest, EditingKeys) {
    AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 1);
    EXPECT_EQ(curve.AddKey(0.5f, 2.0f), 1);
    EXPECT_EQ(curve.AddKey(0.5f, 3.0f), -1);  // a key is already there
    EXPECT_EQ(curve.length(), 3);
    EXPECT_EQ(curve.AddKey(-1.0f, 4.0f), 0);

    // Moved past its neighbours it is re-sorted; onto another key's time it keeps its own.
    EXPECT_EQ(curve.MoveKey(0, Keyframe(2.0f, 9.0f)), 3);
    EXPECT_EQ(curve[3].value, 9.0f);
    EXPECT_EQ(curve.MoveKey(3, Keyframe(0.5f, 8.0f)), 3);
    EXPECT_EQ(curve[3].time, 2.0f);
    EXPECT_EQ(curve[3].value, 8.0f);

    curve.RemoveKey(3);
    EXPECT_EQ(curve.length(), 3);
    EXPECT_THROW(curve.RemoveKey(3), ArgumentOutOfRangeException);
    EXPECT_THROW(curve.MoveKey(-1, Keyframe()), ArgumentOutOfRangeException);
    EXPECT_THROW(curve[5], IndexOutOfRangeException);
    EXPECT_THROW(curve.AddKey(std::nanf(""), 1.0f), ArgumentException);

    // Key 1 at (0.5, 2) between (0, 0) and (1, 1): weight 1 takes the slope through them.
    curve.SmoothTangents(1, 1.0f);
    EXPECT_FLOAT_EQ(curve[1].inTangent, 1.0f);
    EXPECT_FLOAT_EQ(curve[1].outTangent, 1.0f);
    Keyframe k = curve[1];
    k.inTangent = 2.0f;
    k.outTangent = 4.0f;
    curve.MoveKey(1, k);
    curve.SmoothTangents(1, 0.0f);  // weight 0 evens the key's own tangents out
    EXPECT_FLOAT_EQ(curve[1].inTangent, 3.0f);
    EXPECT_FLOAT_EQ(curve[1].outTangent, 3.0f);
}

struct CurveAsset {
    AnimationCurve curve;
    float speed = 1.0f;
};
ENGINE_RECORD(CurveAsset, curve, speed)

TEST(AnimationCurveTest, RecordForm) {
    CurveAsset asset{AnimationCurve::EaseInOut(0, 0, 2, 1), 3.0f};
    asset.curve.postWrapMode = WrapMode::Loop;
    const std::string text = JsonUtility::ToJson(asset);
    EXPECT_NE(text.find("\"keys\":[{\"time\":0.0,\"value\":0.0,\"inTangent\":0.0,\"outTangent\":0.0,"),
              std::string::npos);
    EXPECT_NE(text.find("\"postWrapMode\":2"), std::string::npos);
    EXPECT_TRUE(JsonUtility::FromJson<CurveAsset>(text).curve == asset.curve);

    // Authored data may list keys in any order.
    auto loaded = JsonUtility::FromJson<CurveAsset>(
        R"({"curve":{"keys":[{"time":1,"value":1},{"time":0,"value":0},{"time":"NaN","value":5}]}})");
    ASSERT_EQ(loaded.curve.length(), 2);
    EXPECT_EQ(loaded.curve[0].time, 0.0f);
    EXPECT_EQ(loaded.curve.Evaluate(1.0f), 1.0f);

    CurveAsset kept = asset;
    EXPECT_THROW(JsonUtility::FromJsonOverwrite(R"({"curve":{"keys":[{"time":"soon"}]}})", kept),
                 ArgumentException);
    EXPECT_TRUE(kept.curve == asset.curve);
}

}  // namespace
}  // namespace engine
