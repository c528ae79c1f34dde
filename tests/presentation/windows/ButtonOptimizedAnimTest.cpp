/*
 * Drives a button through its selection states with fed mouse and touch input and checks the scale
 * and the colours of the images under it. Pressing shrinks the button and leaves colours alone,
 * disabling greys the images, and returning to normal restores the colours recorded when the
 * button was first shown. Input takes effect only on a later Step or RunFrames, whereas
 * SetInteractable acts at once.
 */
#include "presentation/windows/ButtonOptimizedAnim.h"

#include <gtest/gtest.h>

#include "engine/base/Color.h"
#include "engine/base/Vector3.h"
#include "engine/input/Input.h"
#include "engine/testing/UiHelpers.h"
#include "engine/ui/EventSystem.h"
#include "tests/presentation/windows/WidgetScene.h"

namespace widgettest {
namespace {

using engine::Color;
using engine::Vector3;
using engine::input::Input;

// The four colours differ from one another in alpha or hue, so a swapped, blended or unrestored
// colour shows up in a comparison.
const Color kGrey{0.78f, 0.78f, 0.78f, 0.5f};
const Color kBody{0.2f, 0.4f, 0.6f, 1.0f};
const Color kIcon{1.0f, 0.9f, 0.1f, 1.0f};
const Color kHidden{0.3f, 0.3f, 0.3f, 0.8f};

// A button whose target graphic has an icon child and a hidden badge child.
class ButtonOptimizedAnimTest : public WidgetScene {
protected:
    void Build(bool interactable) {
        body = Place("FreeItemButton", 400, 800, 300, 150, true);
        body->SetColor(kBody);
        icon = engine::GameObject::Create("Icon", body->transform())->AddComponent<engine::ui::Image>();
        icon->SetColor(kIcon);
        // The icon must not catch the pointer, so that input at the centre lands on the body.
        icon->SetRaycastTarget(false);
        engine::GameObject* badge = engine::GameObject::Create("Badge", body->transform());
        hidden = badge->AddComponent<engine::ui::Image>();
        hidden->SetColor(kHidden);
        badge->SetActive(false);
        button = body->gameObject()->AddComponent<ButtonOptimizedAnim>();
        button->SetInteractable(interactable);
        // Activated last, so the button's first enable finds the children, their colours and the
        // interactable flag in place.
        body->gameObject()->SetActive(true);
    }

    Vector3 Scale() const { return button->transform()->localScale(); }
    void ExpectColors(Color b, Color i, Color h) const {
        EXPECT_EQ(body->color(), b);
        EXPECT_EQ(icon->color(), i);
        EXPECT_EQ(hidden->color(), h);
    }
    engine::Vector2 Center() const { return engine::testing::ScreenCenterOf(body->rectTransform()); }

    engine::ui::Image* body = nullptr;
    engine::ui::Image* icon = nullptr;
    engine::ui::Image* hidden = nullptr;
    ButtonOptimizedAnim* button = nullptr;
};

TEST_F(ButtonOptimizedAnimTest, EachStateSetsItsScaleAndOnlyNormalAndDisabledTouchColours) {
    Build(true);
    EXPECT_EQ(Scale(), Vector3(1, 1, 1));
    ASSERT_EQ(button->targetImages.size(), 3u);  // the hidden badge included
    ExpectColors(kBody, kIcon, kHidden);

    Input::FeedMousePosition(Center());
    Step();
    EXPECT_EQ(button->currentSelectionState(), engine::ui::SelectionState::Highlighted);
    EXPECT_EQ(Scale(), Vector3(1, 1, 1));
    // The mouse is moved away so that hovering does not carry over into the touch that follows.
    Input::FeedMousePosition({5, 5});
    Step();

    Input::FeedTouchBegin(0, Center());
    Step();
    EXPECT_EQ(button->currentSelectionState(), engine::ui::SelectionState::Pressed);
    // Only x and y shrink; z stays 1.
    EXPECT_EQ(Scale(), Vector3(0.95f, 0.95f, 1));
    ExpectColors(kBody, kIcon, kHidden);

    Input::FeedTouchEnd(0, Center());
    RunFrames(2);
    Input::FeedMousePosition({5, 5});  // the finger also moved the mouse there
    Step();
    EXPECT_EQ(button->currentSelectionState(), engine::ui::SelectionState::Selected);
    EXPECT_EQ(Scale(), Vector3(1, 1, 1));

    // Greying replaces each colour outright, the hidden badge's too.
    button->SetInteractable(false);
    EXPECT_EQ(Scale(), Vector3(1, 1, 1));
    ExpectColors(kGrey, kGrey, kGrey);

    // The earlier tap left the button selected. Without clearing that, it would go back to
    // Selected, which does not touch colours, and the grey would stay.
    engine::ui::EventSystem::current()->SetSelectedGameObject(nullptr);
    button->SetInteractable(true);
    EXPECT_EQ(button->currentSelectionState(), engine::ui::SelectionState::Normal);
    ExpectColors(kBody, kIcon, kHidden);
}

// The authored colours have to be recorded before the first greying. Otherwise grey would be
// stored as normal and enabling the button could not bring the colours back.
TEST_F(ButtonOptimizedAnimTest, AButtonFirstShownDisabledKeepsItsAuthoredColoursAsNormal) {
    Build(false);
    ExpectColors(kGrey, kGrey, kGrey);
    // The list follows the order of the images: body, icon, then the hidden badge.
    EXPECT_EQ(button->normalColors, (std::vector<Color>{kBody, kIcon, kHidden}));

    button->SetInteractable(true);
    ExpectColors(kBody, kIcon, kHidden);
    EXPECT_EQ(Scale(), Vector3(1, 1, 1));
}

}  // namespace
}  // namespace widgettest
