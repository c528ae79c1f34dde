/*
 * Checks how PanelOptions shows, hides and locks its menus, and how the overlay behind them
 * follows. The fixture wires a panel by hand from bare objects and keeps pointers to the
 * components whose state changes. The second test loads scenes by build index, since that index
 * decides what closing the options does to the overlay.
 */
#include "presentation/audio/PanelOptions.h"

#include <gtest/gtest.h>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/SceneManager.h"
#include "engine/testing/EngineTest.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

namespace {

class PanelOptionsTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        panel = engine::GameObject::Create("Panel")->AddComponent<PanelOptions>();
        panel->mainMenu = engine::GameObject::Create("MainMenu");
        mainGroup = panel->mainMenu->AddComponent<engine::ui::CanvasGroup>();
        panel->optionsMenu = engine::GameObject::Create("OptionsMenu");
        panel->overlay = engine::GameObject::Create("Overlay");
        panel->pauseMenu = engine::GameObject::Create("PauseMenu");
        pauseGroup = panel->pauseMenu->AddComponent<engine::ui::CanvasGroup>();
        panel->menuButton = engine::GameObject::Create("MenuButton");
        button = panel->menuButton->AddComponent<engine::ui::Button>();
    }
    // Registers an empty scene under the index, so the index is all the panel can react to, and
    // steps once to let the load take effect.
    void LoadScene(int buildIndex) {
        engine::SceneManager::Register("Scene" + std::to_string(buildIndex), buildIndex, [] {});
        engine::SceneManager::LoadScene(buildIndex);
        Step();
    }

    PanelOptions* panel = nullptr;
    engine::ui::CanvasGroup* mainGroup = nullptr;
    engine::ui::CanvasGroup* pauseGroup = nullptr;
    engine::ui::Button* button = nullptr;
};

TEST_F(PanelOptionsTest, MenusShowHideAndLock) {
    panel->HideMainMenu();
    EXPECT_FALSE(panel->mainMenu->activeSelf());
    // Locks the menu while it is hidden, so the single ShowMainMenu call has to undo both the
    // hiding and the lock.
    panel->DisableMainMenu();
    EXPECT_FALSE(mainGroup->interactable());
    panel->ShowMainMenu();
    EXPECT_TRUE(panel->mainMenu->activeSelf());
    EXPECT_TRUE(mainGroup->interactable());

    // Objects start active, so the overlay is switched off first; otherwise ShowPauseMenu could
    // leave it alone unnoticed.
    panel->overlay->SetActive(false);
    panel->ShowPauseMenu();
    EXPECT_TRUE(panel->pauseMenu->activeSelf());
    EXPECT_TRUE(panel->overlay->activeSelf());
    panel->DisablePauseMenu();
    EXPECT_FALSE(pauseGroup->interactable());
    panel->HidePauseMenu();
    EXPECT_FALSE(panel->pauseMenu->activeSelf());
    EXPECT_FALSE(panel->overlay->activeSelf());

    panel->DisableMenuButton();
    EXPECT_FALSE(button->enabled());
    panel->EnableMenuButton();
    EXPECT_TRUE(button->enabled());
}

TEST_F(PanelOptionsTest, ClosingTheOptionsKeepsTheOverlayOnlyInTheGameScene) {
    struct Case {
        int buildIndex;
        // The expected overlay state after closing: hidden at build index 1, still shown at 2.
        bool overlay;
    } cases[] = {{1, false}, {2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buildIndex);
        LoadScene(c.buildIndex);
        // Built after the load so that it lives in the new scene, replacing the panel from SetUp.
        // Only the options menu and overlay are set, which is all these two calls are given.
        panel = engine::GameObject::Create("Panel")->AddComponent<PanelOptions>();
        panel->optionsMenu = engine::GameObject::Create("OptionsMenu");
        panel->overlay = engine::GameObject::Create("Overlay");
        panel->ShowOptionsMenu();
        EXPECT_TRUE(panel->optionsMenu->activeSelf());
        EXPECT_TRUE(panel->overlay->activeSelf());
        panel->HideOptionsMenu();
        EXPECT_FALSE(panel->optionsMenu->activeSelf());
        EXPECT_EQ(panel->overlay->activeSelf(), c.overlay);
    }
}

}  // namespace
