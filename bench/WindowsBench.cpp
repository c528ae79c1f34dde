#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchWorld.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "presentation/pools/ParticleManager.h"
#include "presentation/pools/PoolManager.h"
#include "presentation/windows/MenuController.h"
#include "scenes/InterfaceBuilders.h"

namespace {

using namespace TesseraFramework;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWindows = 50;
constexpr int kBunches = 50;  // six particles each: 300 in flight

// The game scene's interface: the window canvas with 50 registered windows, the particle
// canvas and a coin pool whose counter is far enough away that nothing lands while measured.
MenuController* BuildScene() {
    InterfaceBuilders::RegisterTemplates();
    // Built under an inactive holder so the controller registers the windows when it wakes.
    engine::GameObject* holder = engine::GameObject::Create("Interface");
    holder->SetActive(false);
    engine::GameObject* canvas = InterfaceBuilders::BuildInterfaceCanvas(holder->transform());
    auto* controller = canvas->GetComponent<MenuController>();
    for (int i = 0; i < kWindows; ++i) {
        engine::GameObject* go =
            engine::GameObject::Create("Window" + std::to_string(i), canvas->transform());
        go->AddComponent<engine::ui::RectTransform>();
        go->AddComponent<engine::ui::CanvasGroup>();
        auto* w = go->AddComponent<MenuWindow>();
        w->ID = go->name();
        controller->menuWindows.emplace_back(w);
    }
    holder->SetActive(true);

    engine::GameObject* particles = InterfaceBuilders::BuildParticleCanvas();
    engine::GameObject* counter = engine::GameObject::Create("CoinCounter");
    counter->transform()->SetPosition(particles->transform()->position() + engine::Vector3{100000, 0, 0});
    engine::Template coin("Coin", [](engine::GameObject& go) {
        go.AddComponent<engine::ui::RectTransform>();
        auto* p = go.AddComponent<ParticleUI>();
        p->poolKeyName = "UICoinParticle";
        p->targetName = "CoinCounter";
    });
    PoolManager::Instance()->CreateTemplatePool(coin, 0, "UICoinParticle");
    return controller;
}

void LaunchParticles() {
    for (int i = 0; i < kBunches; ++i)
        ParticleManager::instance()->SpawnBunchOfUIParticles(6, "UICoinParticle", {0, 0, 0});
    engine::Engine::RunFor(1.0f);  // one every 0.1 s per bunch: all 300 out
}

// Keeps exactly one window transition running: each show is followed by a hide of the same
// window, and each hide by a show.
struct TransitionLoop {
    MenuController* controller;
    MenuWindow* window;
    bool busy = false;
    bool shown = false;

    void Start() {
        window->OnFinishShowingEvent += [this] { busy = false; };
        window->OnFinishHidingEvent += [this] { busy = false; };
    }
    void Tick() {
        if (busy) return;
        busy = true;
        if (shown)
            controller->GoBack(0.3f);
        else
            controller->ShowWindow(window, true);
        shown = !shown;
    }
};

void BM_WindowsFrame(benchmark::State& state) {
    bench::World world;
    const bool particles = state.range(0) != 0;
    const bool transition = state.range(1) != 0;
    MenuController* controller = BuildScene();
    if (particles) LaunchParticles();
    TransitionLoop loop{controller, controller->GetWindowByID("Window25")};
    loop.Start();
    for (auto _ : state) {
        if (transition) loop.Tick();
        engine::Engine::Step(kFrame);
    }
    state.counters["inFlight"] = PoolManager::Instance()->Pools["UICoinParticle"].spawnedCount();
}
// {particles, transition}: the idle interface is the baseline.
BENCHMARK(BM_WindowsFrame)->Args({0, 0})->Args({0, 1})->Args({1, 1})->ArgNames({"particles", "transition"});

}  // namespace
