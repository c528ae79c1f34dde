#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchWorld.h"
#include "core/time/TimerManager.h"
#include "core/time/TimersManager.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/MonoBehaviour.h"

// Frame cost of the game's timing: 2,000 running countdowns and 2,000 repeating 0.5 s polls (a
// big farm's trees, stands and crops), against the floor of 4,000 behaviours with an Update
// that does nothing.
namespace {

constexpr int kCount = 2000;
constexpr float kFrame = 1.0f / 60;

class Crop : public engine::MonoBehaviour {
public:
    int polls = 0;
    void Poll() { benchmark::DoNotOptimize(++polls); }
};

class Idle : public engine::MonoBehaviour {
public:
    int ticks = 0;

protected:
    void Update() override { benchmark::DoNotOptimize(++ticks); }
};

void AddCountdowns() {
    auto* manager = TesseraFramework::TimerManager::Instance();
    // Long enough that none ends during the run: every one steps every frame.
    for (int i = 0; i < kCount; ++i) manager->CreateTimer("tree" + std::to_string(i), "", 1e6f, 1e6f, false);
}

void AddPolls() {
    using SunnyAcre::TimerManager::TimersManager;
    engine::GameObject::Create("Timers")->AddComponent<TimersManager>();
    for (int i = 0; i < kCount; ++i) {
        auto* crop = engine::GameObject::Create("Crop")->AddComponent<Crop>();
        TimersManager::SetLoopableTimer(crop, 0.5f, TimersManager::Action::Bind<&Crop::Poll>(crop));
    }
}

void Run(benchmark::State& state) {
    engine::Engine::Step(kFrame);  // Starts, and hooks that are not overridden drop out
    for (auto _ : state) engine::Engine::Step(kFrame);
}

void BM_TimersFrame_CountdownsAndPolls(benchmark::State& state) {
    bench::World world;  // the countdown manager reads the save store
    AddCountdowns();
    AddPolls();
    Run(state);
}
BENCHMARK(BM_TimersFrame_CountdownsAndPolls)->Unit(benchmark::kMicrosecond);

void BM_TimersFrame_CountdownsOnly(benchmark::State& state) {
    bench::World world;  // the countdown manager reads the save store
    AddCountdowns();
    Run(state);
}
BENCHMARK(BM_TimersFrame_CountdownsOnly)->Unit(benchmark::kMicrosecond);

void BM_TimersFrame_PollsOnly(benchmark::State& state) {
    bench::World world;  // the countdown manager reads the save store
    AddPolls();
    Run(state);
}
BENCHMARK(BM_TimersFrame_PollsOnly)->Unit(benchmark::kMicrosecond);

// The baseline: a frame of as many behaviours with a trivial Update.
void BM_TimersFrame_Baseline4000Updates(benchmark::State& state) {
    bench::World world;  // the countdown manager reads the save store
    for (int i = 0; i < 2 * kCount; ++i) engine::GameObject::Create("Idle")->AddComponent<Idle>();
    Run(state);
}
BENCHMARK(BM_TimersFrame_Baseline4000Updates)->Unit(benchmark::kMicrosecond);

}  // namespace
