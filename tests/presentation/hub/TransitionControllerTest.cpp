/*
 * Checks the full-screen fade and the curtain by stepping frames and reading the results from
 * outside: the material's threshold, the fade value, the order of the events and whether the event
 * system is active. A fade in runs the fade value from 0 to 1 and a fade out back to 0, with input
 * blocked meanwhile by switching off the event system's object. The fixture creates that event
 * system before the controller and logs both end events. The curtain test reuses the fixture but
 * builds its own animator states.
 */
#include "presentation/hub/TransitionController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/render/Screen.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Time.h"
#include "engine/testing/EngineTest.h"
#include "engine/ui/EventSystem.h"
#include "presentation/hub/CurtainObject.h"

namespace {

using Corvane::CentrilizedManager::TransitionController;

class TransitionControllerTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        events = engine::GameObject::Create("EventSystem");
        events->AddComponent<engine::ui::EventSystem>();
        controller = engine::GameObject::Create("Transitions")->AddComponent<TransitionController>();
        controller->EndFadeIn += [this] { log.push_back("EndFadeIn"); };
        controller->EndFadeOut += [this] { log.push_back("EndFadeOut"); };
    }
    float Threshold() const { return controller->FadeMaterial()->GetFloat("_Threshold"); }
    // Blocked input shows as an inactive event system object, so its activity is all that needs to
    // be read.
    bool InputOn() const { return events->activeSelf(); }

    engine::GameObject* events = nullptr;
    TransitionController* controller = nullptr;
    std::vector<std::string> log;
};

TEST_F(TransitionControllerTest, StartsUncoveredWithTheShippedMaterialScaledToTheScreen) {
    ASSERT_NE(controller->FadeMaterial(), nullptr);
    EXPECT_EQ(Threshold(), 0.0f);
    EXPECT_EQ(controller->FadeMaterial()->GetFloat("_Cutoff"), 0.0f);
    // Both sides are cast before dividing, as an integer division would turn a ratio such as 1920
    // / 1080 into 1.
    const float aspect =
        static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    EXPECT_FLOAT_EQ(controller->FadeMaterial()->GetTextureScale("_PatternTex").x, aspect);
    EXPECT_FLOAT_EQ(controller->FadeMaterial()->GetTextureScale("_PatternTex").y, 1.0f);
    controller->ForceTransition();
    EXPECT_EQ(Threshold(), 1.0f);
}

TEST_F(TransitionControllerTest, AFadeInCoversOverItsTimeWithInputBlockedUntilAFrameAfterTheEnd) {
    int called = 0;
    controller->FadeIn(0.5f, [&] {
        ++called;
        log.push_back("callback");
    });
    EXPECT_TRUE(InputOn()) << "blocked from the end of the first frame";
    Step();
    EXPECT_FALSE(InputOn());
    // The clock is read after the first frame, and the check below allows two frames of slack
    // around the half second.
    const float start = engine::Time::time();
    ASSERT_TRUE(RunUntil([&] { return called > 0; }, 2.0f));
    EXPECT_NEAR(engine::Time::time() - start, 0.5f, 2 * kFrameTime);
    EXPECT_EQ(controller->fadeValue, 1.0f);
    EXPECT_EQ(Threshold(), 1.0f);
    EXPECT_EQ(controller->FadeMaterial()->GetInt("_Negative"), 1);
    // The event comes before the callback passed to FadeIn, so listeners have been told by the
    // time the caller goes on.
    EXPECT_EQ(log, (std::vector<std::string>{"EndFadeIn", "callback"}));
    EXPECT_FALSE(InputOn());
    Step();
    EXPECT_TRUE(InputOn()) << "given back one frame after the end";

    // Already covered: the events come without any change.
    log.clear();
    // The value is already 1, so this ends within three frames instead of taking its half second,
    // yet still raises the end event once.
    controller->FadeIn(0.5f);
    RunFrames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"EndFadeIn"}));
    EXPECT_EQ(controller->fadeValue, 1.0f);
}

