/*
 * Sends taps, drags and raw touches through the event system and checks which object receives them
 * and in what order. The fixture stacks two buttons on the same spot, the upper one inside a
 * canvas group, and counts clicks on each; tests then change the group, the sorting order or the
 * objects and see who takes the press. Tests that need the lower button alone hide the upper one
 * first or let raycasts through its group. A recorder component writes events down as words, for
 * the tests about order.
 */
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Finger.h"
#include "engine/input/Gestures.h"
#include "engine/input/Input.h"
#include "engine/testing/InputHelpers.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiTestScene.h"

namespace uitest {
namespace {

using engine::input::Input;
using engine::testing::ClickButton;

// Writes down every pointer event it gets, in order.
class Recorder : public MonoBehaviour,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    std::vector<std::string> events;
    void OnPointerEnter(PointerEventData&) override { events.push_back("enter"); }
    void OnPointerExit(PointerEventData&) override { events.push_back("exit"); }
    void OnPointerDown(PointerEventData&) override { events.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { events.push_back("up"); }
    // The click count is part of the word, so a double click cannot pass for a single one.
    void OnPointerClick(PointerEventData& e) override {
        events.push_back("click" + std::to_string(e.clickCount));
    }
    void OnBeginDrag(PointerEventData&) override { events.push_back("begin"); }
    void OnDrag(PointerEventData&) override {
        // Drag events in a row are written once, because their number depends on how many steps
        // the gesture takes and not on the order under test.
        if (events.empty() || events.back() != "drag") events.push_back("drag");
    }
    void OnEndDrag(PointerEventData&) override { events.push_back("end"); }
};

class PointerRoutingTest : public UiTestScene {
protected:
    // A button below, and over it a panel under a canvas group.
    void SetUp() override {
        UiTestScene::SetUp();
        below = Place<Button>("Below", canvas->transform(), 100, 100, 400, 400);
        below->onClick.AddListener([this] { ++belowClicks; });
        GameObject* group = GameObject::Create("Group", canvas->transform());
        // The group is stretched over the whole canvas, with anchors from 0 to 1 and no extra
        // size, so the same numbers place a button at the same spot inside it as outside.
        auto* groupRect = RectTransform::Ensure(group);
        groupRect->SetAnchorMin(Vector2::zero);
        groupRect->SetAnchorMax(Vector2::one);
        groupRect->SetSizeDelta(Vector2::zero);
        groupRect->SetAnchoredPosition(Vector2::zero);
        cover = group->AddComponent<CanvasGroup>();
        over = Place<Button>("Over", group->transform(), 100, 100, 400, 400);
        over->onClick.AddListener([this] { ++overClicks; });
    }
    Button* below = nullptr;
    Button* over = nullptr;
    CanvasGroup* cover = nullptr;
    int belowClicks = 0;
    int overClicks = 0;
};

TEST_F(PointerRoutingTest, CanvasGroupsDecideWhoGetsTheClick) {
    struct Case {
        const char* what;
        bool blocks, interactable;
        int over, below;
    } cases[] = {
        {"an ordinary group: the top button", true, true, 1, 0},
        {"a group that lets raycasts through: the button below", false, true, 0, 1},
        {"a locked group: nobody (it still catches the press)", true, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cover->SetBlocksRaycasts(c.blocks);
        cover->SetInteractable(c.interactable);
        // Both counters go back to 0 for each case, so the expected numbers stand alone.
        overClicks = belowClicks = 0;
        // The click is aimed at the place of the upper button, but whichever object catches the
        // press there gets it, which is how the lower one can end up clicked.
        ClickButton(over);
        EXPECT_EQ(overClicks, c.over);
        EXPECT_EQ(belowClicks, c.below);
    }
}

TEST_F(PointerRoutingTest, AHiddenOrDisabledPieceTakesNoClicks) {
    over->gameObject()->SetActive(false);
    // Both buttons cover the same spot, so aiming at the lower one succeeds just while the upper
    // one is out of the way. Three ways of removing it are tried in turn: inactive, not a raycast
    // target, and scaled to zero.
    ClickButton(below);
    EXPECT_EQ(belowClicks, 1);
    over->gameObject()->SetActive(true);
    over->GetComponent<Image>()->SetRaycastTarget(false);
    ClickButton(below);
    EXPECT_EQ(belowClicks, 2) << "an image that is not a raycast target lets the press through";
    over->GetComponent<Image>()->SetRaycastTarget(true);
    cover->transform()->SetLocalScale(Vector3::zero);
    ClickButton(below);
    EXPECT_EQ(belowClicks, 3) << "a piece scaled to nothing, as a hidden window is, lets the press through";
    EXPECT_EQ(overClicks, 0);
    cover->transform()->SetLocalScale(Vector3::one);
    // With the scale restored the upper button is in front again and takes the click aimed at the
    // one below.
    ClickButton(below);
    EXPECT_EQ(belowClicks, 3);
    EXPECT_EQ(overClicks, 1);
    belowClicks = 2;
    below->SetInteractable(false);
    EXPECT_FALSE(ClickButton(below) && belowClicks == 3);
    EXPECT_EQ(belowClicks, 2);
}

TEST_F(PointerRoutingTest, TheCanvasDrawnOnTopTakesTheClick) {
    // The popup's button fills the screen and its canvas has the higher sorting order. At -10 it
    // falls behind, and the same click reaches the button again.
    Canvas* top = MakeCanvas("Popup", 10);
    int popupClicks = 0;
    Place<Button>("PopupButton", top->transform(), 0, 0, 1080, 1920)->onClick.AddListener([&] {
        ++popupClicks;
    });
    ClickButton(over);
    EXPECT_EQ(popupClicks, 1);
    EXPECT_EQ(overClicks, 0);
    top->SetSortingOrder(-10);
    ClickButton(over);
    EXPECT_EQ(overClicks, 1);
}

// A nested canvas with a raycaster of its own answers only while it sorts on its own: drawing with
// its parent, its pieces rank among the parent's, so a canvas over both takes the click.
TEST_F(PointerRoutingTest, ANestedCanvasAnswersOnlyWhileItSortsOnItsOwn) {
    GameObject* nested = GameObject::Create("Nested", canvas->transform());
    RectTransform* rect = RectTransform::Ensure(nested);
    rect->SetAnchorMin(Vector2::zero);
    rect->SetAnchorMax(Vector2::one);
    rect->SetSizeDelta(Vector2::zero);
    auto* own = nested->AddComponent<Canvas>();
    nested->AddComponent<GraphicRaycaster>();
    int nestedClicks = 0;
    Place<Button>("NestedButton", nested->transform(), 600, 600, 300, 300)->onClick.AddListener([&] {
        ++nestedClicks;
    });
    Canvas* top = MakeCanvas("Popup", 5);
    int popupClicks = 0;
    Place<Button>("PopupButton", top->transform(), 600, 600, 300, 300)->onClick.AddListener([&] {
        ++popupClicks;
    });
    // The tap lies inside both buttons, which share one rectangle, so the sorting alone decides
    // who gets it.
    engine::testing::TapScreen({700, 700});
    EXPECT_EQ(popupClicks, 1) << "the popup is drawn over the canvas the nested one draws with";
    EXPECT_EQ(nestedClicks, 0);
    RunFor(0.5f);
    // Once it sorts on its own, the nested canvas compares its 10 with the popup's 5 and comes out
    // in front.
    own->SetOverrideSorting(true);
    own->SetSortingOrder(10);
    engine::testing::TapScreen({700, 700});
    EXPECT_EQ(nestedClicks, 1) << "sorting on its own over the popup, it takes the click";
    EXPECT_EQ(popupClicks, 1);
}

// An event trigger passes a press and its release on, and the button beside it still clicks.
TEST_F(PointerRoutingTest, AnEventTriggerPassesThePressAndTheReleaseOn) {
    auto* trigger = below->gameObject()->AddComponent<EventTrigger>();
    std::vector<std::string> seen;
    trigger->onPointerDown.AddListener([&] { seen.push_back("down"); });
    trigger->onPointerUp.AddListener([&] { seen.push_back("up"); });
    // The upper button covers the tapped point, so its group has to let the press through to reach
    // the trigger.
    cover->SetBlocksRaycasts(false);
    engine::testing::TapScreen({300, 300});
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "up"}));
    EXPECT_EQ(belowClicks, 1);
}

