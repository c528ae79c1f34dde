/*
 * Checks a small component that hides a chosen object when the back key is pressed, and that one
 * press leads to one action. The key is shared through consumption: whoever acts on it first
 * consumes it, and later readers in the same frame see no press. The tests place the component
 * before a later reader and then behind the window controller to cover both sides of that rule.
 */
#include "presentation/windows/HideShowGO.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/EngineTest.h"
#include "engine/testing/InputHelpers.h"
#include "engine/ui/RectTransform.h"
#include "presentation/windows/MenuController.h"
#include "presentation/windows/MenuSystemController.h"
#include "presentation/windows/MenuWindow.h"

namespace {

using engine::GameObject;
using engine::input::Input;
using engine::input::KeyCode;

// Another reader of the back key later in the frame, as the window controller is.
class BackReader : public engine::MonoBehaviour {
public:
    int presses = 0;

protected:
    void LateUpdate() override {
        // LateUpdate runs after every Update of the frame, so a press consumed during Update no
        // longer counts here.
        if (Input::GetKeyDown(KeyCode::Escape)) ++presses;
    }
};

class HideShowGOTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        panel = engine::GameObject::Create("InfoPanel");
        hider = engine::GameObject::Create("BackCloser")->AddComponent<HideShowGO>();
        hider->goToHideOnEscape = panel;
    }
    engine::GameObject* panel = nullptr;
    HideShowGO* hider = nullptr;
};

TEST_F(HideShowGOTest, TheBackKeyHidesTheObjectAndConsumesThePress) {
    auto* reader = engine::GameObject::Create("LaterReader")->AddComponent<BackReader>();
    engine::testing::PressKey(KeyCode::Escape);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(reader->presses, 0);  // one press, one action
}

TEST_F(HideShowGOTest, APressTheWindowControllerUsedLeavesTheObjectShown) {
    GameObject* ui = engine::GameObject::Create("UI");
    ui->SetActive(false);
    ui->AddComponent<engine::ui::RectTransform>();
    ui->AddComponent<TesseraFramework::MenuSystemController>();
    auto* controller = ui->AddComponent<TesseraFramework::MenuController>();
    GameObject* go = engine::GameObject::Create("Shop", ui->transform());
    go->AddComponent<engine::ui::RectTransform>();
    auto* window = go->AddComponent<TesseraFramework::MenuWindow>();
    window->ID = "Shop";
    // With no animation to wait for, the window is fully open after the two frames run below.
    window->myDefaultAnimation = TesseraFramework::UITransitionType::Instant;
    // The window has to be in the list before the root wakes, since it is later shown by its ID.
    controller->menuWindows.emplace_back(window);
    ui->SetActive(true);
    controller->ShowWindow("Shop", true);
    RunFrames(2);
    ASSERT_TRUE(controller->IsWindowShowing("Shop"));

    // Both the controller and the widget could act on this press; the open window gives the
    // controller the first claim.
    engine::testing::PressKey(KeyCode::Escape);
    EXPECT_FALSE(controller->IsWindowShowing("Shop"));  // the controller closed its window
    EXPECT_TRUE(panel->activeSelf());                   // and the widget saw no press left
}

TEST_F(HideShowGOTest, NothingHidesWhileItsOwnObjectIsInactive) {
    // An inactive object gets no Update, so its component does not poll the key.
    hider->gameObject()->SetActive(false);
    engine::testing::PressKey(KeyCode::Escape);
    EXPECT_TRUE(panel->activeSelf());
}

TEST_F(HideShowGOTest, EditorButtonsShowAndHide) {
    hider->HideGo();
    EXPECT_FALSE(panel->activeSelf());
    hider->ShowGO();
    EXPECT_TRUE(panel->activeSelf());
    engine::GameObject* other = engine::GameObject::Create("Other");
    // The overloads with an argument act on the object passed in, not on goToHideOnEscape.
    hider->HideGo(other);
    EXPECT_FALSE(other->activeSelf());
    hider->ShowGO(other);
    EXPECT_TRUE(other->activeSelf());
}

}  // namespace
