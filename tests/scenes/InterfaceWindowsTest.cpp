#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "engine/testing/EngineTest.h"
#include "engine/testing/UiHelpers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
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

// Shown, each window's buttons lie apart and each takes its own taps; the level-up window is its
// own tap target over the whole screen.
TEST_F(InterfaceWindowsTest, ShownWindowsLayTheirButtonsApart) {
    Launch();
    auto* menus = TesseraFramework::MenuController::Instance();
    const struct {
        const char* window;
        std::vector<const char*> buttons;
    } cases[] = {
        {"BuyNewArea", {"BuyWithCoins", "BuyWithGems"}},
        {"SaleBox", {"Send", "Duplicate", "Slots/Slot0"}},
    };
    for (const auto& c : cases) {
        menus->ShowWindow(c.window, true);
        RunFor(1.0f);
        ASSERT_TRUE(menus->IsWindowShowing(c.window)) << c.window;
        engine::Transform* root = menus->GetWindowByID(c.window)->transform();
        for (const char* path : c.buttons) {
            engine::Transform* button = root->Find(path);
            ASSERT_NE(button, nullptr) << c.window << "/" << path;
            EXPECT_TRUE(engine::testing::IsReachable(dynamic_cast<engine::ui::RectTransform*>(button)))
                << c.window << "/" << path;
        }
        menus->GoBack(-1);
        RunFor(1.0f);
    }
    menus->ShowWindow("NewLevel", true);
    RunFor(0.5f);
    ASSERT_TRUE(menus->IsWindowShowing("NewLevel"));
    for (engine::Vector2 at : {engine::Vector2{40, 40}, engine::Vector2{1040, 1880}}) {
        const engine::ui::RaycastResult hit = engine::ui::EventSystem::current()->RaycastAt(at);
        EXPECT_TRUE(hit.gameObject != nullptr && WindowOf(hit.gameObject) == "NewLevel")
            << at.x << "," << at.y;
    }
}

}  // namespace
