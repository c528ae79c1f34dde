/*
 * Moves a transform along way points with path tweens and checks where it is after a known time,
 * then checks the path geometry by itself. A path tween starts from the transform's current
 * position, so the points given are those still ahead of it. The tests advance time in fixed
 * frames, and where exact times matter they choose a frame length that divides them evenly.
 * Covered are speed-based timing, curved, closed and relative paths, easing by a curve, and paths
 * with no or one point.
 */
#include "engine/tween/Path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/AnimationCurve.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "engine/testing/EngineTest.h"
#include "engine/tween/TweenShortcuts.h"

namespace engine::tween {
namespace {

class PathTweenTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        t = GameObject::Create("Particle")->transform();
    }
    Transform* t = nullptr;
};

TEST_F(PathTweenTest, AtSpeedItReachesEachWayPointAtItsDistanceOverTheSpeed) {
    // Unevenly spaced points on a line: the curve stays on it, so the distance along the path to
    // each point is its x, and at 2 units per second it is there at x / 2 seconds.
    Engine::SetFrameTime(0.125f);
    // The third argument is normally a duration; SetSpeedBased turns it into units per second, so
    // these 6 units take 3 seconds.
    Tween tween = DOPath(t, {{2, 0, 0}, {5, 0, 0}, {6, 0, 0}}, 2.0f, PathType::CatmullRom, 12)
                      .SetSpeedBased()
                      .SetEase(Ease::Linear);
    struct Stop {
        float seconds;
        float x;
    };
    float elapsed = 0.0f;
    for (const Stop& stop : {Stop{1.0f, 2.0f}, Stop{2.5f, 5.0f}, Stop{3.0f, 6.0f}}) {
        // RunFor advances by a span, not to a point in time, so the time already run is taken off.
        // The spans of 1, 1.5 and 0.5 seconds are 8, 12 and 4 whole frames.
        RunFor(stop.seconds - elapsed);
        elapsed = stop.seconds;
        EXPECT_NEAR(t->position().x, stop.x, 1e-4) << "at " << stop.seconds << " s";
        EXPECT_NEAR(t->position().y, 0.0f, 1e-6);
    }
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(PathTweenTest, OnACurveItMovesAtAnEvenSpeedThroughEveryWayPoint) {
    const float speed = 4.0f;
    const std::vector<Vector3> corners{{4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
    Tween tween = DOPath(t, corners, speed, PathType::CatmullRom, 12).SetSpeedBased().SetEase(Ease::Linear);
    Vector3 last = t->position();
    std::vector<float> closest(corners.size(), 1e9f);
    float travelled = 0.0f;
    int frames = 0;
    // The frame limit makes a tween that never ends fail the checks below instead of hanging the
    // run.
    while (tween.IsActive() && frames < 1000) {
        Step();
        ++frames;
        const Vector3 now = t->position();
        const float step = Vector3::Distance(last, now);
        travelled += step;
        // The last frame covers only what is left of the path and may be shorter, so it is not
        // held to the even speed.
        if (tween.IsActive()) {
            EXPECT_NEAR(step, speed * kFrameTime, speed * kFrameTime * 0.03f) << "frame " << frames;
        }
        for (size_t i = 0; i < corners.size(); ++i)
            closest[i] = std::min(closest[i], Vector3::Distance(now, corners[i]));
        last = now;
    }
    EXPECT_EQ(t->position(), corners.back());
    // Positions are seen once per frame, so a way point may fall between two of them; the nearest
    // one is then still less than a frame's travel away.
    for (float d : closest) EXPECT_LT(d, speed * kFrameTime);
    // The time taken is the length travelled at that speed.
    EXPECT_NEAR(frames * kFrameTime, travelled / speed, kFrameTime);
    // The three straight sides are 4 units each.
    EXPECT_GT(travelled, 12.0f);  // longer than the straight lines: it curves round the corners
}

TEST_F(PathTweenTest, EasedByAnAnimationCurve) {
    Engine::SetFrameTime(0.125f);
    // The curve gives 3p^2 - 2p^3 for progress p: at p = 0.25 that is 0.1875 - 0.03125 = 0.15625,
    // and 0.15625 of 8 units is 1.25.
    DOPath(t, {{8, 0, 0}}, 2.0f).SetEase(AnimationCurve::EaseInOut(0, 0, 1, 1));
    RunFor(0.5f);  // a quarter of the time: the curve's 0.15625
    EXPECT_NEAR(t->position().x, 1.25f, 1e-4);
    RunFor(0.5f);
    EXPECT_NEAR(t->position().x, 4.0f, 1e-4);
}

TEST_F(PathTweenTest, ClosedLocalPathsComeBackAndRelativePointsAreOffsets) {
    t->SetLocalPosition({1, 1, 0});
    // Added to the start (1, 1), the points become (3, 1) and (3, 3), and the closing side leads
    // back to (1, 1). Without SetRelative they would be used as local positions.
    DOLocalPath(t, {{2, 0, 0}, {2, 2, 0}}, 1.0f, PathType::Linear, 10, true)
        .SetRelative()
        .SetEase(Ease::Linear);
    RunFor(0.5f);  // half of 2 + 2 + sqrt(8): on the second side, sqrt(2) up it
    EXPECT_NEAR(t->localPosition().x, 3.0f, 1e-3);
    EXPECT_NEAR(t->localPosition().y, 1.0f + std::sqrt(2.0f), 1e-3);
    RunFor(0.5f);
    EXPECT_EQ(t->localPosition(), Vector3(1, 1, 0));
}

TEST_F(PathTweenTest, APathNeedsAWayPoint) {
    EXPECT_THROW(DOPath(t, {}, 1.0f), ArgumentException);
    EXPECT_THROW(Path({}, Path::Kind::Linear, 1, false), ArgumentException);
}

TEST(PathTest, DistancesAlongTheWayPoints) {
    Path linear({{0, 0, 0}, {3, 4, 0}, {3, 0, 0}}, Path::Kind::Linear, 10, true);
    EXPECT_FLOAT_EQ(linear.Length(), 12.0f);
    // The running distance at each point, 0, 5 and 5 + 4, plus one more entry for the closing side
    // of 3, so a closed path has one entry more than it has points.
    EXPECT_EQ(linear.PointDistances(), (std::vector<float>{0, 5, 9, 12}));
    // 7 is 2 units beyond the second point, on the way down from (3, 4) to (3, 0).
    EXPECT_EQ(linear.PointAtDistance(7.0f), Vector3(3, 2, 0));
    EXPECT_EQ(linear.PointAtDistance(-1.0f), Vector3(0, 0, 0));
    // Distances are clamped to the path; on a closed path the far end is the first point again, so
    // both clamps give the same place.
    EXPECT_EQ(linear.PointAtDistance(100.0f), Vector3(0, 0, 0));

    Path single({{1, 2, 3}}, Path::Kind::CatmullRom, 12, false);
    // One point makes no segment, so the length is 0 and any percentage has to return that point
    // without dividing by the length.
    EXPECT_EQ(single.Length(), 0.0f);
    EXPECT_EQ(single.PointAtPercentage(0.5f), Vector3(1, 2, 3));
}

}  // namespace
}  // namespace engine::tween
