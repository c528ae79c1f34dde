/*
 * Checks how anchors, pivot, size delta and anchored position combine into a rectangle, and how
 * that rectangle follows changes to its parents. Most tests build small trees under the overlay
 * canvas, where world units equal screen pixels, then compare corners or sizes with figures worked
 * out by hand. The last test adds a scaler, after which canvas units and pixels may differ.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "tests/engine/ui/UiTestScene.h"

namespace uitest {
namespace {

using RectTransformTest = UiTestScene;

// The size is a delta on top of the span between the anchors. With equal anchors it is the size
// itself, while on a stretched axis -20 under a parent 400 wide gives 380.
RectTransform* Child(Transform* parent, Vector2 aMin, Vector2 aMax, Vector2 pivot, Vector2 size,
                     Vector2 pos) {
    auto* rt = RectTransform::Ensure(GameObject::Create("Child", parent));
    rt->SetAnchorMin(aMin);
    rt->SetAnchorMax(aMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

TEST_F(RectTransformTest, AnchorsPivotAndSizePlaceTheRectangle) {
    auto* panel = Child(canvas->transform(), {0, 0}, {0, 0}, {0, 0}, {400, 200}, {100, 50});
    // The panel covers 100 to 500 across and 50 to 250 up. For the top-right case the pivot lands
    // at (500 - 10, 250 - 5), and taking off the size of 40 by 20 gives the lower-left corner
    // (450, 225).
    struct Case {
        const char* what;
        Vector2 aMin, aMax, pivot, size, pos;
        Rect expectedWorld;  // canvas = screen pixels
    } cases[] = {
        {"centre anchors, centre pivot",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, 50},
         {0, 0},
         {250, 125, 100, 50}},
        {"top-right corner, pivot top-right",
         {1, 1},
         {1, 1},
         {1, 1},
         {40, 20},
         {-10, -5},
         {450, 225, 40, 20}},
        {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -10}, {0, 0}, {110, 55, 380, 190}},
        {"stretched along x only", {0, 0.5f}, {1, 0.5f}, {0, 0.5f}, {0, 30}, {0, 10}, {100, 145, 400, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* rt = Child(panel, c.aMin, c.aMax, c.pivot, c.size, c.pos);
        Vector3 corners[4];
        rt->GetWorldCorners(corners);
        EXPECT_EQ(Vector2(corners[0]), c.expectedWorld.min());
        EXPECT_EQ(Vector2(corners[2]), c.expectedWorld.max());
        EXPECT_EQ(rt->anchoredPosition(), c.pos);
        // Removed at once, so the next case again starts with an empty panel.
        Object::DestroyImmediate(rt->gameObject());
    }
}

TEST_F(RectTransformTest, ResizingTheParentKeepsTheChildrensAnchoredPositions) {
    auto* panel = Child(canvas->transform(), {0, 0}, {0, 0}, {0, 0}, {400, 200}, {0, 0});
    auto* corner = Child(panel, {1, 1}, {1, 1}, {1, 1}, {40, 40}, {-10, -10});
    auto* fill = Child(panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* inFill = Child(fill, {1, 0}, {1, 0}, {1, 0}, {10, 10}, {0, 0});
    panel->SetSizeDelta({800, 600});
    EXPECT_EQ(corner->anchoredPosition(), Vector2(-10, -10));
    // The position is that of the pivot, here the top-right corner, so it sits 10 inside the new
    // 800 by 600 corner.
    EXPECT_EQ(Vector2(corner->position()), Vector2(790, 590));
    EXPECT_EQ(fill->rect().size(), Vector2(800, 600));
    // The resize has to pass through the stretched fill to reach this grandchild, which is
    // anchored to the lower-right corner of the fill.
    EXPECT_EQ(Vector2(inFill->position()), Vector2(800, 0));
    panel->SetPivot({0.5f, 0.5f});
    EXPECT_EQ(panel->anchoredPosition(), Vector2(0, 0)) << "a pivot change keeps the anchored position";
    // The rectangle is measured from the pivot, so a centred pivot puts its lower-left corner at
    // minus half the size.
    EXPECT_EQ(panel->rect(), Rect(-400, -300, 800, 600));
}

// The world corners are kept between asks: each change above a rectangle, or of its own
// rectangle, must show in the next answer as if worked out afresh with TransformPoint.
TEST_F(RectTransformTest, WorldCornersFollowEveryChangeAboveThem) {
    auto* outer = Child(canvas->transform(), {0, 0}, {0, 0}, {0, 0}, {400, 200}, {100, 50});
    auto* panel = Child(outer, {0, 0}, {0, 0}, {0, 0}, {300, 100}, {10, 10});
    auto* fill = Child(panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0});
    auto* elsewhere = Child(canvas->transform(), {0, 0}, {0, 0}, {0, 0}, {50, 50}, {700, 900});
    // Compares the kept corners with the local corners transformed one by one. The tolerance
    // allows for rounding along the two routes. Call it after each single change, since asking
    // fills the kept answer that the next change must then replace.
    const auto expectAfresh = [fill](const char* after) {
        SCOPED_TRACE(after);
        Vector3 local[4], corners[4];
        fill->GetLocalCorners(local);
        fill->GetWorldCorners(corners);
        for (int i = 0; i < 4; ++i) {
            const Vector3 expected = fill->TransformPoint(local[i]);
            EXPECT_NEAR(corners[i].x, expected.x, 1e-3f) << i;
            EXPECT_NEAR(corners[i].y, expected.y, 1e-3f) << i;
        }
    };
    expectAfresh("the first ask");
    outer->SetLocalPosition({30, 40, 0});
    expectAfresh("the grandparent moved");
    outer->SetLocalScale({2, 0.5f, 1});
    expectAfresh("the grandparent scaled");
    // Earlier changes stay in force, so from here the turn is checked beneath the uneven scale of
    // the grandparent.
    panel->SetLocalEulerAngles({0, 0, 30});
    expectAfresh("the parent turned");
    panel->SetSizeDelta({500, 260});
    expectAfresh("the parent resized (the fill is stretched)");
    fill->SetSizeDelta({-4, -60});
    expectAfresh("its own size changed");
    fill->SetPivot({0, 1});
    expectAfresh("its own pivot changed");
    panel->SetParent(elsewhere, false);
    expectAfresh("its parent moved under another");
    // The outer rectangle is no longer above the fill, so moving it must leave the corners
    // matching the new chain of parents.
    outer->SetLocalPosition({1, 2, 0});
    expectAfresh("the former grandparent moved");
}

TEST_F(RectTransformTest, OffsetsAndSizeHelpersAgree) {
    auto* rt = Child(canvas->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    // Insets of 10 and 30 take 40 off the width, and 20 and 40 take 60 off the height.
    EXPECT_EQ(rt->rect().size(), Vector2(1080 - 40, 1920 - 60));
    EXPECT_EQ(rt->offsetMin(), Vector2(10, 20));
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 500);
    EXPECT_FLOAT_EQ(rt->rect().width, 500);
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 100, 50);
    Vector3 c[4];
    rt->GetWorldCorners(c);
    // Corner 1 is the top left and corner 0 the lower left: the top edge lies 100 below the top of
    // the canvas, and the bottom edge 50 lower.
    EXPECT_FLOAT_EQ(c[1].y, 1920 - 100);
    EXPECT_FLOAT_EQ(c[0].y, 1920 - 150);
}

TEST_F(RectTransformTest, TheScalerMatchesWidthOrHeightInLogSpace) {
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({750, 1334});
    // At 1500 by 1334 the width ratio is 2 and the height ratio 1. Match 0 takes the width, match
    // 1 the height, and 0.5 gives 2 to the power 0.5, about 1.414.
    struct Case {
        int w, h;
        float match, factor;
    } cases[] = {
        {750, 1334, 0.3f, 1.0f},        {1500, 1334, 0.0f, 2.0f},
        {1500, 1334, 1.0f, 1.0f},       {1500, 1334, 0.5f, 1.41421356f},  // halfway in log space, not 1.5
        {750, 2668, 0.5f, 1.41421356f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.match);
        Screen::SetResolution(c.w, c.h);
        scaler->SetMatchWidthOrHeight(c.match);
        // No frame runs here, so the new resolution and match must be applied before the factor is
        // read.
        Canvas::ForceUpdateCanvases();
        EXPECT_NEAR(canvas->scaleFactor(), c.factor, 1e-5f);
        EXPECT_NEAR(canvas->rectTransform()->rect().width, c.w / c.factor, 1e-2f);
    }
}

}  // namespace
}  // namespace uitest