TEST_F(PointerRoutingTest, EventsArriveInTheirOrder) {
    auto* rec = Place("Pad", canvas->transform(), 600, 600, 300, 300)->gameObject()->AddComponent<Recorder>();
    engine::testing::TapScreen({700, 700});
    // For a touch, lifting the finger also ends the hover, which is why the exit comes last, after
    // the click.
    EXPECT_EQ(rec->events, (std::vector<std::string>{"enter", "down", "up", "click1", "exit"}));

    RunFor(0.5f);  // past the double-click time
    rec->events.clear();
    // The finger moves 150 px up and stays inside the pad, whose top edge is at 900, so the
    // release still lands on it.
    engine::testing::DragScreen({700, 700}, {700, 850}, 5);
    // The pad handles both the drag and the click, so the release still clicks it.
    EXPECT_EQ(rec->events,
              (std::vector<std::string>{"enter", "down", "begin", "drag", "up", "click1", "end", "exit"}));
}

TEST_F(PointerRoutingTest, DraggingAButtonInsideAScrollViewScrollsInsteadOfClicking) {
    over->gameObject()->SetActive(false);
    auto* view = Place<ScrollRect>("View", canvas->transform(), 0, 0, 1080, 1000);
    auto* content = RectTransform::Ensure(GameObject::Create("Content", view->transform()));
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({1, 1});
    content->SetPivot({0.5f, 1});
    // The content is 3000 high in a view of 1000, which leaves room to scroll by more than this
    // drag asks for.
    content->SetSizeDelta({0, 3000});
    content->SetAnchoredPosition(Vector2::zero);
    view->SetContent(content);
    view->SetHorizontal(false);
    // Without inertia the content stops with the finger, so its final offset can be compared with
    // a number.
    view->SetInertia(false);
    int clicks = 0;
    auto* item = Place<Button>("Item", content, 0, 0, 400, 200);
    item->onClick.AddListener([&] { ++clicks; });
    auto* itemRect = item->GetComponent<RectTransform>();
    itemRect->SetAnchorMin({0, 1});
    itemRect->SetAnchorMax({0, 1});
    itemRect->SetPivot({0, 1});
    itemRect->SetAnchoredPosition({100, -400});  // 400..600 px up the screen
    // If the item could not be pressed at all, zero clicks would prove nothing about the drag.
    ASSERT_TRUE(engine::testing::IsReachable(itemRect));

    // Six steps over 300 px are 50 px each. One is spent on starting the drag, and the other five
    // move the content by 250.
    engine::testing::DragScreen({300, 500}, {300, 800}, 6);
    EXPECT_EQ(clicks, 0);
    // The first step crosses the drag threshold and starts the drag; the rest move the content.
    EXPECT_NEAR(content->anchoredPosition().y, 250.0f, 1.0f);
    // The normalised position is 1 at the top and falls as the content moves up.
    EXPECT_GT(1.0f - view->verticalNormalizedPosition(), 0.0f);
}

