#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/BenchWorld.h"
#include "engine/base/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"

namespace {

using namespace engine;

// A big farm: `count` sprites spread over the view on two layers, with the isometric depth the
// farm gives them (z from y) and a few orders.
Camera* BuildFarm(int count) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 0, -100});
    auto* camera = cam->AddComponent<Camera>();
    camera->SetOrthographicSize(50);
    auto sprite = Sprite::Placeholder("Crop");
    Random::InitState(42);
    for (int i = 0; i < count; ++i) {
        GameObject* go = GameObject::Create("Sprite");
        float y = Random::Range(-45.0f, 45.0f);
        go->transform()->SetPosition({Random::Range(-25.0f, 25.0f), y, y});
        auto* r = go->AddComponent<SpriteRenderer>();
        r->SetSprite(sprite);
        r->SetSortingLayerID(i % 7 == 0 ? 1 : 0);
        r->SetSortingOrder(i % 3 == 0 ? 10 : 0);
    }
    return camera;
}

// Gathering and sorting what one camera draws: the headless backend's share of a frame.
void BM_CollectAndSortSprites(benchmark::State& state) {
    bench::World world;
    Camera* camera = BuildFarm(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto items = Graphics::CollectSprites(*camera);
        benchmark::DoNotOptimize(items.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CollectAndSortSprites)->Arg(10000)->Unit(benchmark::kMillisecond);

// The sort alone, on the list as gathered (the order the frame's sort starts from), restored
// before each run.
void BM_SortSprites(benchmark::State& state) {
    bench::World world;
    Camera* camera = BuildFarm(static_cast<int>(state.range(0)));
    std::vector<Graphics::SpriteItem> gathered;
    {
        // The gathered order: collect, then undo the sort by the enable order the farm was built in.
        gathered = Graphics::CollectSprites(*camera);
        std::sort(gathered.begin(), gathered.end(),
                  [](const Graphics::SpriteItem& a, const Graphics::SpriteItem& b) {
                      return a.sequence < b.sequence;
                  });
    }
    auto items = gathered;
    for (auto _ : state) {
        state.PauseTiming();
        items = gathered;
        state.ResumeTiming();
        Graphics::SortSprites(items);
        benchmark::DoNotOptimize(items.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortSprites)->Arg(10000)->Unit(benchmark::kMillisecond);

// A whole drawn frame through the headless backend.
void BM_RenderFrame(benchmark::State& state) {
    bench::World world;
    BuildFarm(static_cast<int>(state.range(0)));
    for (auto _ : state) Graphics::Render();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RenderFrame)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
