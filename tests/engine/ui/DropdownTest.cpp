/*
 * Operates a drop-down as a user would, through its open list, and also sets it from code,
 * checking the value, the caption and the reported changes. The fixture builds one drop-down with
 * three options and a caption, and its listener stores the new values in order, so a test can see
 * both what was reported and what was not.
 */
#include "engine/ui/Dropdown.h"

#include <gtest/gtest.h>

#include "engine/testing/InputHelpers.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestScene.h"

namespace uitest {
namespace {

using engine::testing::ChooseOption;

class DropdownTest : public UiTestScene {
protected:
    void SetUp() override {
        UiTestScene::SetUp();
        dropdown = Place<Dropdown>("Language", canvas->transform(), 100, 1200, 500, 80);
        caption = GameObject::Create("Caption", dropdown->transform())->AddComponent<Text>();
        dropdown->SetCaptionText(caption);
        dropdown->AddOptions(std::vector<std::string>{"English", "Español", "Deutsch"});
        // Listening starts after the options are in, so the list holds just what a test itself
        // causes.
        dropdown->onValueChanged.AddListener([this](int v) { changes.push_back(v); });
    }
    Dropdown* dropdown = nullptr;
    Text* caption = nullptr;
    std::vector<int> changes;
};

TEST_F(DropdownTest, ChoosingAnOptionThroughTheListSetsTheValue) {
    EXPECT_EQ(caption->text(), "English");
    // An option can be picked by its label or, as further down, by its index.
    EXPECT_TRUE(ChooseOption(dropdown, "Deutsch"));
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(caption->text(), "Deutsch");
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_TRUE(ChooseOption(dropdown, 0));
    EXPECT_EQ(changes, (std::vector<int>{2, 0}));
}

TEST_F(DropdownTest, TheValueIsClampedAndOnlyRealChangesAreReported) {
    // -1 is clamped to 0, the value it already has, so neither call reports anything. 7 is clamped
    // to 2, the last of three options, and is reported as 2.
    dropdown->SetValue(-1);
    dropdown->SetValue(0);
    EXPECT_TRUE(changes.empty());
    dropdown->SetValue(7);
    EXPECT_EQ(dropdown->value(), 2);
    dropdown->ClearOptions();
    // With no options left there is nothing to choose, and no further change is reported.
    dropdown->SetValue(1);
    EXPECT_EQ(changes, (std::vector<int>{2}));
}

TEST_F(DropdownTest, ATapOutsideTheOpenListClosesItWithoutChoosing) {
    engine::testing::Click(dropdown->gameObject());
    ASSERT_TRUE(dropdown->IsExpanded());
    ASSERT_EQ(dropdown->ListItems().size(), 3u);
    // The point lies well below and to the right of the drop-down.
    engine::testing::TapScreen({1000, 100});
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_TRUE(changes.empty());
}

// The open list reads as the closed drop-down: each option on its face's colour in its caption's
// words, a default label's white never on the list's white.
TEST_F(DropdownTest, TheOpenListsOptionsReadInTheCaptionsInkOnTheFace) {
    // Face and caption get their looks before the click, since the list is compared with them once
    // it is open.
    auto* face = dropdown->gameObject()->AddComponent<Image>();
    face->SetColor({0.9f, 0.9f, 0.8f, 1.0f});
    dropdown->SetTargetGraphic(face);
    caption->SetColor({0.1f, 0.1f, 0.1f, 1.0f});
    caption->SetFontSize(44.0f);
    engine::testing::Click(dropdown->gameObject());
    ASSERT_TRUE(dropdown->IsExpanded());
    for (GameObject* item : dropdown->ListItems()) {
        SCOPED_TRACE(item->name());
        const Text* words = item->GetComponentInChildren<Text>();
        ASSERT_NE(words, nullptr);
        EXPECT_EQ(words->color(), caption->color());
        EXPECT_FLOAT_EQ(words->fontSize(), 44.0f);
        EXPECT_EQ(item->GetComponent<Image>()->color(), face->color());
    }
}

}  // namespace
}  // namespace uitest