TEST_F(TransitionControllerTest, AFadeInHalfWayThroughAFadeOutRestartsFromUncovered) {
    controller->ForceTransition();
    controller->FadeOut(1.0f);
    RunFor(0.5f);
    EXPECT_NEAR(controller->fadeValue, 0.5f, 0.05f);
    controller->FadeIn(1.0f);
    RunFrames(2);
    // Two frames into the new fade the value is near 0. Had it carried on from the 0.5 left by the
    // fade out, it would be above 0.5.
    EXPECT_LT(controller->fadeValue, 0.05f);
    RunFor(1.1f);
    EXPECT_EQ(controller->fadeValue, 1.0f);
    // Starting the fade in abandons the running fade out, whose end event is then not raised, even
    // later.
    EXPECT_EQ(log, (std::vector<std::string>{"EndFadeIn"})) << "the fade out never finished";
}

TEST_F(TransitionControllerTest, ASpeedOfZeroEndsTheFadeAtOnce) {
    // Zero and negative times behave alike: the value jumps to its end, and the event and the
    // return of input still follow.
    for (float speed : {0.0f, -1.0f}) {
        SCOPED_TRACE(speed);
        log.clear();
        controller->FadeIn(speed);
        RunFrames(3);
        EXPECT_EQ(controller->fadeValue, 1.0f);
        controller->FadeOut(speed);
        RunFrames(3);
        EXPECT_EQ(controller->fadeValue, 0.0f);
        EXPECT_EQ(log, (std::vector<std::string>{"EndFadeIn", "EndFadeOut"}));
        EXPECT_TRUE(InputOn());
    }
}

TEST_F(TransitionControllerTest, ADestroyedControllerGivesTheInputBack) {
    controller->FadeIn(2.0f);
    RunFor(0.5f);
    // Makes sure the two-second fade is still holding the input at a quarter of its length.
    // Otherwise the check after the destruction would prove nothing.
    ASSERT_FALSE(InputOn());
    engine::Object::Destroy(controller->gameObject());
    Step();
    EXPECT_TRUE(InputOn());
}

TEST_F(TransitionControllerTest, AtTheEndOnlyTheBlockedEventSystemIsKept) {
    controller->FadeIn(0.2f);
    Step();
    ASSERT_FALSE(InputOn());
    // A scene loaded meanwhile brought its own.
    auto* second = engine::GameObject::Create("EventSystem (1)");
    second->AddComponent<engine::ui::EventSystem>();
    engine::Ref<engine::GameObject> secondRef(second);
    // Runs well past the 0.2 second fade, so that the clean-up at its end has taken place.
    RunFor(0.5f);
    EXPECT_TRUE(InputOn());
    // The newcomer goes and the one the fade had switched off returns, which leaves a single event
    // system in the scene.
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(engine::FindObjectsOfType<engine::ui::EventSystem>(true).size(), 1u);
}

}  // namespace

namespace {

using Corvane::CentrilizedManager::CurtainObject;

TEST_F(TransitionControllerTest, TheCurtainEntersWaitsAndExitsWithTheAnimatorOfItsChild) {
    auto states = std::make_shared<engine::anim::AnimatorController>("Curtain");
    states->AddState("Idle", 1.0f, true);
    states->AddState("Enter", 0.5f, false);
    states->AddState("Exit", 0.5f, false);
    auto* root = engine::GameObject::Create("Curtain");
    // The animator sits on a child, not on the curtain's own object, so the curtain has to search
    // below itself for it.
    auto* cloth = engine::GameObject::Create("Cloth", root->transform());
    auto* animator = cloth->AddComponent<engine::anim::Animator>();
    animator->SetController(states);
    auto* curtain = root->AddComponent<CurtainObject>();
    Step();
    EXPECT_EQ(curtain->CurtainAnimator.get(), animator) << "found on its first frame";

    curtain->EnterExitOnTime(2.0f);
    Step();
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Enter");
    RunFor(1.9f);
    // Enter lasts only 0.5 seconds, but the exit waits for the 2 seconds passed in: at about 1.9
    // the state is still Enter, at about 2.1 it is Exit.
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Enter");
    RunFor(0.2f);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Exit");

    int ended = 0;
    curtain->AnimationEnded();  // nothing set: nothing happens
    curtain->animationEndedCallback = [&] { ++ended; };
    curtain->AnimationEnded();
    EXPECT_EQ(ended, 1);
}

}  // namespace
