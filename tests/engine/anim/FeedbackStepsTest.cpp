#include "engine/anim/FeedbackSteps.h"

#include <gtest/gtest.h>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "engine/testing/EngineTest.h"

namespace engine::anim {
namespace {

using FeedbackStepsTest = testing::EngineTest;

// The moving steps share one life: the value found at initialisation is what Reset puts back,
// a run starts from the value at play time (or `from`), and a gone target is left alone.
TEST_F(FeedbackStepsTest, RelativeMoveStartsWherePlayFindsItAndResetsToWhereItBegan) {
    GameObject* crate = GameObject::Create("Crate");
    Transform* t = crate->transform();
    t->SetLocalPosition({1, 2, 3});
    PositionFeedback move;
    move.target = t;
    move.local = true;
    move.relative = true;
    move.to = {2, 0, -4};
    move.Initialization(crate);

    t->SetLocalPosition({3, 2, 3});  // moved after initialisation
    move.Play(Vector3::zero, 1.0f);
    move.Progress(0.5f);
    EXPECT_TRUE(t->localPosition() == Vector3(4, 2, 1));
    move.Progress(1.0f);
    EXPECT_TRUE(t->localPosition() == Vector3(5, 2, -1));

    move.useFrom = true;
    move.from = {0, 0, 0};
    move.Play(Vector3::zero, 1.0f);
    move.Progress(1.0f);
    EXPECT_TRUE(t->localPosition() == Vector3(2, 0, -4));
    move.Reset();
    EXPECT_TRUE(t->localPosition() == Vector3(1, 2, 3));
}

TEST_F(FeedbackStepsTest, FadeFollowsItsBindingAndStopsOnceTheOwnerIsGone) {
    GameObject* panel = GameObject::Create("Panel");
    float alpha = 0.8f;
    FadeFeedback fade;
    fade.Bind([&] { return alpha; }, [&](float a) { alpha = a; }, panel);
    fade.Initialization(panel);

    alpha = 0.6f;
    fade.Play(Vector3::zero, 1.0f);
    fade.Progress(0.5f);
    EXPECT_FLOAT_EQ(alpha, 0.3f);
    fade.Reset();
    EXPECT_FLOAT_EQ(alpha, 0.8f);

    fade.Play(Vector3::zero, 1.0f);
    Object::Destroy(panel);
    Step();
    fade.Progress(1.0f);
    fade.Reset();
    EXPECT_FLOAT_EQ(alpha, 0.8f);
}

}  // namespace
}  // namespace engine::anim
