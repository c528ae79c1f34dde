#include <benchmark/benchmark.h>

#include "bench/BenchWorld.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/BaseInputModule.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

using namespace engine;
using namespace engine::ui;

// A store window's worth of interface: a canvas of `count` elements (a grid of cells, each an
// image with a button), two levels deep as the game's windows are.
EventSystem* BuildCanvas(int count) {
    GameObject* es = GameObject::Create("EventSystem");
    auto* system = es->AddComponent<EventSystem>();
    es->AddComponent<StandaloneInputModule>();
    GameObject* root = GameObject::Create("Canvas");
    root->AddComponent<Canvas>();
    root->AddComponent<GraphicRaycaster>();
    GameObject* panel = GameObject::Create("Panel", root->transform());
    auto* prt = RectTransform::Ensure(panel);
    prt->SetAnchorMin(Vector2::zero);
    prt->SetAnchorMax(Vector2::one);
    prt->SetSizeDelta(Vector2::zero);
    prt->SetAnchoredPosition(Vector2::zero);
    panel->AddComponent<Image>();
    for (int i = 1; i < count; ++i) {
        GameObject* cell = GameObject::Create("Cell", panel->transform());
        auto* rt = RectTransform::Ensure(cell);
        rt->SetAnchorMin(Vector2::zero);
        rt->SetAnchorMax(Vector2::zero);
        rt->SetPivot(Vector2::zero);
        rt->SetSizeDelta({40, 40});
        rt->SetAnchoredPosition({static_cast<float>((i % 25) * 43), static_cast<float>((i / 25) * 43)});
        cell->AddComponent<Image>();
        cell->AddComponent<Button>();
    }
    Canvas::ForceUpdateCanvases();
    return system;
}

// One pointer's raycast (what every finger costs every frame), in the middle of the grid.
void BM_PointerRaycast(benchmark::State& state) {
    bench::World world;
    EventSystem* system = BuildCanvas(static_cast<int>(state.range(0)));
    PointerEventData data(system);
    data.position = {500, 400};
    std::vector<RaycastResult> hits;
    for (auto _ : state) {
        system->RaycastAll(data, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PointerRaycast)->Arg(500)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
