#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "engine/desktop/DesktopFrontEnd.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlBackend.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/SceneManager.h"
#include "engine/runtime/Transform.h"
#include "engine/testing/EngineTest.h"
#include "engine/testing/InputHelpers.h"
#include "engine/testing/PlayerView.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "presentation/windows/MenuController.h"
#include "tests/fixtures/GameLaunch.h"

namespace {

using engine::Color32;
using engine::GameObject;
using engine::Rect;
using engine::Texture2D;
using engine::Vector2;
using engine::desktop::DesktopFrontEnd;

// What the screenshot looks at: the game scene, its heads-up coin counter and the button whose
// tap opens a window over the farm.
struct ScreenshotTarget {
    std::string scene;
    std::string panel;  // the coin counter's plate, which its number fills
    std::string label;
    std::string button;
    std::string window;
};

const ScreenshotTarget kTarget{"Game", "TopBar/CoinsPanel", "Coins", "BottomBar/InventoryButton",
                               "Inventory"};

// The coin counter's golden digits; no placeholder colour comes near (their blue is never below
// a third) and the other counters are bluish and pink.
bool IsCoinInk(Color32 c) { return c.r > 200 && c.g > 170 && c.b < 60; }

std::shared_ptr<Texture2D> Shot() {
    const std::string png = DesktopFrontEnd::backend()->ScreenshotPng();
    return Texture2D::DecodePng("shot", {},
                                std::span(reinterpret_cast<const uint8_t*>(png.data()), png.size()));
}

// A piece of the heads-up display by its path under "HUD" (the windows hold buttons of the same names).
Rect ScreenRectOf(const std::string& path) {
    GameObject* hud = GameObject::Find("HUD");
    engine::Transform* found = hud ? hud->transform()->Find(path) : nullptr;
    if (found == nullptr) {
        ADD_FAILURE() << "no " << path << " in the heads-up display";
        return Rect(0, 0, 0, 0);
    }
    GameObject* go = found->gameObject();
    engine::Vector3 c[4];
    go->GetComponent<engine::ui::RectTransform>()->GetWorldCorners(c);
    return Rect(c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y);
}

struct InkCount {
    int inside = 0;
    int outside = 0;
};

InkCount CountInk(const Texture2D& shot, Rect box) {
    InkCount n;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (IsCoinInk(shot.GetPixel(x, y)))
                (box.Contains(Vector2(x + 0.5f, y + 0.5f)) ? n.inside : n.outside)++;
    return n;
}

// The game as the program draws it with nobody at the screen: an off-screen surface, the consent
// answered from the settings, run on the test clock into the game scene.
class GameSceneScreenshotTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string why;
        ASSERT_TRUE(game_test::StartOffscreenDesktop(&why)) << why;
        ASSERT_TRUE(game_test::LaunchGame());
        RunFor(1.5f);  // the loading cover fades and the counters settle
        ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), kTarget.scene);
        // A first start opens the profile for the first customisation and then the daily reward:
        // the player steps through the one to its "Confirm" and backs out of the other, and the
        // farm is what stays on screen.
        auto* menus = TesseraFramework::MenuController::Instance();
        ASSERT_NE(menus, nullptr);
        engine::testing::PlayerView view;
        for (int i = 0; i < 8 && menus->IsAnyWindowShowing(); ++i) {
            Step();
            if (menus->IsWindowShowing("Profile")) {
                const bool last = !view.FindText("Confirm").empty();
                ASSERT_TRUE(view.TapText(last ? "Confirm" : "Next"));
                RunFor(last ? 3.5f : 0.5f);  // the profile closes 3 s after its confirmation
            } else {
                engine::testing::PressKey(engine::input::KeyCode::Escape);
                RunFor(1.0f);
            }
        }
        ASSERT_FALSE(menus->IsAnyWindowShowing());
    }
    void TearDown() override {
        DesktopFrontEnd::Stop();
        EngineTest::TearDown();
    }
    static void PushTap(Vector2 at) {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = static_cast<int>(at.x);
            e.button.y = engine::Screen::height() - 1 - static_cast<int>(at.y);
            ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        }
    }
};

