/*
 * Checks how a TabGroup turns pointer events on its buttons into tab colours and shown pages.
 * Build() wires buttons and pages into the group's list and then activates it; a timer picks the
 * first tab a little later unless activeDefaultTab is off. Clicks and hovers arrive through the
 * engine's input, or by a direct call to the group, and the tests read back the image colours and
 * the active flags of the pages.
 */
#include "presentation/windows/TabGroup.h"

#include <gtest/gtest.h>

#include <array>

#include "engine/base/Color.h"
#include "engine/input/Input.h"
#include "engine/testing/UiHelpers.h"
#include "tests/presentation/windows/WidgetScene.h"

namespace widgettest {
namespace {

using engine::Color;
using TesseraFramework::UI::Utility::Tab;
using TesseraFramework::UI::Utility::TabButton;
using TesseraFramework::UI::Utility::TabGroup;

// The group is not given these colours, so they have to equal the ones it paints with by default.
const Color kIdle = Color::white;
const Color kHover{0.5f, 0.5f, 0.5f, 1.0f};
const Color kSelected{0.0f, 1.0f, 0.0f, 1.0f};

// Three tabs side by side, each with a container; the group wakes once wired, as a window's
// builder leaves it.
class TabGroupTest : public WidgetScene {
protected:
    void Build(bool activeDefaultTab = true) {
        engine::GameObject* groupObject = engine::GameObject::Create("ProfileTabs", canvas->transform());
        groupObject->SetActive(false);
        group = groupObject->AddComponent<TabGroup>();
        group->activeDefaultTab = activeDefaultTab;
        for (int i = 0; i < 3; ++i) {
            // The tabs start at x = 100, 400 and 700 and are 250 wide, which leaves gaps of 50 and
            // keeps the corner at (10, 10) free for MouseAway().
            engine::ui::Image* image = Place("Tab" + std::to_string(i), 100.0f + 300.0f * i, 1500, 250, 120);
            image->SetColor(Color::red);  // as authored, before the group first paints it
            buttons[i] = image->gameObject()->AddComponent<TabButton>();
            containers[i] = engine::GameObject::Create("Page" + std::to_string(i), canvas->transform());
            group->tabs.push_back(Tab{buttons[i], containers[i]});
        }
        groupObject->SetActive(true);
    }

    Color ColorOf(int i) const { return buttons[i]->myImage()->color(); }
    // Which containers are shown, as "100" for the first only.
    std::string Shown() const {
        std::string s;
        for (auto* c : containers) s += c->activeSelf() ? '1' : '0';
        return s;
    }
    void MouseOver(int i) {
        // Feeding a position is not enough: the frame run after it is what lets the tabs react to
        // the pointer.
        engine::input::Input::FeedMousePosition(
            engine::testing::ScreenCenterOf(buttons[i]->myImage()->rectTransform()));
        Step();
    }
    void MouseAway() {
        engine::input::Input::FeedMousePosition({10, 10});
        Step();
    }

    TabGroup* group = nullptr;
    std::array<TabButton*, 3> buttons{};
    std::array<engine::GameObject*, 3> containers{};
};

TEST_F(TabGroupTest, TheFirstTabIsSelectedATenthOfASecondAfterTheFirstFrame) {
    Build();
    Step();
    // The first frame repaints the red buttons white but opens no page yet.
    EXPECT_EQ(Shown(), "000");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ColorOf(i), kIdle) << i;

    RunFor(0.05f);
    EXPECT_EQ(Shown(), "000");
    // The two runs add up to 0.12 s after the first frame, just past the 0.1 s wait; at 0.05 s the
    // selection was still pending.
    RunFor(0.07f);
    EXPECT_EQ(Shown(), "100");
    EXPECT_EQ(ColorOf(0), kSelected);
    EXPECT_EQ(ColorOf(1), kIdle);
    EXPECT_EQ(group->SelectedTab.tabButton.get(), buttons[0]);
}

TEST_F(TabGroupTest, WithoutADefaultTabNothingIsSelected) {
    Build(false);
    RunFor(1.0f);
    EXPECT_EQ(Shown(), "000");
    EXPECT_EQ(group->SelectedTab.tabButton.get(), nullptr);
}

TEST_F(TabGroupTest, AClickSelectsThatTabAndOnlyThatOne) {
    Build();
    RunFor(0.2f);

    ASSERT_TRUE(engine::testing::Click(buttons[2]->gameObject()));
    EXPECT_EQ(Shown(), "001");
    EXPECT_EQ(ColorOf(2), kSelected);
    EXPECT_EQ(ColorOf(0), kIdle);
    EXPECT_EQ(ColorOf(1), kIdle);

    // The selected tab again: nothing changes.
    ASSERT_TRUE(engine::testing::Click(buttons[2]->gameObject()));
    EXPECT_EQ(Shown(), "001");
    EXPECT_EQ(ColorOf(2), kSelected);

    // As the profile windows pick a tab.
    group->OnTabPointerClick(buttons[1]);
    EXPECT_EQ(Shown(), "010");
    EXPECT_EQ(ColorOf(1), kSelected);
    EXPECT_EQ(ColorOf(2), kIdle);
}

TEST_F(TabGroupTest, HoverTintsAnIdleTabUntilThePointerLeaves) {
    Build();
    RunFor(0.2f);

    MouseOver(1);
    EXPECT_EQ(ColorOf(1), kHover);
    EXPECT_EQ(ColorOf(0), kSelected);
    // Moving straight from one tab to the next has to restore the first and tint the second in the
    // same frame.
    MouseOver(2);
    EXPECT_EQ(ColorOf(1), kIdle);
    EXPECT_EQ(ColorOf(2), kHover);
    MouseAway();
    EXPECT_EQ(ColorOf(2), kIdle);

    // The selected tab keeps its colour under the pointer.
    MouseOver(0);
    EXPECT_EQ(ColorOf(0), kSelected);
    MouseAway();
    EXPECT_EQ(ColorOf(0), kSelected);
    EXPECT_EQ(Shown(), "100");
}

TEST_F(TabGroupTest, ATabWithoutAButtonIsReportedAndSkipped) {
    engine::GameObject* groupObject = engine::GameObject::Create("ShopTabs", canvas->transform());
    groupObject->SetActive(false);
    auto* strip = groupObject->AddComponent<TabGroup>();
    engine::ui::Image* image = Place("Tab", 100, 100, 200, 100);
    auto* button = image->gameObject()->AddComponent<TabButton>();
    // The first entry lacks a page and the second lacks a button. The missing button is logged
    // under the group object's name, while the tab without a page is still selected and painted.
    strip->tabs.push_back(Tab{button, nullptr});
    strip->tabs.push_back(Tab{nullptr, engine::GameObject::Create("Orphan")});
    groupObject->SetActive(true);
    RunFor(0.2f);

    ExpectLog("Tab button should not be null. Check: ShopTabs", engine::LogType::Error);
    EXPECT_EQ(button->myImage()->color(), kSelected);
    // One handler means the group subscribed to the good button a single time despite the bad
    // entry beside it.
    EXPECT_EQ(button->OnPointerClick.HandlerCount(), 1);
}

}  // namespace
}  // namespace widgettest
