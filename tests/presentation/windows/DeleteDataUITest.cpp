/*
 * Checks that accepting in the delete-data window closes that window alone, using the transition
 * set on it. The fixture builds a menu with the window registered in its controller, and the test
 * stacks it over another window. Accepting takes the window out of the controller's history at
 * once, while the hide-finished event follows when the transition has run.
 */
#include "presentation/windows/DeleteDataUI.h"

#include <gtest/gtest.h>

#include "engine/runtime/GameObject.h"
#include "engine/testing/EngineTest.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "presentation/windows/MenuController.h"
#include "presentation/windows/MenuSystemController.h"

using namespace TesseraFramework;

namespace {

class DeleteDataUITest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::GameObject* ui = engine::GameObject::Create("UI");
        // The root stays inactive while it is wired, so the menu components wake with the window
        // already in the list.
        ui->SetActive(false);
        ui->AddComponent<engine::ui::RectTransform>();
        ui->AddComponent<MenuSystemController>();
        controller = ui->AddComponent<MenuController>();
        engine::GameObject* go = engine::GameObject::Create("DeleteData", ui->transform());
        go->AddComponent<engine::ui::RectTransform>();
        go->AddComponent<engine::ui::CanvasGroup>();
        window = go->AddComponent<DeleteDataUI>();
        window->ID = "DeleteData";
        controller->menuWindows.emplace_back(window);
        ui->SetActive(true);
    }
    MenuController* controller = nullptr;
    DeleteDataUI* window = nullptr;
};

TEST_F(DeleteDataUITest, AcceptGoesBackWithTheWindowsOwnTransition) {
    window->myDefaultAnimation = UITransitionType::FromHiddenPosition;
    engine::GameObject* under = engine::GameObject::Create("Farm", window->transform()->parent());
    under->AddComponent<engine::ui::RectTransform>();
    auto* below = under->AddComponent<MenuWindow>();
    below->ID = "Farm";
    controller->ShowWindow(below, true);
    // Passing false keeps the farm window in the history underneath, which gives the accept
    // something to go back to.
    controller->ShowWindow("DeleteData", false);
    RunFor(0.5f);
    ASSERT_TRUE(controller->IsFullscreenWindowActive());  // it covers the farm

    int hidden = 0;
    window->OnFinishHidingEvent += [&] { ++hidden; };
    window->AcceptAndGiverRewards();
    EXPECT_FALSE(controller->IsWindowShowing("DeleteData"));
    EXPECT_EQ(controller->GetCurrentWindow(), below);  // only the top window left
    RunFor(0.2f);                                      // the system hide time, 0.1 s
    EXPECT_EQ(hidden, 1);
    // A slide to the hidden position, not a shrink: the window's own transition.
    EXPECT_FLOAT_EQ(window->Target()->localScale().x, 1.0f);
    // A shrink would end with a scale of 0 instead, so the scale and the position together tell
    // which transition ran.
    EXPECT_FLOAT_EQ(window->Target()->localPosition().y, window->windowHiddenPosition().y);
}

}  // namespace
