#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "engine/testing/EngineTest.h"
#include "engine/ui/EventSystem.h"
#include "presentation/windows/MenuController.h"
#include "presentation/windows/MenuWindow.h"
#include "tests/fixtures/GameLaunch.h"

namespace {

// The name of the window an interface object belongs to, or "" when it is none's.
std::string WindowOf(engine::GameObject* go) {
    for (engine::Transform* t = go->transform(); t != nullptr; t = t->parent())
        if (auto* window = t->gameObject()->GetComponent<TesseraFramework::MenuWindow>()) return window->ID;
    return "";
}

class InterfaceWindowsTest : public engine::testing::EngineTest {
protected:
    void Launch() {
        ASSERT_TRUE(game_test::LaunchGame());
        RunFor(1.5f);
    }
};

// Every window of the game scene starts hidden: none takes a press anywhere on the screen until
// it is shown, and once one is shown and closed again it takes none either. (At a first start the
// profile window is shown for the first customisation; a shown window may take presses.)
TEST_F(InterfaceWindowsTest, NoWindowTakesAPressUntilItIsShown) {
    Launch();
    auto* menus = TesseraFramework::MenuController::Instance();
    auto windowsHit = [menus] {
        std::string hits;
        for (float y = 20; y < 1920; y += 100)
            for (float x = 20; x < 1080; x += 100) {
                const engine::ui::RaycastResult hit = engine::ui::EventSystem::current()->RaycastAt({x, y});
                if (hit.gameObject == nullptr) continue;
                if (const std::string window = WindowOf(hit.gameObject);
                    !window.empty() && !menus->IsWindowShowing(window))
                    hits += window + "/" + hit.gameObject->name() + " ";
            }
        return hits;
    };
    EXPECT_EQ(windowsHit(), "");
    menus->ShowWindow("MainStore", true);
    RunFor(1.0f);
    EXPECT_TRUE(menus->IsWindowShowing("MainStore"));
    menus->GoBack(-1);
    RunFor(1.0f);
    EXPECT_EQ(windowsHit(), "");
}

// The heads-up display and the level badge lie under the windows: a full-screen window (the
// profile of a first start) takes every press on the screen.
TEST_F(InterfaceWindowsTest, AFullScreenWindowTakesEveryPressOverTheHudAndTheBadge) {
    Launch();
    ASSERT_TRUE(TesseraFramework::MenuController::Instance()->IsWindowShowing("Profile"));
    std::string elsewhere;
    for (float y = 20; y < 1920; y += 50)
        for (float x = 20; x < 1080; x += 50) {
            const engine::ui::RaycastResult hit = engine::ui::EventSystem::current()->RaycastAt({x, y});
            if (hit.gameObject != nullptr && WindowOf(hit.gameObject) != "Profile")
                elsewhere += hit.gameObject->name() + " ";
        }
    EXPECT_EQ(elsewhere, "");
}

}  // namespace
