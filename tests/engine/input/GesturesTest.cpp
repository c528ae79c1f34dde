/*
 * Checks finger gestures and the components built on them, by feeding raw touches and mouse input
 * and stepping the engine frame by frame. The first fixture records finger events as strings, so
 * that tests can compare their order. The second adds a camera, an event system and an interface
 * strip, for tests of panning and selecting on the farm. Fed input takes effect at the next Step,
 * so each state a test wants recognised needs a step of its own.
 */
#include "engine/input/Gestures.h"

#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/input/DragCamera.h"
#include "engine/input/Input.h"
#include "engine/input/SelectByFinger.h"
#include "engine/input/Selectable.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "engine/testing/EngineTest.h"
#include "engine/testing/InputHelpers.h"
#include "engine/ui/BaseInputModule.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using engine::Camera;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using engine::input::DragCamera;
using engine::input::Finger;
using engine::input::Gestures;
using engine::input::Input;
using engine::input::Selectable;
using engine::input::SelectByFinger;
using ::testing::ElementsAre;

namespace {

class GesturesTest : public engine::testing::EngineTest {
protected:
    // Records every finger event as "<event> <index>".
    void Record() {
        Gestures::OnFingerDown += [this](Finger* f) { events.push_back("down " + std::to_string(f->index)); };
        Gestures::OnFingerTap += [this](Finger* f) { events.push_back("tap " + std::to_string(f->index)); };
        Gestures::OnFingerSwipe +=
            [this](Finger* f) { events.push_back("swipe " + std::to_string(f->index)); };
        Gestures::OnFingerOld += [this](Finger* f) { events.push_back("old " + std::to_string(f->index)); };
        Gestures::OnFingerUp += [this](Finger* f) { events.push_back("up " + std::to_string(f->index)); };
    }
    // Filled by the handlers that Record adds, in the order the events are raised. Tests clear it
    // between phases.
    std::vector<std::string> events;
};

TEST_F(GesturesTest, AQuickTouchIsATapAndQuickTapsCountUp) {
    Record();
    int lastTapCount = 0;
    // Added next to the recording handler, which keeps working.
    Gestures::OnFingerTap += [&](Finger* f) { lastTapCount = f->tapCount; };
    engine::testing::TapScreen({500, 500}, 2);
    EXPECT_THAT(events, ElementsAre("down 2", "tap 2", "up 2"));
    EXPECT_EQ(lastTapCount, 1);
    // A different finger index, about 14 pixels away, still continues the count, so tap counts are
    // not kept per index.
    engine::testing::TapScreen({510, 490}, 4);
    EXPECT_EQ(lastTapCount, 2);
    // A pause of one second ends the run of taps, and the next one counts from 1 again.
    RunFor(1.0f);
    engine::testing::TapScreen({510, 490}, 4);
    EXPECT_EQ(lastTapCount, 1);

    events.clear();
    // 300 pixels of movement turn a quick touch into a swipe, and the tap event is not raised.
    engine::testing::DragScreen({100, 100}, {400, 100}, 3);
    EXPECT_THAT(events, ElementsAre("down 0", "swipe 0", "up 0"));
}

TEST_F(GesturesTest, ALongPressIsRecognisedFromRawTouchesOnceAndNotAfterMovingFar) {
    Record();
    Finger* held = nullptr;
    float ageAtOld = 0;
    Gestures::OnFingerOld += [&](Finger* f) {
        held = f;
        ageAtOld = f->age;
    };
    Input::FeedTouchBegin(0, {300, 300});
    Step();
    RunFor(0.4f);
    // 30 across and 40 up is 50 pixels, half the threshold used further down. The finger has been
    // down for about 0.45 seconds by the check and 0.55 after the next run, on either side of the
    // half-second limit.
    Input::FeedTouchMove(0, {330, 340});  // a small wobble is still a press
    RunFor(0.05f);
    EXPECT_EQ(held, nullptr);
    RunFor(0.1f);
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(held->old);
    EXPECT_GE(ageAtOld, 0.5f);
    // Allows the event to come up to two frames late, since age grows in whole frames.
    EXPECT_LT(ageAtOld, 0.5f + 2 * kFrameTime);
    // Holding on for another second must not raise the event again.
    RunFor(1.0f);
    Input::FeedTouchEnd(0);
    Step();
    EXPECT_THAT(events, ElementsAre("down 0", "old 0", "up 0"));  // held too long for a tap

    events.clear();
    Input::FeedTouchBegin(1, {300, 300});
    Step();
    Input::FeedTouchMove(1, {300, 450});  // past the 100-pixel threshold
    Step();
    // Back at the start the distance is zero, so the finger has to remember that it once went past
    // the threshold.
    Input::FeedTouchMove(1, {300, 300});  // and back: it has moved far once
    RunFor(1.0f);
    Input::FeedTouchEnd(1);
    Step();
    EXPECT_THAT(events, ElementsAre("down 1", "up 1"));
}

TEST_F(GesturesTest, APinchIsRecognisedFromRawTouches) {
    float product = 1.0f;
    int raised = 0;
    Gestures::OnPinch += [&](float scale) {
        product *= scale;
        ++raised;
    };
    Input::FeedTouchBegin(0, {400, 1000});
    Input::FeedTouchBegin(1, {600, 1000});
    Step();
    // The fingers part by 20 pixels a step. The scales 220/200, 240/220 and so on multiply out to
    // 400/200, so the product is 2 whatever the number of steps.
    for (int i = 1; i <= 10; ++i) {
        Input::FeedTouchMove(0, {400.0f - 10.0f * i, 1000});
        Input::FeedTouchMove(1, {600.0f + 10.0f * i, 1000});
        Step();
    }
    EXPECT_EQ(raised, 10);
    EXPECT_NEAR(product, 2.0f, 1e-4f);  // 200 pixels apart, then 400

    // Turning the pair a quarter turn about its centre while closing it to half.
    float twist = 0.0f;
    product = 1.0f;
    // Subscribed after the first pinch, so twist sums up the turn alone.
    Gestures::OnGesture +=
        [&](const std::vector<Finger*>& fingers) { twist += Gestures::GetTwistDegrees(fingers); };
    // Starts where the last loop ended, 200 pixels either side of (500, 1000). The radius shrinks
    // to 100 while finger 1 swings from the right to the top, 9 degrees a step, which counts as
    // positive.
    for (int i = 1; i <= 10; ++i) {
        const float angle = 3.14159265f / 2.0f * i / 10.0f;
        const float r = 200.0f - 10.0f * i;
        Input::FeedTouchMove(0, {500.0f - r * std::cos(angle), 1000.0f - r * std::sin(angle)});
        Input::FeedTouchMove(1, {500.0f + r * std::cos(angle), 1000.0f + r * std::sin(angle)});
        Step();
    }
    EXPECT_NEAR(product, 0.5f, 1e-3f);
    EXPECT_NEAR(twist, 90.0f, 0.1f);

    // One finger is no pinch.
    raised = 0;
    Input::FeedTouchEnd(1);
    Step();
    Input::FeedTouchMove(0, {100, 100});
    Step();
    EXPECT_EQ(raised, 0);
    // With a single finger there is no distance to compare, so the scale is the neutral 1.
    EXPECT_FLOAT_EQ(Gestures::GetPinchScale(Gestures::GetFingers()), 1.0f);
}

TEST_F(GesturesTest, TheMouseIsAFingerWhenNoTouchIsDown) {
    // Keeps touches from also acting as the mouse, so the two sources can be told apart.
    Input::SetSimulateMouseWithTouches(false);
    Record();
    Input::FeedMousePosition({20, 30});
    Input::FeedMouseButton(0, true);
    Step();
    ASSERT_EQ(Gestures::GetFingers().size(), 1u);
    // The mouse finger has index -1, which cannot clash with the touch indices used here.
    EXPECT_EQ(Gestures::GetFingers()[0]->index, -1);
    EXPECT_TRUE(Gestures::GetFingers()[0]->IsMouse());
    Input::FeedTouchBegin(0, {500, 500});  // a real touch takes over: the mouse finger lifts
    Step();
    EXPECT_THAT(events, ElementsAre("down -1", "tap -1", "up -1", "down 0"));
    EXPECT_EQ(Gestures::GetFingers()[0]->index, 0);

    Input::FeedTouchEnd(0);
    // Released first, so that the press after SetUseMouse(false) is a new one and would make a
    // finger if the mouse were still in use.
    Input::FeedMouseButton(0, false);
    Step();
    Step();
    Gestures::SetUseMouse(false);
    Input::FeedMouseButton(0, true);
    Step();
    EXPECT_TRUE(Gestures::GetFingers().empty());
}

// A camera over the farm (10 units tall on a 1080 x 1920 screen: 192 pixels per unit), and an
// interface strip over the bottom 300 pixels of the screen.
class FarmScreenTest : public GesturesTest {
protected:
    void SetUp() override {
        GesturesTest::SetUp();
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
        camera->SetOrthographicSize(5.0f);

        // Inside SetUp this local hides the fixture's list of recorded events.
        GameObject* events = GameObject::Create("EventSystem");
        events->AddComponent<engine::ui::EventSystem>();
        events->AddComponent<engine::ui::StandaloneInputModule>();
        GameObject* canvasObject = GameObject::Create("Canvas");
        canvasObject->AddComponent<engine::ui::RectTransform>();
        canvasObject->AddComponent<engine::ui::Canvas>();
        canvasObject->AddComponent<engine::ui::GraphicRaycaster>();
        GameObject* strip = GameObject::Create("Bottom bar", canvasObject->transform());
        auto* rect = strip->AddComponent<engine::ui::RectTransform>();
        // The anchors span the bottom edge, so a width delta of 0 means full width and 300 is the
        // height. There is no scaler on the canvas, so these are screen pixels.
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 0});
        rect->SetPivot({0.5f, 0});
        rect->SetSizeDelta({0, 300});
        rect->SetAnchoredPosition({0, 0});
        strip->AddComponent<engine::ui::Image>();
        // Runs a frame so that the interface is in place before the first touch.
        Step();
    }
    Camera* camera = nullptr;
    static constexpr float kPixelsPerUnit = 192.0f;
};

