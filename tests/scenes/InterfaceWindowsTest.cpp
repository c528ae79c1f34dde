#include <gtest/gtest.h>

#include <string>

#include "core/startup/GameController.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/SceneManager.h"
#include "engine/runtime/Transform.h"
#include "engine/testing/EngineTest.h"
#include "engine/ui/EventSystem.h"
#include "presentation/windows/MenuController.h"
#include "presentation/windows/MenuWindow.h"
#include "scenes/GameScenes.h"

namespace {

// The name of the window an interface object belongs to, or "" when it is none's.
std::string WindowOf(engine::GameObject* go) {
    for (engine::Transform* t = go->transform(); t != nullptr; t = t->parent())
        if (auto* window = t->gameObject()->GetComponent<TesseraFramework::MenuWindow>()) return window->ID;
    return "";
}

class InterfaceWindowsTest : public engine::testing::EngineTest {};

// Every window of the game scene starts hidden: none takes a press anywhere on the screen until
// it is shown, and once one is shown and closed again it takes none either.
TEST_F(InterfaceWindowsTest, NoWindowTakesAPressUntilItIsShown) {
    GameScenes::Register({.answerConsentFromSettings = true});
    engine::SceneManager::LoadScene(GameScenes::StudioSplashIndex);
    ASSERT_TRUE(RunUntil(
        [] { return GameController::IsInitialized() && GameController::Instance()->FinishedLoading(); }, 40.0f));
    RunFor(1.5f);
    auto windowsHit = [] {
        std::string hits;
        for (float y = 20; y < 1920; y += 100)
            for (float x = 20; x < 1080; x += 100) {
                const engine::ui::RaycastResult hit = engine::ui::EventSystem::current()->RaycastAt({x, y});
                if (hit.gameObject == nullptr) continue;
                if (const std::string window = WindowOf(hit.gameObject); !window.empty())
                    hits += window + "/" + hit.gameObject->name() + " ";
            }
        return hits;
    };
    EXPECT_EQ(windowsHit(), "");
    auto* menus = TesseraFramework::MenuController::Instance();
    menus->ShowWindow("MainStore", true);
    RunFor(1.0f);
    EXPECT_NE(windowsHit(), "") << "a shown window takes presses";
    menus->GoBack(-1);
    RunFor(1.0f);
    EXPECT_EQ(windowsHit(), "");
}

}  // namespace
