/*
 * Tests the parts that guide the player through the tutorial: the unmask overlay, the dragging
 * hand, the camera focus and the mailbox unlock. The tests build a small scene from the helpers
 * below, advance engine time with RunFrames, RunFor or RunUntil, and then look at alpha, position,
 * active state or saved flags. Where an action follows a condition, the node is made first and
 * handed to the action before that action's object wakes up. FinishLoading comes before the scene
 * is built in those tests. Two tests also save and restart to see what carries over into the next
 * run.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/startup/GameController.h"
#include "engine/render/Camera.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "farm/camera/MoveCameraController.h"
#include "progression/tutorial/DragHandTutorialManager.h"
#include "progression/tutorial/FocusIfNotVisibleByCondition.h"
#include "progression/tutorial/TrueCondition.h"
#include "progression/tutorial/TutorialStep_Condition.h"
#include "progression/tutorial/UnlockMailboxByCondition.h"
#include "progression/tutorial/UnmaskUIController.h"
#include "selling/rewards/MailboxController.h"
#include "tests/progression/tutorial/TutorialFixture.h"

namespace tutorial_test {
namespace {

using TesseraFramework::Tutorial::Conditional;
using TesseraFramework::Tutorial::TrueCondition;
using TesseraFramework::Tutorial::TutorialStep_Condition;

class TutorialGuidanceTest : public TutorialTest {
protected:
    static void FinishLoading() { GameController::Instance()->Initialize(); }

    // A main camera at the origin showing 10 x 10 world units, with the move controller.
    MoveCameraController* CameraRig() {
        auto* go = engine::GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        auto* camera = go->AddComponent<engine::Camera>();
        camera->SetOrthographic(true);
        // The orthographic size is half the visible height, so 5 with an aspect of 1 shows x and y
        // from -5 to 5. A focus target at x = 20 is therefore out of view.
        camera->SetOrthographicSize(5.0f);
        camera->SetAspect(1.0f);
        auto* move = go->AddComponent<MoveCameraController>();
        move->myCamera = camera;
        return move;
    }
    // Goes through the controller's instance, so CameraRig must have run in the current scene.
    static engine::Vector3 CameraAt() {
        return MoveCameraController::instance()->myCamera->transform()->position();
    }
    void SettleCamera() {
        RunUntil([] { return !MoveCameraController::instance()->IsCameraMoving(); }, 10.0f);
    }

    // The inner condition is true from the start, so nothing but the step itself decides when it
    // completes. The id doubles as the saved flag's key, which lets tests preset the step or check
    // it with Saved(id).
    TutorialStep_Condition* Step(const char* id) {
        auto* always = Make<TrueCondition>("Always");
        return Make<TutorialStep_Condition>(std::string("Step ") + id, [&](TutorialStep_Condition& s) {
            s.stepID = id;
            s.tutorialCondition = always;
        });
    }

    // The image starts at alpha 1, outside the 0.2 to 0.8 range of the fade, so a reading of 0.2
    // after InitUnmask shows that the call set it. The object is left inactive because showing it
    // is the overlay's own job.
    UnmaskUIController* Overlay() {
        auto* go = engine::GameObject::Create("Unmask");
        go->AddComponent<engine::ui::RectTransform>();
        auto* image = go->AddComponent<engine::ui::Image>();
        image->SetColor(engine::Color(0, 0, 0, 1));
        auto* overlay = go->AddComponent<UnmaskUIController>();
        overlay->Screen = image;
        go->SetActive(false);
        return overlay;
    }
    static float Alpha(UnmaskUIController* o) { return o->Screen->color().a; }
};

TEST_F(TutorialGuidanceTest, UnmaskFadesInAndOut) {
    UnmaskUIController* overlay = Overlay();
    overlay->InitUnmask();
    EXPECT_TRUE(overlay->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(Alpha(overlay), 0.2f);
    RunFor(0.35f);
    const float midway = Alpha(overlay);
    EXPECT_GT(midway, 0.2f);
    overlay->InitUnmask();  // already showing: the fade goes on untouched
    EXPECT_FLOAT_EQ(Alpha(overlay), midway);
    RunFor(0.5f);
    EXPECT_NEAR(Alpha(overlay), 0.8f, 1e-4f);

    overlay->Disable();
    // Short enough to land inside the fade-out: the alpha is already falling, but the object has
    // not been switched off yet.
    RunFor(0.15f);
    EXPECT_TRUE(overlay->gameObject()->activeSelf());
    EXPECT_LT(Alpha(overlay), 0.8f);
    overlay->InitUnmask();  // inside the fade-out: fade in again from the hidden alpha
    EXPECT_FLOAT_EQ(Alpha(overlay), 0.2f);
    // Runs well past the moment when the interrupted fade-out would have ended. The object staying
    // active shows that the earlier Disable no longer switches it off.
    RunFor(1.0f);
    EXPECT_TRUE(overlay->gameObject()->activeSelf());
    EXPECT_NEAR(Alpha(overlay), 0.8f, 1e-4f);

    overlay->Disable();
    // Left alone, the fade-out ends within 0.4 seconds, and the object goes inactive with its
    // alpha back at the hidden 0.2.
    RunFor(0.4f);
    EXPECT_FALSE(overlay->gameObject()->activeSelf());
    EXPECT_NEAR(Alpha(overlay), 0.2f, 1e-4f);

    UnmaskUIController* hidden = Overlay();
    // Activated directly and not through InitUnmask, so there is no fade to play back.
    hidden->gameObject()->SetActive(true);
    hidden->Disable();  // never shown: off at once
    EXPECT_FALSE(hidden->gameObject()->activeSelf());
}

TEST_F(TutorialGuidanceTest, UnmaskByConditionFollowsTheNodeEitherWay) {
    FinishLoading();
    for (bool showUnmask : {true, false}) {
        SCOPED_TRACE(showUnmask);
        auto* node = Flag("Node", false);
        UnmaskUIController* overlay = Overlay();
        Make<UnmaskUIByCondition>("Action", [&](UnmaskUIByCondition& a) {
            a.conditional = node;
            a.target = overlay;
            a.showUnmask = showUnmask;
        });
        RunFrames(3);
        for (bool value : {false, true, false}) {
            node->Set(value);
            // Longer than the 0.4 seconds in which a fade-out is known to finish, so the active
            // state has settled before it is checked.
            RunFor(0.5f);
            // With showUnmask true the overlay follows the node. With it false the overlay is
            // inverted: the values false, true, false give shown, hidden, shown.
            EXPECT_EQ(overlay->gameObject()->activeSelf(), value == showUnmask);
        }
    }
}

TEST_F(TutorialGuidanceTest, DragHandLoopsWithAPauseWhileEnabled) {
    auto* go = engine::GameObject::Create("DragHand");
    // Inactive while it is being wired, so the manager has its hand, waypoints and timing before
    // it is first enabled.
    go->SetActive(false);
    auto* hand = engine::GameObject::Create("Hand", go->transform());
    auto* manager = go->AddComponent<DragHandTutorialManager>();
    manager->target.hand = hand->transform();
    manager->target.waypoints = {{0, 0, 0}, {4, 0, 0}};
    manager->target.duration = 1.0f;
    // Linear easing makes the expected positions simple: 0.5 seconds of a 1 second run from 0 to 4
    // gives x = 2.
    manager->target.ease = engine::tween::Ease::Linear;
    manager->restartOnComplete = true;
    manager->restartDelay = 1.0f;
    go->SetActive(true);
    auto x = [hand] { return hand->transform()->localPosition().x; };

    RunFor(0.5f);
    EXPECT_NEAR(x(), 2.0f, 0.1f);
    RunFor(0.6f);
    EXPECT_FLOAT_EQ(x(), 4.0f);  // at the end, waiting
    // This reaches 1.9 seconds. The run ended at 1.0 and the pause lasts until 2.0, so the hand
    // must still be at the end.
    RunFor(0.8f);
    EXPECT_FLOAT_EQ(x(), 4.0f);
    RunFor(0.4f);  // the pause is over: from the start again
    // At 2.3 seconds the second run is 0.3 seconds old, which puts the hand near x = 1.2.
    EXPECT_LT(x(), 1.5f);

    // Disabling freezes the hand where it is, near 1.2. Enabling it again starts at 0 and does not
    // resume from there.
    go->SetActive(false);
    const float paused = x();
    RunFor(1.0f);
    EXPECT_FLOAT_EQ(x(), paused);
    go->SetActive(true);  // from its beginning
    EXPECT_NEAR(x(), 0.0f, 0.1f);
    RunFor(0.5f);
    EXPECT_NEAR(x(), 2.0f, 0.1f);

    manager->restartOnComplete = false;
    RunFor(3.0f);
    EXPECT_FLOAT_EQ(x(), 4.0f);
}

TEST_F(TutorialGuidanceTest, FocusByConditionOncePerRunUnlessRepeated) {
    FinishLoading();
    CameraRig();
    for (bool repeat : {false, true}) {
        SCOPED_TRACE(repeat);
        // The first pass leaves the camera at x = 20, where the second pass's target would already
        // be in view.
        MoveCameraController::instance()->myCamera->transform()->SetPosition({0, 0, 0});
        auto* node = Flag("Node", false);
        auto* focus = Make<FocusIfNotVisibleByCondition>("Focus", [&](FocusIfNotVisibleByCondition& a) {
            a.conditional = node;
            a.canBeRepeated = repeat;
            a.focus.targetPosition = {20.0f, 0.0f};
            a.focus.centerX = true;
        });
        RunFrames(3);
        node->Set(true);
        SettleCamera();
        EXPECT_NEAR(CameraAt().x, 20.0f, 1e-3f);
        // Moving the target makes a second focus visible: the camera ends at -20 if the action ran
        // again and stays at 20 if it did not.
        focus->focus.targetPosition = {-20.0f, 0.0f};
        // The node has to go false first, so that the next Set(true) is a new change.
        node->Set(false);
        node->Set(true);
        SettleCamera();
        EXPECT_NEAR(CameraAt().x, repeat ? -20.0f : 20.0f, 1e-3f);
        // The frame lets the destroy take effect, so this action is gone before the next pass
        // builds its own.
        engine::Object::Destroy(focus->gameObject());
        RunFrames(1);
    }
}

// The flag remembers the focus across runs; a focus asked while the camera moves counts as done.
TEST_F(TutorialGuidanceTest, FocusByStepKeepsItsFlagAcrossRuns) {
    // Used for all three runs, because the scene has to be built again after a restart. kStepA
    // belongs to the step being watched and kStepB is the focus's own done flag.
    auto build = [this] {
        FinishLoading();
        CameraRig();
        auto* step = Step(kStepA);
        Make<FocusIfNotVisibleByTutorialStep>("Focus", [&](FocusIfNotVisibleByTutorialStep& f) {
            f.actionName = kStepB;
            f.tutorialStep = step;
            f.focus.targetPosition = {20.0f, 0.0f};
            f.focus.centerX = true;
        });
        return step;
    };
    DuvorOvudoreva::SaveManager::SetPersistentVariable(kStepA, true);  // completed in an earlier run
    build();
    RunFrames(1);
    EXPECT_TRUE(MoveCameraController::instance()->IsCameraMoving());
    // The flag is already set while the camera is still moving, so the focus counts as done when
    // it starts and not when it arrives.
    EXPECT_TRUE(Saved(kStepB));
    SaveAndRestart();

    build();
    RunFrames(1);
    // The step is still complete in this run, but the saved kStepB keeps the focus from starting
    // again.
    EXPECT_FALSE(MoveCameraController::instance()->IsCameraMoving());

    // A fresh save: the step completes while the camera is on its way elsewhere.
    DuvorOvudoreva::SaveManager::SetPersistentVariable(kStepA, false);
    DuvorOvudoreva::SaveManager::SetPersistentVariable(kStepB, false);
    SaveAndRestart();
    TutorialStep_Condition* step = build();
    RunFrames(1);
    MoveCameraController::instance()->MoveCamerabyPosition({-5.0f, 0.0f}, 1.0f);
    // Completes the step in the middle of the move to x = -5. The focus sets its flag but does not
    // redirect the camera, which ends at -5 and not at 20.
    step->CompleteAction();
    EXPECT_TRUE(Saved(kStepB));
    SettleCamera();
    EXPECT_NEAR(CameraAt().x, -5.0f, 1e-3f);
}

TEST_F(TutorialGuidanceTest, MailboxUnlockCompletesTheStepAtOnceAndSavesTheUnlockWithIt) {
    auto build = [this] {
        FinishLoading();
        auto* mailbox = engine::GameObject::Create("Mailbox")->AddComponent<MailboxController>();
        auto* step = Step(kStepA);
        Make<UnlockMailboxByCondition>("Unlock", [&](UnlockMailboxByCondition& a) { a.conditional = step; });
        return mailbox;
    };
    MailboxController* mailbox = build();
    RunFrames(3);
    EXPECT_TRUE(Saved(kStepA));
    EXPECT_TRUE(MailboxController::IsMailboxUnlocked());
    // The saved unlock and the visible state are separate: IsMailboxUnlocked is already true while
    // the mailbox object still looks locked.
    EXPECT_EQ(mailbox->mailboxState(), MailboxState::Locked);  // shown after the delay
    RunFor(0.1f);
    // A quit here finds the mailbox unlocked at the next start.
    SaveAndRestart();
    // The earlier pointer belongs to the run that ended, so the mailbox of the new scene replaces
    // it. A few frames are enough this time, since the unlock comes from the save.
    mailbox = build();
    RunFrames(4);
    EXPECT_TRUE(MailboxController::IsMailboxUnlocked());
    EXPECT_NE(mailbox->mailboxState(), MailboxState::Locked);
}

TEST_F(TutorialGuidanceTest, MailboxUnlockShowsAfterTheDelay) {
    FinishLoading();
    auto* mailbox = engine::GameObject::Create("Mailbox")->AddComponent<MailboxController>();
    auto* step = Step(kStepA);
    Make<UnlockMailboxByCondition>("Unlock", [&](UnlockMailboxByCondition& a) { a.conditional = step; });
    RunFrames(3);
    // The two waits bracket the delay: still locked 0.25 seconds after the first three frames,
    // changed by 0.35.
    RunFor(0.25f);
    EXPECT_EQ(mailbox->mailboxState(), MailboxState::Locked);
    RunFor(0.1f);
    EXPECT_NE(mailbox->mailboxState(), MailboxState::Locked);
}

}  // namespace
}  // namespace tutorial_test
