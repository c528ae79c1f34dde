/*
 * Drives a horizontal pager with hand-made pointer events, the event system and simulated swipes,
 * and checks where its content rests. While dragging, the content follows the finger; on release
 * the pager stores the release position and a target page, and later frames move the content from
 * one to the other. The target adds the travel, the finger's last delta and a bias of 400 in the
 * direction of travel, divides by the page width and rounds to a whole page. Tests therefore read
 * EndTargetVector at once and the position after some frames.
 */
#include "presentation/windows/UIDragger.h"

#include <gtest/gtest.h>

#include "engine/base/Vector3.h"
#include "engine/testing/InputHelpers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"
#include "tests/presentation/windows/WidgetScene.h"

namespace widgettest {
namespace {

using engine::Vector3;
using engine::ui::PointerEventData;

// A pager over the whole screen whose content rests at (0, 50, 0), pages 1000 wide.
class UIDraggerTest : public WidgetScene {
protected:
    void SetUp() override {
        WidgetScene::SetUp();
        engine::ui::Image* area = Place("ItemLog", 0, 0, 1080, 1920, true);
        content = engine::GameObject::Create("Content", area->transform())->transform();
        content->SetLocalPosition({0, 50, 0});
        pager = area->gameObject()->AddComponent<UIDragger>();
        pager->DragTarget = content;
        // Waking comes last, when DragTarget is already set.
        area->gameObject()->SetActive(true);
    }

    PointerEventData Pointer(float x, float deltaX = 0.0f) {
        PointerEventData data(engine::ui::EventSystem::current());
        data.position = {x, 900};
        data.delta = {deltaX, 0};
        return data;
    }
    // A drag by hand: the finger from 540 to 540 + travel, its last frame moving by lastDelta.
    void Drag(float travel, float lastDelta) {
        auto begin = Pointer(540);
        pager->OnBeginDrag(begin);
        // The same event serves for the move and the release, so lastDelta still reaches
        // OnEndDrag(), where it counts towards the target.
        auto move = Pointer(540 + travel, lastDelta);
        pager->OnDrag(move);
        pager->OnEndDrag(move);
    }
    float X() const { return content->localPosition().x; }

