/*
 * Checks debug and gizmo shape drawing by the line segments it leaves in a recorder, not by
 * pixels. Each test calls a helper, then examines the number, order, colour, end points or
 * lifetime of the segments. Recordings pile up, so a test that draws several shapes clears them in
 * between, and many checks rely on the order in which a shape issues its lines. The last test
 * covers booleans kept as integers in PlayerPrefs.
 */
#include "qa/debug/AdvancedDebug.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/DebugDraw.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/testing/EngineTest.h"

namespace {

using engine::Bounds;
using engine::Color;
using engine::DebugDraw;
using engine::DebugLine;
using engine::Gizmos;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;
using QTR_Framework::AdvancedDebug;
using QTR_Framework::AdvancedGizmos;
using QTR_Framework::AdvancedPlayerPrefs;

constexpr float kTol = 1e-4f;

void ExpectNear(Vector3 a, Vector3 b, float tol = kTol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
// Exact comparison works because the colours are expected to come through unchanged, with no
// arithmetic on them.
bool SameColor(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

class AdvancedDebugTest : public engine::testing::EngineTest {
protected:
    // Returns a reference, not a copy, so later draws and clears show through it.
    const std::vector<DebugLine>& Lines() const { return DebugDraw::Recorded(); }
    std::size_t CountColor(Color c) const {
        std::size_t n = 0;
        for (const auto& l : Lines()) n += SameColor(l.color, c) ? 1 : 0;
        return n;
    }
};

// Larger shapes are sums of smaller ones. With 90 segments a circle, a cylinder is 3 × 90 + 8 =
// 278, a cone 2 × 90 + 4 = 184, an arrow that cone plus its shaft, 185, and a capsule 2 × 90 + 204
// = 384. Changing the circle's count therefore changes all of these. Duration and depth test are
// checked on every segment because a shape has to hand them on to its parts.
TEST_F(AdvancedDebugTest, EveryShapeIssuesItsFixedNumberOfSegmentsCarryingTheCallsDurationAndDepthTest) {
    engine::GameObject* go = engine::GameObject::Create("cube");
    struct Case {
        const char* shape;
        std::function<void()> draw;
        std::size_t segments;
    };
    const Color c{0.2f, 0.4f, 0.6f, 1.0f};
    const std::vector<Case> cases = {
        {"Point",
         [&] {
             AdvancedDebug::Point({1, 2, 3}, c, 2.0f, 5.0f, false);
         },
         3},
        {"Bounds",
         [&] {
             AdvancedDebug::Bounds(Bounds({0, 0, 0}, {2, 2, 2}), c, 5.0f, false);
         },
         12},
        {"LocalCube transform",
         [&] {
             AdvancedDebug::LocalCube(*go->transform(), {1, 1, 1}, c, {}, 5.0f, false);
         },
         12},
        {"LocalCube matrix",
         [&] {
             AdvancedDebug::LocalCube(Matrix4x4::identity(), {1, 1, 1}, c, {}, 5.0f, false);
         },
         12},
        {"Circle",
         [&] {
             AdvancedDebug::Circle({0, 0, 0}, {0, 1, 0}, c, 1.0f, 5.0f, false);
         },
         90},
        {"WireSphere",
         [&] {
             AdvancedDebug::WireSphere({0, 0, 0}, c, 1.0f, 5.0f, false);
         },
         108},
        {"Cylinder",
         [&] {
             AdvancedDebug::Cylinder({0, 0, 0}, {0, 3, 0}, c, 1.0f, 5.0f, false);
         },
         278},
        {"Cone",
         [&] {
             AdvancedDebug::Cone({0, 0, 0}, {0, 2, 0}, c, 30.0f, 5.0f, false);
         },
         184},
        {"Arrow",
         [&] {
             AdvancedDebug::Arrow({0, 0, 0}, {0, 0, 3}, c, 5.0f, false);
         },
         185},
        {"Capsule",
         [&] {
             AdvancedDebug::Capsule({0, 0, 0}, {0, 5, 0}, c, 1.0f, 5.0f, false);
         },
         384},
        {"DebugCapsule2D",
         [&] {
             AdvancedDebug::DebugCapsule2D({0, 0, 0}, {0, 5, 0}, c, 1.0f, 5.0f, false);
         },
         102},
    };
    for (const auto& k : cases) {
        DebugDraw::ClearRecorded();
        k.draw();
        EXPECT_EQ(Lines().size(), k.segments) << k.shape;
        for (const auto& l : Lines()) {
            EXPECT_FLOAT_EQ(l.duration, 5.0f) << k.shape;
            EXPECT_FALSE(l.depthTest) << k.shape;
        }
    }
}

// The substitution of white happens per part, not per call. The circles inside a cylinder, cone,
// arrow or capsule turn white while the remaining lines keep the clear colour, so a cylinder gives
// 3 × 90 = 270 white and 8 transparent. The two LocalCube overloads differ: the matrix one
// substitutes, the transform one does not.
TEST_F(AdvancedDebugTest, AClearColourTurnsWhiteOnlyWhereTheShapeSaysSo) {
    const Color clear{0, 0, 0, 0};
    engine::GameObject* go = engine::GameObject::Create("cube");
    struct Case {
        const char* shape;
        std::function<void()> draw;
        std::size_t white;
        std::size_t transparent;
    };
    const std::vector<Case> cases = {
        {"Point", [&] { AdvancedDebug::Point({}, clear); }, 3, 0},
        {"LocalCube matrix",
         [&] {
             AdvancedDebug::LocalCube(Matrix4x4::identity(), {1, 1, 1}, clear);
         },
         12, 0},
        {"Circle", [&] { AdvancedDebug::Circle({}, clear); }, 90, 0},
        {"Bounds",
         [&] {
             AdvancedDebug::Bounds(Bounds({}, {1, 1, 1}), clear);
         },
         0, 12},
        {"LocalCube transform",
         [&] {
             AdvancedDebug::LocalCube(*go->transform(), {1, 1, 1}, clear);
         },
         0, 12},
        {"WireSphere", [&] { AdvancedDebug::WireSphere({}, clear); }, 0, 108},
        {"DebugCapsule2D",
         [&] {
             AdvancedDebug::DebugCapsule2D({}, {0, 5, 0}, clear);
         },
         0, 102},
        {"Cylinder",
         [&] {
             AdvancedDebug::Cylinder({}, {0, 3, 0}, clear);
         },
         270, 8},
        {"Cone",
         [&] {
             AdvancedDebug::Cone({}, {0, 2, 0}, clear);
         },
         180, 4},
        {"Arrow",
         [&] {
             AdvancedDebug::Arrow({}, {0, 0, 3}, clear);
         },
         180, 5},
        {"Capsule",
         [&] {
             AdvancedDebug::Capsule({}, {0, 5, 0}, clear);
         },
         180, 204},
    };
    // For each shape the two expected numbers add up to its full segment count, for example 180 +
    // 204 = 384 for the capsule, so no segment may have a third colour.
    for (const auto& k : cases) {
        DebugDraw::ClearRecorded();
        k.draw();
        EXPECT_EQ(CountColor(Color::white), k.white) << k.shape;
        EXPECT_EQ(CountColor(clear), k.transparent) << k.shape;
    }
}

TEST_F(AdvancedDebugTest, CircleIsClosedAndLiesInThePlanePerpendicularToItsAxis) {
    const Vector3 centre{1, 2, 3};
    // The axis has unit length, so the dot product below is the actual distance of a point from
    // the circle's plane.
    const Vector3 axis = Vector3{1, 1, 0}.normalized();
    AdvancedDebug::Circle(centre, axis, Color::red, 2.0f);
    ASSERT_EQ(Lines().size(), 90u);
    ExpectNear(Lines().front().start, Lines().back().end);
    // Each segment starts where the one before it ended; with the first and last joined above, the
    // outline has no gap.
    for (std::size_t i = 1; i < Lines().size(); ++i) ExpectNear(Lines()[i].start, Lines()[i - 1].end);
    for (const auto& l : Lines()) {
        EXPECT_NEAR((l.start - centre).magnitude(), 2.0f, kTol);
        EXPECT_NEAR(Vector3::Dot(l.start - centre, axis), 0.0f, kTol);
    }
}

// Relies on the order of a cone's lines: 0 to 3 are the edge rays, 4 to 93 the base rim and 94 to
// 183 the middle ring.
TEST_F(AdvancedDebugTest, ConeRimsFollowTheOpeningAngle) {
    // 45 degrees: the base rim's radius equals the axis length; the middle ring half of it.
    AdvancedDebug::Cone({0, 0, 0}, {0, 2, 0}, Color::red);
    ASSERT_EQ(Lines().size(), 184u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(Lines()[i].end.y, 2.0f, kTol) << "edge ray " << i << " ends on the base plane";
        // At 45 degrees the ray is the hypotenuse of a triangle with two sides of 2, so its length
        // is 2 × √2, about 2.83.
        EXPECT_NEAR((Lines()[i].end - Lines()[i].start).magnitude(), 2.0f * std::sqrt(2.0f), 1e-3f);
    }
    EXPECT_NEAR((Lines()[4].start - Vector3{0, 2, 0}).magnitude(), 2.0f, 1e-3f);
    // The ring lies halfway along the axis, at height 1, where a 45-degree cone has radius 1.
    EXPECT_NEAR((Lines()[94].start - Vector3{0, 1, 0}).magnitude(), 1.0f, 1e-3f);

    // 0 degrees: the rays lie on the axis, each as long as it, and both rims shrink to a point.
    DebugDraw::ClearRecorded();
    AdvancedDebug::Cone({0, 0, 0}, {0, 2, 0}, Color::red, 0.0f);
    for (int i = 0; i < 4; ++i) ExpectNear(Lines()[i].end, {0, 2, 0});
    for (std::size_t i = 4; i < Lines().size(); ++i) EXPECT_NEAR(Lines()[i].start.x, 0.0f, kTol);
}

TEST_F(AdvancedDebugTest, ACapsuleShorterThanItsDiameterBecomesASphereAboutTheMidpoint) {
    // The ends are 1 apart and the diameter is 4, so there is no room for a straight part. Every
    // point must then lie within the radius of 2 around the midpoint at height 0.5.
    AdvancedDebug::Capsule({0, 0, 0}, {0, 1, 0}, Color::red, 2.0f);
    ASSERT_EQ(Lines().size(), 384u);
    const Vector3 mid{0, 0.5f, 0};
    for (const auto& l : Lines()) {
        EXPECT_LE((l.start - mid).magnitude(), 2.0f + 1e-3f);
        EXPECT_LE((l.end - mid).magnitude(), 2.0f + 1e-3f);
    }
    // A long one reaches exactly from start to end: the cap tips.
    DebugDraw::ClearRecorded();
    // The given points are the outer tips, not the cap centres: with length 6 and radius 1 the
    // centres fall at heights 1 and 5.
    AdvancedDebug::Capsule({0, 0, 0}, {0, 6, 0}, Color::red, 1.0f);
    // The starting values lie far outside the drawing, so the first point replaces both.
    float lo = 1e9f, hi = -1e9f;
    for (const auto& l : Lines())
        for (Vector3 p : {l.start, l.end}) {
            lo = std::min(lo, p.y);
            hi = std::max(hi, p.y);
        }
    EXPECT_NEAR(lo, 0.0f, 1e-3f);
    EXPECT_NEAR(hi, 6.0f, 1e-3f);
}

// The cylinder and capsule get a zero axis from two equal end points, the others directly. The
// collapse loses the radius as well: even the circle's points all fall on its centre. A NaN
// coordinate would fail too, since EXPECT_NEAR needs a difference within the tolerance and no
// comparison with NaN is true.
TEST_F(AdvancedDebugTest, AZeroAxisCollapsesEveryPointWithoutNaN) {
    AdvancedDebug::Circle({1, 1, 1}, Vector3::zero, Color::red);
    AdvancedDebug::Cylinder({1, 1, 1}, {1, 1, 1}, Color::red);
    AdvancedDebug::Capsule({1, 1, 1}, {1, 1, 1}, Color::red);
    AdvancedDebug::Cone({1, 1, 1}, Vector3::zero, Color::red);
    AdvancedDebug::Arrow({1, 1, 1}, Vector3::zero, Color::red);
    for (const auto& l : Lines()) {
        ExpectNear(l.start, {1, 1, 1});
        ExpectNear(l.end, {1, 1, 1});
    }
}

TEST_F(AdvancedDebugTest, LocalCubeMapsItsCornersThroughTheTransformOrMatrix) {
    engine::GameObject* go = engine::GameObject::Create("cube");
    go->transform()->SetPosition({10, 0, 0});
    go->transform()->SetLocalScale({2, 2, 2});
    AdvancedDebug::LocalCube(*go->transform(), {1, 1, 1}, Color::red);
    // Half of size 1 scaled by 2 is 1, so around x = 10 the cube spans 9 to 11. The first edge
    // runs along x from the lowest corner.
    ExpectNear(Lines()[0].start, {9, -1, -1});
    ExpectNear(Lines()[0].end, {11, -1, -1});
    DebugDraw::ClearRecorded();
    AdvancedDebug::LocalCube(Matrix4x4::TRS({10, 0, 0}, Quaternion::identity, {2, 2, 2}), {1, 1, 1},
                             Color::red);
    // The same placement given as a matrix must produce the same first edge; the twelfth, at index
    // 11, pins the end of the edge order.
    ExpectNear(Lines()[0].start, {9, -1, -1});
    ExpectNear(Lines()[11].end, {9, 1, 1});
}

TEST_F(AdvancedDebugTest, LinesLastTheirDurationOrTheirFrame) {
    AdvancedDebug::Point({}, Color::red);               // one frame
    AdvancedDebug::Point({}, Color::blue, 1.0f, 0.5f);  // half a second
    // Three lines for each point. The red ones have no duration and are gone after one step, which
    // leaves the three blue ones.
    EXPECT_EQ(DebugDraw::Visible().size(), 6u);
    Step();
    EXPECT_EQ(DebugDraw::Visible().size(), 3u);
    // Forty frames at 60 a second are about 0.67 s, past the half second of the blue lines.
    for (int i = 0; i < 40; ++i) Step();
    EXPECT_TRUE(DebugDraw::Visible().empty());
}

// The gizmo colour is shared state, so each helper has to put back the colour it found. Unlike its
// debug counterpart, the matrix form of LocalCube keeps a clear colour here.
TEST_F(AdvancedDebugTest, GizmosRestoreTheDrawersColourAndSubstituteOnlyInCircle) {
    const Color before{0.1f, 0.2f, 0.3f, 0.4f};
    const Color clear{0, 0, 0, 0};
    Gizmos::SetColor(before);
    engine::GameObject* go = engine::GameObject::Create("cube");
    // The order matters: the checks below go by position, with the first four calls keeping the
    // clear colour and the fifth, the circle, turning it white.
    const std::vector<std::function<void()>> calls = {
        [&] { AdvancedGizmos::Point({}, clear); },
        [&] {
            AdvancedGizmos::Bounds(Bounds({}, {1, 1, 1}), clear);
        },
        [&] {
            AdvancedGizmos::LocalCube(*go->transform(), {1, 1, 1}, clear);
        },
        [&] {
            AdvancedGizmos::LocalCube(Matrix4x4::identity(), {1, 1, 1}, clear);
        },
        [&] { AdvancedGizmos::Circle({}, clear); },
        [&] {
            AdvancedGizmos::Cylinder({}, {0, 1, 0}, Color::red);
        },
        [&] {
            AdvancedGizmos::Cone({}, {0, 1, 0}, Color::red);
        },
        [&] {
            AdvancedGizmos::Arrow({}, {0, 1, 0}, Color::red);
        },
        [&] {
            AdvancedGizmos::Capsule({}, {0, 3, 0}, Color::red);
        },
        [&] { AdvancedGizmos::TextPoint({}, "label"); },
        [&] {
            AdvancedGizmos::BracketIndicator({}, {1, 0, 0}, "label", Color::red);
        },
    };
    std::vector<std::size_t> counts;
    for (const auto& call : calls) {
        Gizmos::ClearRecorded();
        call();
        counts.push_back(Gizmos::Recorded().size());
        EXPECT_TRUE(SameColor(Gizmos::color(), before));
        // The count was pushed just above, so the size is the number of the current call, starting
        // at 1.
        if (counts.size() <= 4) {
            for (const auto& l : Gizmos::Recorded()) EXPECT_TRUE(SameColor(l.color, clear));
        }
        if (counts.size() == 5) {
            for (const auto& l : Gizmos::Recorded()) EXPECT_TRUE(SameColor(l.color, Color::white));
        }
    }
    // The shapes match the debug counts. The two label helpers record no lines, hence the zeros at
    // the end.
    EXPECT_EQ(counts, (std::vector<std::size_t>{3, 12, 12, 12, 90, 278, 184, 185, 384, 0, 0}));
}

// A zero axis falls back to a horizontal circle of full radius, where the debug version shrinks to
// a point.
TEST_F(AdvancedDebugTest, GizmoCircleWithAZeroAxisIsHorizontalAndGizmoArrowHasAThirdLongHead) {
    AdvancedGizmos::Circle({}, Vector3::zero, Color::red, 1.0f);
    for (const auto& l : Gizmos::Recorded()) EXPECT_NEAR(l.start.y, 0.0f, kTol);
    EXPECT_NEAR(Gizmos::Recorded()[0].start.magnitude(), 1.0f, kTol);

    Gizmos::ClearRecorded();
    AdvancedGizmos::Arrow({0, 0, 0}, {0, 0, 3}, Color::red);
    const auto& lines = Gizmos::Recorded();
    ASSERT_EQ(lines.size(), 185u);
    ExpectNear(lines[0].end, {0, 0, 3});
    // The head's edge rays start at the tip and end on its base plane, 0.999 back.
    for (int i = 1; i <= 4; ++i) {
        ExpectNear(lines[i].start, {0, 0, 3});
        // The head's length is 0.333 of the arrow's 3 units, which gives 0.999 and puts the base
        // plane at z = 2.001.
        EXPECT_NEAR(lines[i].end.z, 3.0f - 0.999f, 1e-3f);
        const Vector3 edge = lines[i].end - lines[i].start;
        // The edge points back from the tip, so it is measured against the reversed direction; 15
        // degrees is the angle between axis and edge, half the head's full opening.
        EXPECT_NEAR(Vector3::Angle(edge, {0, 0, -1}), 15.0f, 0.05f);
    }
}

TEST_F(AdvancedDebugTest, BooleanPreferencesAreOneAndZero) {
    struct Case {
        const char* key;
        int stored;  // -1: missing
        bool withDefault;
        bool defaultValue;
        bool expected;
    };
    // Exactly 1 reads as true, so a stored 2 is false. A default applies to a missing key alone: a
    // stored 0 beats a default of true, and without a default a missing key is false.
    const Case cases[] = {
        {"holds2", 2, false, false, false}, {"holds1", 1, false, false, true},
        {"missing", -1, true, true, true},  {"missing", -1, false, false, false},
        {"holds0", 0, true, true, false},
    };
    for (const auto& k : cases) {
        // Deleting first makes the -1 rows truly missing, whatever an earlier run or row left
        // under that key.
        engine::PlayerPrefs::DeleteKey(k.key);
        if (k.stored >= 0) engine::PlayerPrefs::SetInt(k.key, k.stored);
        const bool got = k.withDefault ? AdvancedPlayerPrefs::GetBool(k.key, k.defaultValue)
                                       : AdvancedPlayerPrefs::GetBool(k.key);
        EXPECT_EQ(got, k.expected) << k.key << " " << k.stored;
    }
    AdvancedPlayerPrefs::SetBool("flag", true);
    EXPECT_TRUE(AdvancedPlayerPrefs::GetBool("flag"));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("flag"), 1);
    AdvancedPlayerPrefs::SetBool("flag", false);
    // The fallback of 7 tells a stored 0 from a key that was removed.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("flag", 7), 0);
}

}  // namespace