TEST_F(FarmScreenTest, ADragThatStartsOverTheInterfaceIsFlaggedAndTheFarmIgnoresIt) {
    auto* pan = camera->gameObject()->AddComponent<DragCamera>();
    GameObject* crop = GameObject::Create("crop");
    // Larger than the camera's view of 10 by about 5.6 units, so a touch that reaches the farm at
    // the centre would select the crop.
    crop->AddComponent<engine::physics::BoxCollider2D>()->SetSize({10, 10});
    auto* selectable = crop->AddComponent<Selectable>();
    auto* selector = GameObject::Create("selector")->AddComponent<SelectByFinger>();
    selector->selectOn = SelectByFinger::SelectType::FingerDown;

    bool flagged = false;
    std::vector<size_t> farmFingers;
    // Passing true leaves out fingers that started over the interface, so the recorded count
    // should be 0.
    Gestures::OnFingerUpdate += [&](Finger* f) {
        flagged = f->StartedOverGui();
        farmFingers.push_back(Gestures::GetFingers(true).size());
    };
    EXPECT_TRUE(Gestures::IsOverGui({540, 100}, 0));
    engine::testing::DragScreen({540, 100}, {540, 1100}, 5);  // from the bar up onto the farm
    // Each also passes on an empty list; the flag shows that the handler really ran.
    EXPECT_TRUE(flagged);
    EXPECT_THAT(farmFingers, ::testing::Each(0u));
    EXPECT_EQ(camera->transform()->position(), Vector3(0, 0, -10));
    EXPECT_FALSE(selectable->IsSelected());

    // 192 pixels down is one unit, and the camera moves the opposite way, up by one, so that the
    // farm follows the finger.
    engine::testing::DragScreen({540, 1100}, {540, 1100 - 192}, 4);  // on the farm: pans one unit
    EXPECT_EQ(camera->transform()->position(), Vector3(0, 1, -10));
    EXPECT_TRUE(selectable->IsSelected());

    pan->SetEnabled(false);  // switched off, as while an object is dragged
    engine::testing::DragScreen({540, 1100}, {540, 1300}, 4);
    EXPECT_EQ(camera->transform()->position(), Vector3(0, 1, -10));
}

