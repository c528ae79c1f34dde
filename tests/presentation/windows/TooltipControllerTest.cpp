/*
 * Follows a tooltip through its whole run: SendTooltip() sets the text, puts the bubble at its
 * resting place with alpha 0, then starts a fade-in and an upward drift together. The fade-out
 * begins when the drift ends, and IsAnimating stays true until that is over. Checks are placed at
 * chosen times inside these phases, and a second message is sent in each of them to see that it
 * takes over fully.
 */
#include "presentation/windows/TooltipController.h"

#include <gtest/gtest.h>

#include "engine/base/Vector3.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/EngineTest.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace {

using engine::Vector3;

// A tooltip resting at (10, 20, 0) that drifts up by 30 over 2 s and fades in and out in 0.7 s.
class TooltipControllerTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::GameObject* root = engine::GameObject::Create("Tooltip");
        // Inactive until wired, because the controller reads the parent's resting position on
        // waking and restarts from it.
        root->SetActive(false);
        engine::GameObject* parent = engine::GameObject::Create("Bubble", root->transform());
        parent->transform()->SetLocalPosition({10, 20, 0});
        group = parent->AddComponent<engine::ui::CanvasGroup>();
        label = engine::GameObject::Create("Label", parent->transform())->AddComponent<engine::ui::Text>();
        tooltip = root->AddComponent<TooltipController>();
        tooltip->defaultMessage = "Tap to water";
        tooltip->idleMove = {0, 30, 0};
        tooltip->tooltipParent = parent->transform();
        tooltip->myCanvasGroup = group;
        tooltip->tooltipTxt = label;
        root->SetActive(true);
    }

    Vector3 Position() const { return tooltip->tooltipParent->localPosition(); }

    TooltipController* tooltip = nullptr;
    engine::ui::CanvasGroup* group = nullptr;
    engine::ui::Text* label = nullptr;
};

TEST_F(TooltipControllerTest, FadesInDriftsThenFadesOutAndOnlyThenStopsAnimating) {
    EXPECT_EQ(tooltip->originalLocalPosition, Vector3(10, 20, 0));
    tooltip->SendTooltip();
    EXPECT_TRUE(tooltip->IsAnimating);
    EXPECT_EQ(label->text(), "Tap to water");
    EXPECT_EQ(group->alpha(), 0.0f);

    // Just past the 0.7 s fade-in, with the drift still on its way from y = 20 to 50.
    RunFor(0.75f);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    EXPECT_LT(Position().y, 50.0f);

    // This makes 2.05 s in total, so the fade-out is about 0.05 s old and alpha has just begun to
    // fall.
    RunFor(1.3f);  // the drift has ended: the fade-out runs
    EXPECT_NEAR(Position().y, 50.0f, 1e-4f);
    EXPECT_LT(group->alpha(), 1.0f);
    EXPECT_TRUE(tooltip->IsAnimating);

    // At 2.8 s the fade-out, due to end at 2.7 s, is done.
    RunFor(0.75f);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    EXPECT_FALSE(tooltip->IsAnimating);
    ExpectNoErrors();
}

TEST_F(TooltipControllerTest, ANewTooltipRestartsFromTheRestingPlaceAtAlphaZero) {
    // With the fade-in ending at 0.7 s and the drift at 2 s, the times 0.3, 1.2 and 2.3 fall into
    // one phase each.
    struct Case {
        const char* when;
        float after;  // seconds into the first tooltip
    } cases[] = {{"during the fade-in", 0.3f}, {"during the drift", 1.2f}, {"during the fade-out", 2.3f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        tooltip->SendTooltip("first");
        RunFor(c.after);
        tooltip->SendTooltip("second");
        EXPECT_EQ(label->text(), "second");
        EXPECT_EQ(group->alpha(), 0.0f);
        EXPECT_EQ(Position(), Vector3(10, 20, 0));
        // One tween per target shows that the old ones were dropped; a leftover fade would fight
        // the new one over the same alpha.
        EXPECT_EQ(engine::tween::TweenManager::TweensByTarget(group).size(), 1u);
        EXPECT_EQ(engine::tween::TweenManager::TweensByTarget(tooltip->tooltipParent.get()).size(), 1u);

        // Only the new fade drives the alpha: it climbs without a dip to 1 and holds there
        // until the new drift has ended.
        float last = 0.0f;
        // The 100 frames have to last longer than the 0.7 s fade-in and less than the 2 s drift.
        for (int frame = 0; frame < 100; ++frame) {
            Step();
            ASSERT_GE(group->alpha(), last) << "frame " << frame;
            last = group->alpha();
        }
        EXPECT_FLOAT_EQ(last, 1.0f);
        EXPECT_TRUE(tooltip->IsAnimating);

        RunFor(2.0f);
        EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
        EXPECT_FALSE(tooltip->IsAnimating);
    }
}

}  // namespace
