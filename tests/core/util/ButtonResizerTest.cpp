/*
 * Tests a component that gives a button a larger touch area by adding a transparent image as its
 * child when it wakes. The fixture builds the button inactive, sets the multiplier and then
 * activates it, so by the time MakeButton returns the child exists or the error has been reported.
 * The tests then only inspect the result.
 */
#include "core/util/ButtonResizer.h"

#include <gtest/gtest.h>

#include "engine/base/Color.h"
#include "engine/base/Vector2.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/EngineTest.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using engine::Vector2;
using engine::ui::RectTransform;
using QTR_Framework::ButtonResizer;

namespace {

class ButtonResizerTest : public engine::testing::EngineTest {
protected:
    // A button object held inactive while it is wired, as the scene builders do, so that the
    // resizer wakes with its fields set.
    engine::GameObject* MakeButton(bool withRect, float multiplier) {
        engine::GameObject* go = engine::GameObject::Create("Button");
        go->SetActive(false);
        if (withRect) {
            auto* rect = go->AddComponent<RectTransform>();
            rect->SetSizeDelta({40, 20});
            // The position is off zero so that a child copying it, instead of being centred on the
            // button, would fail the check for a zero offset.
            rect->SetAnchoredPosition({15, -5});
        }
        go->AddComponent<ButtonResizer>()->scaleMutiplier = multiplier;
        go->SetActive(true);
        return go;
    }
};

TEST_F(ButtonResizerTest, AddsAStretchedInvisibleHitArea) {
    engine::GameObject* button = MakeButton(true, 3.0f);
    auto* button_rect = button->GetComponent<RectTransform>();
    EXPECT_EQ(button->GetComponent<ButtonResizer>()->rectTransform.get(), button_rect);

    ASSERT_EQ(button_rect->childCount(), 1);
    // The child is fetched as a general transform; the cast proves that it has a rectangle, and
    // the assertion after it guards the reads that follow.
    auto* area = dynamic_cast<RectTransform*>(button_rect->GetChild(0));
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->gameObject()->name(), "ResizedButton");
    EXPECT_EQ(area->anchorMin(), Vector2(0, 0));
    EXPECT_EQ(area->anchorMax(), Vector2(1, 1));
    EXPECT_EQ(area->pivot(), Vector2(0.5f, 0.5f));
    EXPECT_EQ(area->anchoredPosition(), Vector2::zero);
    EXPECT_EQ(area->sizeDelta(), Vector2(60, 30));  // 40 x 20, times 3, halved
    EXPECT_EQ(area->rect().width, 100.0f);          // the button's 40 plus the 60 beyond it

    auto* image = area->gameObject()->GetComponent<engine::ui::Image>();
    ASSERT_NE(image, nullptr);
    // Zero alpha keeps the enlarged area from being seen, while the image component itself must be
    // present.
    EXPECT_EQ(image->color().a, 0.0f);
}

TEST_F(ButtonResizerTest, WithoutARectangleItReportsAndAddsNothing) {
    engine::GameObject* plain = MakeButton(false, 2.0f);
    // The message was already logged when MakeButton activated the object, so the expectation
    // comes after the action.
    ExpectLog("has no rectangle to enlarge");
    EXPECT_EQ(plain->transform()->childCount(), 0);
}

}  // namespace