TEST_F(FarmScreenTest, DragCameraKeepsThePointUnderTheFingerAndCanGlide) {
    auto* pan = camera->gameObject()->AddComponent<DragCamera>();
    // The z of 10 is the distance from the camera at z = -10 to the farm plane at z = 0.
    const Vector3 grabbed = camera->ScreenToWorldPoint({700, 1200, 10});
    Input::FeedTouchBegin(0, {700, 1200});
    Step();
    for (int i = 1; i <= 5; ++i) {
        Input::FeedTouchMove(0, {700.0f - 30 * i, 1200.0f + 20 * i});
        Step();
        // Measured again through the moved camera. After five steps the finger has gone 150 pixels
        // left and 100 up, so the camera must have gone about 0.78 units right and 0.52 down.
        const Vector3 under = camera->ScreenToWorldPoint({700.0f - 30 * i, 1200.0f + 20 * i, 10});
        EXPECT_NEAR(under.x, grabbed.x, 1e-4f);
        EXPECT_NEAR(under.y, grabbed.y, 1e-4f);
    }
    Input::FeedTouchEnd(0);
    Step();

    pan->sensitivity = 2.0f;
    pan->damping = 10.0f;
    pan->inertia = 0.9f;
    const Vector3 before = camera->transform()->position();
    // One unit of drag to the left at sensitivity 2 asks for two units to the right. Damping
    // spreads that over time, so the camera is still short of it at the lift.
    engine::testing::DragScreen({500, 1000}, {500 - kPixelsPerUnit, 1000}, 2);
    const Vector3 released = camera->transform()->position();
    EXPECT_GT(released.x, before.x);
    EXPECT_LT(released.x, before.x + 2.0f);  // damped: still catching up
    RunFor(0.5f);
    EXPECT_GT(camera->transform()->position().x, released.x);  // glides on after the lift
}