TEST_F(GameSceneScreenshotTest, TheHudCoinCounterSitsInTheTopBarAndATapOnTheInventoryButtonReachesIt) {
    auto before = Shot();
    std::set<uint32_t> colours;
    for (const Color32& p : before->pixels()) colours.insert(uint32_t{p.r} << 16 | uint32_t{p.g} << 8 | p.b);
    EXPECT_GT(colours.size(), 8u) << "not blank: the farm, the counters and the buttons";

    const Rect label = ScreenRectOf(kTarget.panel + "/" + kTarget.label);
    EXPECT_NEAR(label.width, 150, 1) << "a 300-wide counter in the 1080-wide layout on a 540-wide screen";
    EXPECT_GT(label.y, before->height() * 0.8f) << "in the top bar";
    const InkCount ink = CountInk(*before, label);
    EXPECT_GT(ink.inside, 50) << "the coin count is drawn inside its counter";
    EXPECT_EQ(ink.outside, 0);

    auto* menus = TesseraFramework::MenuController::Instance();
    ASSERT_NE(menus, nullptr);
    ASSERT_NE(menus->GetWindowByID(kTarget.window), nullptr);
    EXPECT_FALSE(menus->IsWindowShowing(kTarget.window));
    const Rect button = ScreenRectOf(kTarget.button);
    EXPECT_LT(button.yMax(), before->height() * 0.3f) << "in the bottom row";
    const engine::ui::RaycastResult hit = engine::ui::EventSystem::current()->RaycastAt(button.center());
    ASSERT_NE(hit.gameObject, nullptr);
    EXPECT_EQ(hit.gameObject->name(), "InventoryButton") << "nothing above the button takes the tap";
    PushTap(button.center());
    RunFor(1.0f);
    auto after = Shot();
    EXPECT_NE(before->pixels(), after->pixels());
    EXPECT_TRUE(menus->IsWindowShowing(kTarget.window)) << "the tap opens the window";
    // The window's grid panel, beside its cells, is drawn where the window lays it out.
    engine::Transform* grid = menus->GetWindowByID(kTarget.window)->transform()->Find("Grid");
    ASSERT_NE(grid, nullptr);
    engine::Vector3 g[4];
    grid->gameObject()->GetComponent<engine::ui::RectTransform>()->GetWorldCorners(g);
    const int px = static_cast<int>(g[0].x + 20), py = static_cast<int>((g[0].y + g[2].y) / 2);
    auto isPanel = [](Color32 c) { return c.r > 215 && c.g > 195 && c.g < 240 && c.b > 150 && c.b < 205; };
    EXPECT_TRUE(isPanel(after->GetPixel(px, py))) << "the grid panel at " << px << "," << py;
    EXPECT_FALSE(isPanel(before->GetPixel(px, py))) << "not there before the tap";
    const InkCount inkAfter = CountInk(*after, label);
    EXPECT_EQ(inkAfter.inside, ink.inside) << "the counters stay on top of whatever the tap opens";
    EXPECT_EQ(inkAfter.outside, 0);
}

// Where the world draws something of its own over the ground (furniture, the avatar, a stand's
// timer on its canvas in the world), in screen pixels.
std::vector<Rect> ThingsOnTheGround(const engine::Camera& camera) {
    std::vector<Rect> out;
    auto add = [&](const engine::Vector3* corners) {
        Vector2 lo(1e9f, 1e9f), hi(-1e9f, -1e9f);
        for (int i = 0; i < 4; ++i) {
            const Vector2 p(camera.WorldToScreenPoint(corners[i]));
            lo = Vector2::Min(lo, p);
            hi = Vector2::Max(hi, p);
        }
        out.push_back(Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y));
    };
    for (const engine::Graphics::SpriteItem& item : engine::Graphics::CollectSprites(camera)) {
        if (item.renderer == nullptr) continue;  // the tile map's own cells
        engine::Vector3 corners[4];
        item.renderer->GetWorldCorners(corners);
        add(corners);
    }
    for (engine::ui::Graphic* g : engine::FindObjectsOfType<engine::ui::Graphic>()) {
        const engine::ui::Canvas* canvas = g->canvas();
        if (canvas == nullptr || canvas->rootCanvas()->renderMode() != engine::ui::RenderMode::WorldSpace)
            continue;
        engine::Vector3 corners[4];
        g->rectTransform()->GetWorldCorners(corners);
        add(corners);
    }
    return out;
}

