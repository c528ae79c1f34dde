/*
 * Checks that an action hanging on a tutorial step records that step as done only when its effect
 * is over. One test queues a second popup behind a first one, the other moves the main camera. In
 * both, the step's own condition holds from the start, so the action alone decides when Saved
 * turns true. Frames must run after the action is made, because the popup is requested and the
 * camera starts moving only then.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/startup/GameController.h"
#include "engine/render/Camera.h"
#include "engine/runtime/GameObject.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "farm/camera/MoveCameraController.h"
#include "presentation/pools/PoolManager.h"
#include "presentation/windows/MenuController.h"
#include "presentation/windows/MenuPopup.h"
#include "presentation/windows/MenuSystemController.h"
#include "progression/tutorial/MoveCameraByCondition.h"
#include "progression/tutorial/ShowPopupByCondition.h"
#include "progression/tutorial/TrueCondition.h"
#include "progression/tutorial/TutorialStep_Condition.h"
#include "tests/progression/tutorial/TutorialFixture.h"

namespace tutorial_test {
namespace {

using TesseraFramework::MenuController;
using TesseraFramework::MenuPopup;
using TesseraFramework::Tutorial::TrueCondition;
using TesseraFramework::Tutorial::TutorialStep_Condition;

// Actions that complete their step at a fixed point of their effect.
class CompletingActionsTest : public TutorialTest {
protected:
    void SetUp() override {
        TutorialTest::SetUp();
        GameController::Instance()->Initialize();
    }

    // Builds a step whose condition is already true, leaving the attached action as the only thing
    // still to finish. The lambda refers to locals of this method, so it can be used only while
    // the method runs.
    TutorialStep_Condition* Step(const char* id) {
        auto* always = Make<TrueCondition>("Always");
        return Make<TutorialStep_Condition>(std::string("Step ") + id, [&](TutorialStep_Condition& s) {
            s.stepID = id;
            s.tutorialCondition = always;
        });
    }

    MenuController* Menus() {
        GameObject* root = GameObject::Create("UI");
        // The root stays inactive until popupsCanvas is assigned, so the menu components are not
        // activated with a missing canvas.
        root->SetActive(false);
        root->AddComponent<engine::ui::RectTransform>();
        root->AddComponent<TesseraFramework::MenuSystemController>();
        auto* menus = root->AddComponent<MenuController>();
        GameObject* canvas = GameObject::Create("Popups");
        canvas->AddComponent<engine::ui::RectTransform>();
        menus->popupsCanvas = canvas->AddComponent<engine::ui::Canvas>();
        root->SetActive(true);
        engine::Template popup("TutorialPopup", [](GameObject& go) {
            go.AddComponent<engine::ui::RectTransform>();
            go.AddComponent<engine::ui::CanvasGroup>();
            go.AddComponent<MenuPopup>();
        });
        // The pool name has to equal the id given to ShowPopup and to popupId, or neither popup
        // would be found.
        PoolManager::Instance()->CreateTemplatePool(popup, 0, "TutorialPopup");
        return menus;
    }
    using GameObject = engine::GameObject;
};

TEST_F(CompletingActionsTest, AQueuedPopupCompletesItsStepWhenItStartsHiding) {
    MenuController* menus = Menus();
    MenuPopup* first = menus->ShowPopup("TutorialPopup", true);
    // The first popup gets time to open before the action exists, so the action's popup has to
    // queue behind it.
    RunFor(1.5f);
    auto* step = Step(kStepA);
    auto* action = Make<TesseraFramework::Tutorial::ShowPopupByCondition>(
        "Popup", [&](TesseraFramework::Tutorial::ShowPopupByCondition& a) {
            a.conditional = step;
            a.popupId = "TutorialPopup";
        });
    RunFrames(3);
    MenuPopup* mine = action->showingPopup();
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(mine, first);
    // Time alone must not bring the second popup up; it waits until the first is hidden.
    RunFor(2.0f);
    EXPECT_FALSE(mine->gameObject()->activeSelf()) << "waits in the queue behind the first";
    menus->HidePopup(first);
    RunFor(1.5f);
    EXPECT_TRUE(mine->gameObject()->activeSelf());
    EXPECT_FALSE(Saved(kStepA)) << "open while the popup shows";
    // No frame runs between this call and the checks, so the step is saved and showingPopup is
    // cleared inside HidePopup, before any hiding has played out.
    menus->HidePopup(mine);
    EXPECT_TRUE(Saved(kStepA));
    EXPECT_EQ(action->showingPopup(), nullptr);
}

TEST_F(CompletingActionsTest, ACameraMoveCompletesItsStepWhenItEnds) {
    auto* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    auto* camera = go->AddComponent<engine::Camera>();
    camera->SetOrthographic(true);
    auto* move = go->AddComponent<MoveCameraController>();
    move->myCamera = camera;
    auto* step = Step(kStepA);
    Make<MoveCameraByCondition>("Move", [&](MoveCameraByCondition& a) {
        a.conditional = step;
        a.targetPosition = {6.0f, 2.0f};
        a.timeOrSpeed = 1.0f;
    });
    // With timeOrSpeed at 1, the move is still under way after three frames and 0.5 seconds, and
    // is over after 0.6 seconds more.
    RunFrames(3);
    RunFor(0.5f);
    EXPECT_TRUE(move->IsCameraMoving());
    EXPECT_FALSE(Saved(kStepA));
    RunFor(0.6f);
    EXPECT_TRUE(Saved(kStepA));
    EXPECT_NEAR(camera->transform()->position().x, 6.0f, 1e-4f);
    // The step's condition stays true, so an action that did not notice the completed step would
    // start moving the camera again during these two seconds.
    RunFor(2.0f);
    EXPECT_FALSE(move->IsCameraMoving()) << "the completed step asks for no second move";
}

}  // namespace
}  // namespace tutorial_test