    engine::Transform* content = nullptr;
    UIDragger* pager = nullptr;
};

TEST_F(UIDraggerTest, TheContentFollowsTheFingerSlowedByTheResistance) {
    pager->DragResistance = 0.5f;
    auto begin = Pointer(500);
    pager->OnBeginDrag(begin);
    EXPECT_TRUE(pager->IsDraging);
    auto move = Pointer(300);
    pager->OnDrag(move);
    // The finger moved 300 - 500 = -200, and a resistance of 0.5 halves that. The resting y of 50
    // is kept.
    EXPECT_EQ(content->localPosition(), Vector3(-100, 50, 0));
    RunFrames(5);  // no settling while the finger is down
    EXPECT_EQ(content->localPosition(), Vector3(-100, 50, 0));
}

TEST_F(UIDraggerTest, AReleaseSnapsToThePageItWasThrownTowards) {
    // Worked through with 1000-wide pages: -550 - 5 - 400 = -955 rounds to page -1, while -50 - 2
    // - 400 = -452 goes back to 0. A last delta of -60 makes it -510 and turns the page. Exact
    // halves go to the even page: 100 + 400 gives 0.5 and page 0, 1100 + 400 gives 1.5 and page 2.
    struct Case {
        const char* what;
        float travel, lastDelta;
        bool looped;
        float expectedX;
    } cases[] = {
        {"left past half a page: the next page", -550, -5, true, -1000},
        {"left a little: back to the page", -50, -2, true, 0},
        {"right a little: the bias carries it over", 150, 0, true, 1000},
        {"the finger's last movement counts", -50, -60, true, -1000},
        {"exactly half way right: the even page", 100, 0, true, 0},
        {"one and a half right: the even page", 1100, 0, true, 2000},
        {"one and a half left: the even page", -1100, 0, true, -2000},
        {"not looped: held at MaxX", 700, 0, false, 0},
        {"not looped: held at MinX", -2600, 0, false, -1000},
    };
    // The limits matter only for the cases that are not looped: 700 + 400 aims at page 1 and is
    // held at 0, -2600 - 400 aims at page -3 and is held at -1000.
    pager->MinX = -1000;
    pager->MaxX = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pager->Looped = c.looped;
        pager->ResetContent();
        Drag(c.travel, c.lastDelta);
        EXPECT_FALSE(pager->IsDraging);
        EXPECT_EQ(pager->EndTargetVector, Vector3(c.expectedX, 50, 0));
        // Settling will start from this stored point, which is the full travel because no frame
        // has run since the release.
        EXPECT_EQ(pager->EndDragObjectPosition, Vector3(c.travel, 50, 0));
    }
}

TEST_F(UIDraggerTest, AReleasedPageSettlesInAQuarterOfASecond) {
    Drag(-550, -5);
    EXPECT_EQ(X(), -550.0f);
    RunFor(0.125f);
    // Half of the quarter second is over, so the content is half way from -550 to -1000, at -775.
    EXPECT_NEAR(X(), -775.0f, 25.0f);
    RunFor(0.14f);
    EXPECT_EQ(content->localPosition(), Vector3(-1000, 50, 0));
    RunFor(1.0f);
    EXPECT_EQ(content->localPosition(), Vector3(-1000, 50, 0));
}

TEST_F(UIDraggerTest, AFingerDragThroughTheEventSystemTurnsThePage) {
    Step();
    // The travel is 600 to the left, and with the bias of 400 that rounds to page -1.
    engine::testing::DragScreen({800, 900}, {200, 900}, 10);
    EXPECT_FALSE(pager->IsDraging);
    EXPECT_LT(X(), -500.0f);
    EXPECT_EQ(pager->EndTargetVector, Vector3(-1000, 50, 0));
    RunFor(0.3f);
    EXPECT_EQ(content->localPosition(), Vector3(-1000, 50, 0));
}

TEST_F(UIDraggerTest, AFakeSwipeCountsItsDeltaTwiceAndSettlesFromFortyPercent) {
    struct Case {
        const char* what;
        float deltaLimit;
        int direction;  // -1 FakeSwipeLeft, 1 FakeSwipeRight
        float expectedX;
    } cases[] = {
        {"right on 800-wide pages", 800, 1, 800},
        {"left on 800-wide pages", 800, -1, -800},
        {"right on 1000-wide pages stays", 1000, 1, 0},
    };
    // Never clamped, even when not looped.
    pager->Looped = false;
    // Limits of 0 would hold the content at 0 if they were applied, so a target of 800 proves they
    // are not.
    pager->MinX = 0;
    pager->MaxX = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pager->DeltaLimit = c.deltaLimit;
        pager->ResetContent();
        c.direction > 0 ? pager->FakeSwipeRight() : pager->FakeSwipeLeft();
        // The swipe moves the content by 25. Counted twice and with the bias this is 450, which is
        // 0.56 of an 800-wide page and rounds to one page, but 0.45 of a 1000-wide one and rounds
        // to none.
        EXPECT_EQ(X(), 25.0f * c.direction);
        EXPECT_EQ(pager->EndTargetVector, Vector3(c.expectedX, 50, 0));
        RunFor(0.2f);
        EXPECT_EQ(X(), c.expectedX);
    }

    pager->DeltaLimit = 1000;
    pager->ResetContent();
    pager->FakeSwipe(700);  // (700 + 400 + 700) / 1000 = 1.8
    EXPECT_EQ(pager->EndTargetVector, Vector3(2000, 50, 0));
    Step();
    // Settling starts at 0.4 of the way from 0 to the target and gains 4 per second, so one frame
    // later it is at 0.4 + 4 * kFrameTime. The remaining 0.6 takes 0.15 s, which is why 0.2 s was
    // enough for the swipes above.
    EXPECT_NEAR(X(), 2000.0f * (0.4f + 4.0f * kFrameTime), 1.0f);
}

TEST_F(UIDraggerTest, ResetContentPutsTheContentBackAtZero) {
    Drag(-550, -5);
    RunFor(0.3f);
    pager->ResetContent();
    EXPECT_EQ(content->localPosition(), Vector3(0, 50, 0));
    // Further frames must not pull the content back to the old page.
    RunFor(0.5f);
    EXPECT_EQ(content->localPosition(), Vector3(0, 50, 0));
}

}  // namespace
}  // namespace widgettest