// The farm board under the interface: the main camera puts each ground cell's centre on a pixel
// of the cell's own colour (grass green, plot brown), between the top and bottom bars, wherever
// nothing else in the world stands on it.
TEST_F(GameSceneScreenshotTest, TheFarmGroundShowsUnderTheHudWhereTheMainCameraPutsItsCells) {
    auto shot = Shot();
    GameObject* terrainObject = GameObject::Find("Terrain");
    ASSERT_NE(terrainObject, nullptr) << "the farm scene is loaded with the game scene";
    auto* terrain = terrainObject->GetComponent<engine::tilemap::Tilemap>();
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(terrain, nullptr);
    ASSERT_NE(camera, nullptr);
    const std::vector<Rect> covered = ThingsOnTheGround(*camera);
    // Canvases in the world stay about the size of what they label: one at the scale of a screen
    // canvas is a hundred world units across and hides the farm.
    for (engine::ui::Canvas* canvas : engine::FindObjectsOfType<engine::ui::Canvas>()) {
        if (canvas->renderMode() != engine::ui::RenderMode::WorldSpace) continue;
        engine::Vector3 c[4];
        canvas->GetComponent<engine::ui::RectTransform>()->GetWorldCorners(c);
        EXPECT_LT((c[2] - c[0]).magnitude(), 4.0f)
            << canvas->gameObject()->name() << " is too big for the world";
    }
    // Cells whose centre lands in the open middle of the screen, clear of both bars.
    const Rect open(0, shot->height() * 0.3f, static_cast<float>(shot->width()), shot->height() * 0.45f);
    std::map<std::string, int> checked;
    int hidden = 0;
    for (const engine::Vector3Int& cell : terrain->GetUsedPositions()) {
        const engine::Vector3 at = camera->WorldToScreenPoint(terrain->GetCellCenterWorld(cell));
        if (!open.Contains(Vector2(at.x, at.y))) continue;
        if (std::any_of(covered.begin(), covered.end(),
                        [&](const Rect& r) { return r.Contains(Vector2(at.x, at.y)); })) {
            ++hidden;
            continue;
        }
        const std::string sprite = terrain->GetSprite(cell);
        const engine::Color want = terrain->GetColor(cell);
        const Color32 got = shot->GetPixel(static_cast<int>(at.x), static_cast<int>(at.y));
        // Plots draw their middle a shade darker than their colour.
        const float shade = sprite.find("plot") != std::string::npos ? 0.8f : 1.0f;
        auto near = [](uint8_t g, float w) { return std::abs(static_cast<float>(g) - w * 255.0f) <= 8.0f; };
        EXPECT_TRUE(near(got.r, want.r * shade) && near(got.g, want.g * shade) && near(got.b, want.b * shade))
            << sprite << " at cell " << cell.x << "," << cell.y << " pixel " << int(got.r) << ","
            << int(got.g) << "," << int(got.b);
        ++checked[sprite];
    }
    // The farm's grass and, round it, the darker grass of the areas still to be bought.
    const int ground = checked["Tiles/grass"] + checked["Tiles/grass_locked"];
    EXPECT_GT(checked["Tiles/grass"], 0) << "the open farm shows";
    EXPECT_GT(checked["Tiles/grass_locked"], 0) << "and the land still to be bought";
    EXPECT_GT(ground, 20) << "the grass fills the view";
    EXPECT_LT(hidden, ground) << "most of the ground is open";
}

}  // namespace
