/*
 * Measures the cost of rendering one still farm scene, first through SDL into an off-screen
 * surface and then with no backend set, so the gap between the two figures is the cost of the
 * actual drawing. Both benchmarks make a fresh world, fill it with the same builder, render once
 * untimed and then time repeated renders. The engine is never stepped between frames, so object
 * updates are not in the figures. The backend is shared engine state, which is why the first
 * benchmark clears it before returning.
 */
#include <benchmark/benchmark.h>
#include <memory>
#include <string>

#include "bench/BenchWorld.h"
#include "engine/base/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlBackend.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;

// A farm of `count` placed objects (tiles, plots, crops, trees, boxes: each drawn as its
// placeholder shape) under a HUD of a coin panel, labels and buttons, on a 540 x 960 window.
void BuildFarmWithHud(int count) {
    Screen::SetResolution(540, 960);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 0, -100});
    auto* camera = cam->AddComponent<Camera>();
    camera->SetOrthographicSize(20);
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    const char* kinds[] = {"GrassTile", "SoilPlot", "CarrotCrop", "OakTree", "DecoBox"};
    std::shared_ptr<Sprite> sprites[5];
    for (int k = 0; k < 5; ++k) sprites[k] = Sprite::Placeholder(kinds[k]);
    // A fixed seed gives both benchmarks the same layout for the same count, so their times can be
    // compared.
    Random::InitState(7);
    for (int i = 0; i < count; ++i) {
        GameObject* go = GameObject::Create(kinds[i % 5]);
        // y is drawn before x, and swapping the two draws would change the layout. It also serves
        // as z: with the camera at z -100, an object lower on the screen is nearer to it.
        const float y = Random::Range(-18.0f, 18.0f);
        go->transform()->SetPosition({Random::Range(-10.0f, 10.0f), y, y});
        go->AddComponent<SpriteRenderer>()->SetSprite(sprites[i % 5]);
    }
    GameObject* hud = GameObject::Create("HUD");
    hud->AddComponent<ui::Canvas>();
    auto* scaler = hud->AddComponent<ui::CanvasScaler>();
    scaler->SetUiScaleMode(ui::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    // The window is half the reference size on both axes, so the HUD is scaled by 0.5 and a 320 x
    // 100 panel covers 160 x 50 pixels.
    scaler->SetReferenceResolution({1080, 1920});
    for (int i = 0; i < 6; ++i) {
        GameObject* panel = GameObject::Create("CoinPanel", hud->transform());
        auto* rt = ui::RectTransform::Ensure(panel);
        rt->SetAnchorMin({0, 1});
        rt->SetAnchorMax({0, 1});
        rt->SetPivot({0, 1});
        rt->SetSizeDelta({320, 100});
        // Three columns by two rows, measured from the top left corner: i = 4 is column 1, row 1,
        // at (370, -140).
        rt->SetAnchoredPosition(
            {20.0f + 350.0f * static_cast<float>(i % 3), -20.0f - 120.0f * static_cast<float>(i / 3)});
        panel->AddComponent<ui::Image>()->SetColor(Color(0.1f, 0.1f, 0.1f, 0.8f));
        GameObject* label = GameObject::Create("CoinLabel", panel->transform());
        auto* lrt = ui::RectTransform::Ensure(label);
        lrt->SetAnchorMin({0, 0});
        lrt->SetAnchorMax({1, 1});
        // With the anchors on the panel's opposite corners, a zero size delta makes the label
        // exactly as large as the panel.
        lrt->SetSizeDelta({0, 0});
        auto* text = label->AddComponent<ui::Text>();
        text->SetText(std::to_string(1234 * (i + 1)));
        text->SetFontSize(56);
        text->SetAlignment(TextAnchor::MiddleCenter);
    }
    for (int i = 0; i < 4; ++i) {
        GameObject* button = GameObject::Create("ShopButton", hud->transform());
        auto* rt = ui::RectTransform::Ensure(button);
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta({240, 160});
        rt->SetAnchoredPosition({20.0f + 260.0f * static_cast<float>(i), 20});
        button->AddComponent<ui::Image>()->SetSprite(Sprite::Placeholder("ShopButton"));
        button->AddComponent<ui::Button>();
    }
}

// One drawn frame of that scene into the off-screen surface (SDL's software renderer).
void BM_DesktopFrameOffscreen(benchmark::State& state) {
    // Must come before the scene is built, since making the world resets the engine and would
    // remove the objects.
    bench::World world;
    BuildFarmWithHud(static_cast<int>(state.range(0)));
    Graphics::SetBackend(SdlBackend::Offscreen(540, 960));
    Graphics::Render();  // warm: uploads and glyph faces
    for (auto _ : state) Graphics::Render();
    // Items are the placed objects only; the HUD is drawn in the timed frame but not counted.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Graphics::SetBackend(nullptr);
}
BENCHMARK(BM_DesktopFrameOffscreen)->Arg(1000)->Unit(benchmark::kMillisecond);

// The same frame through the headless backend: the baseline.
void BM_DesktopFrameHeadless(benchmark::State& state) {
    bench::World world;
    BuildFarmWithHud(static_cast<int>(state.range(0)));
    // Untimed, like the warming render of the off-screen benchmark, so that first-frame work stays
    // out of both figures.
    Graphics::Render();
    for (auto _ : state) Graphics::Render();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DesktopFrameHeadless)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