TEST_F(PointerRoutingTest, APressedObjectDestroyedBeforeTheReleaseIsForgotten) {
    over->gameObject()->SetActive(false);
    // The touch is fed by hand, because the press and the release must come in different frames
    // with the Destroy between them.
    Input::FeedTouchBegin(0, {300, 300});
    Step();
    Object::Destroy(below->gameObject());
    Step();
    // The finger lifts after its button is gone: no click may arrive, and nothing may be logged as
    // an error.
    Input::FeedTouchEnd(0);
    Step();
    Step();
    EXPECT_EQ(belowClicks, 0);
    ExpectNoErrors();
}

TEST_F(PointerRoutingTest, AFingerThatGoesDownOverTheInterfaceIsFlaggedAtOnce) {
    over->gameObject()->SetActive(false);
    // Both flags start as the opposite of what is expected, so a handler that is never called
    // fails the test.
    bool downOverUi = false, downOverFarm = true;
    // One handler serves both fingers and picks the flag by height: the first touches at 300, on
    // the button, and the second at 1500, above it.
    engine::input::Gestures::OnFingerDown += [&](engine::input::Finger* f) {
        (f->screenPosition.y < 1000 ? downOverUi : downOverFarm) = f->StartedOverGui();
    };
    Input::FeedTouchBegin(0, {300, 300});
    Input::FeedTouchBegin(1, {300, 1500});
    Step();
    EventSystem* es = EventSystem::current();
    EXPECT_TRUE(es->IsPointerOverGameObject(0));
    EXPECT_FALSE(es->IsPointerOverGameObject(1));
    EXPECT_TRUE(downOverUi);
    EXPECT_FALSE(downOverFarm);
    // Passing true leaves out fingers that went down over the interface, so one of the two
    // remains.
    EXPECT_EQ(engine::input::Gestures::GetFingers(true).size(), 1u)
        << "the farm sees only the finger off the interface";
    Input::FeedTouchEnd(0);
    Input::FeedTouchEnd(1);
    Step();
    Step();
    // After the release a finger no longer counts as being over anything, even where it last
    // touched.
    EXPECT_FALSE(es->IsPointerOverGameObject(0));
}

TEST_F(PointerRoutingTest, PressingElsewhereDeselects) {
    over->gameObject()->SetActive(false);
    // A click also selects the button, which gives the tap on an empty part of the screen
    // something to clear.
    ClickButton(below);
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), below->gameObject());
    engine::testing::TapScreen({900, 1800});
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), nullptr);
}

}  // namespace
}  // namespace uitest