TEST_F(FarmScreenTest, TapsSelectTheObjectInFrontAndTapsOnNothingDeselect) {
    auto makeSelectable = [](const char* name, Vector3 at) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->AddComponent<engine::physics::BoxCollider2D>();
        return go->AddComponent<Selectable>();
    };
    Selectable* back = makeSelectable("back", {0, 0, 5});
    // The boxes overlap at (0.1, 0.1), where this one wins because z = 1 is nearer the camera than
    // z = 5. At x = -0.4 the tap misses it and hits the back one.
    Selectable* front = makeSelectable("front", {0.3f, 0, 1});
    auto* selector = GameObject::Create("selector")->AddComponent<SelectByFinger>();
    std::vector<std::string> seen;
    // Both handlers write to one list, which shows that the old object is deselected before the
    // new one is selected.
    Selectable::OnAnySelected += [&](Selectable* s, Finger*) { seen.push_back("+" + s->name()); };
    Selectable::OnAnyDeselected += [&](Selectable* s) { seen.push_back("-" + s->name()); };

    engine::testing::TapWorld({0.1f, 0.1f, 0});
    engine::testing::TapWorld({-0.4f, 0.1f, 0});  // only the back one is here
    engine::testing::TapWorld({3, 3, 0});         // nothing
    EXPECT_THAT(seen, ElementsAre("+front", "-front", "+back", "-back"));
    EXPECT_EQ(Selectable::IsSelectedCount(), 0);

    // A drag is no tap; a tap over the interface bar selects nothing.
    engine::testing::DragWorld({0.1f, 0.1f, 0}, {2, 2, 0}, 3);
    engine::testing::TapScreen({540, 100});
    // Still the four entries from the taps above.
    EXPECT_EQ(seen.size(), 4u);

    // Held by its finger while down, with deselect on up.
    selector->selectOn = SelectByFinger::SelectType::FingerDown;
    front->SetDeselectOnUp(true);
    engine::input::FingerFilter filter;
    // Narrows the filter to the finger that is holding front selected.
    filter.requiredSelectable = front;
    std::vector<size_t> held;
    Gestures::OnFingerUpdate += [&](Finger*) { held.push_back(filter.GetFingers().size()); };
    Input::FeedTouchBegin(0, engine::testing::WorldToScreen({0.1f, 0.1f, 0}));
    Step();
    EXPECT_TRUE(front->IsSelected());
    ASSERT_NE(front->selectingFinger(), nullptr);
    Input::FeedTouchEnd(0);
    Step();
    EXPECT_FALSE(front->IsSelected());
    EXPECT_EQ(front->selectingFinger(), nullptr);
    // One entry: the frame of the press counts one finger, and the frame of the lift adds no
    // further entry.
    EXPECT_THAT(held, ElementsAre(1u));
    EXPECT_FALSE(back->IsSelected());
}

// The base the game's selectable items derive from.
class ClickableThing : public engine::input::SelectableBehaviour {
public:
    // Counters rather than flags, so that a hook called twice would show.
    int selected = 0;
    int deselected = 0;

protected:
    void OnSelected(Finger*) override { ++selected; }
    void OnDeselected() override { ++deselected; }
};

TEST_F(FarmScreenTest, SelectableBehavioursHearTheirObjectsSelection) {
    GameObject* go = GameObject::Create("box");
    go->AddComponent<engine::physics::BoxCollider2D>();
    auto* thing = go->AddComponent<ClickableThing>();
    // The test adds no Selectable itself, so having one here is the behaviour's own doing.
    ASSERT_NE(thing->selectable(), nullptr);
    GameObject::Create("selector")->AddComponent<SelectByFinger>();

    engine::testing::TapWorld({0, 0, 0});
    EXPECT_EQ(thing->selected, 1);
    thing->selectable()->SetEnabled(false);  // disabling deselects
    EXPECT_EQ(thing->deselected, 1);
}

}  // namespace
