// Toggles, sliders and scroll views as the player uses them.
#include <gtest/gtest.h>

#include "engine/testing/InputHelpers.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiTestScene.h"

namespace uitest {
namespace {

using engine::testing::Click;
using WidgetTest = UiTestScene;

TEST_F(WidgetTest, TogglesInAGroupKeepExactlyOneOn) {
    auto* group = canvas->gameObject()->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> log;
    for (int i = 0; i < 3; ++i) {
        auto* t =
            Place<Toggle>("Tab" + std::to_string(i), canvas->transform(), 100.0f + 300 * i, 100, 200, 100);
        // The starting state is set before the listener is added, so the log holds just what the
        // clicks cause.
        t->SetIsOn(i == 0);
        t->SetGroup(group);
        // The index is captured by value because the listener outlives the loop pass, while the
        // log is shared by reference.
        t->onValueChanged.AddListener(
            [&log, i](bool on) { log.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(t);
    }
    Click(toggles[2]->gameObject());
    // The order matters: the group switches the old toggle off before the new one reports that it
    // is on.
    EXPECT_EQ(log, (std::vector<std::string>{"0-", "2+"}));
    Click(toggles[2]->gameObject());
    EXPECT_TRUE(toggles[2]->isOn()) << "the last one on cannot be switched off";
    group->SetAllowSwitchOff(true);
    Click(toggles[2]->gameObject());
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(WidgetTest, ASliderFollowsThePointerAndReportsTheRelease) {
    auto* slider = Place<Slider>("Volume", canvas->transform(), 100, 100, 800, 50);
    slider->SetMinValue(0);
    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    auto* fill = RectTransform::Ensure(GameObject::Create("Fill", slider->transform()));
    slider->SetFillRect(fill);
    std::vector<float> changed, released;
    slider->onValueChanged.AddListener([&](float v) { changed.push_back(v); });
    slider->onPointerReleased.AddListener([&](float v) { released.push_back(v); });

    // The slider runs from x = 100 to 900 for values 0 to 10. The press at 300 gives 200 / 800 *
    // 10 = 2.5, rounded to 3, and the release at 740 gives 8.
    engine::testing::DragScreen({300, 125}, {740, 125}, 4);
    EXPECT_EQ(slider->value(), 8);
    EXPECT_EQ(changed.front(), 3) << "the press already sets the value";
    EXPECT_EQ(released, (std::vector<float>{8}));
    EXPECT_EQ(fill->anchorMax().x, 0.8f);
    slider->SetValue(42);
    // A value set from code is held to the range, so 42 ends at the maximum.
    EXPECT_EQ(slider->value(), 10);
}

TEST_F(WidgetTest, AScrollViewMapsItsNormalisedPositionToTheContent) {
    auto* view = Place<ScrollRect>("View", canvas->transform(), 0, 0, 500, 400);
    auto* content = RectTransform::Ensure(GameObject::Create("Content", view->transform()));
    // Anchors and pivot share the top-left corner, so an anchored position of zero lines the
    // content up with the top left of the view, and any offset reads directly as distance
    // scrolled.
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({0, 1});
    content->SetPivot({0, 1});
    content->SetSizeDelta({1500, 1400});
    content->SetAnchoredPosition(Vector2::zero);
    view->SetContent(content);
    EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), 1.0f) << "top at the top";
    EXPECT_FLOAT_EQ(view->horizontalNormalizedPosition(), 0.0f);
    view->SetHorizontalNormalizedPosition(0.8f);
    // The content is 1500 wide in a view of 500, leaving 1000 to scroll, and 0.8 of that moves it
    // 800 to the left.
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, -800.0f);
    view->SetVerticalNormalizedPosition(0);
    // Vertical positions count from the bottom, so 0 lifts the content by the full 1400 - 400 =
    // 1000.
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 1000.0f);
    EXPECT_NEAR(view->verticalNormalizedPosition(), 0.0f, 1e-5f);

    // Let go past the end: the elastic edge brings the content back.
    view->SetVerticalNormalizedPosition(-0.5f);
    // The return takes time, so frames have to run before the position is checked.
    RunFor(2.0f);
    EXPECT_NEAR(view->verticalNormalizedPosition(), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace uitest
