#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

#include "bench/BenchWorld.h"
#include "bench/LargeFarm.h"
#include "core/save/SaveManager.h"
#include "core/startup/GameController.h"
#include "engine/base/Debug.h"
#include "engine/base/JsonUtility.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/SceneManager.h"
#include "farm/tilemap/FarmDataController.h"
#include "farm/tilemap/FarmObjectSceneController.h"
#include "scenes/GameScenes.h"

// Launch to "All managers finished loading": every static reset and the assets read again, as
// in a new process, then the whole scene flow (splash, consent answered from the settings,
// title, loading screen) stepped headless at 60 frames a second. The flow's own waits (its
// animations, fades and polls) are game time and are reported apart, as "flow_wait_s"; the
// figure is the work of getting there.
namespace {

using Clock = std::chrono::steady_clock;
using bench::FreshEngine;
using bench::GrowLargeFarm;
using bench::Launch;
using bench::LaunchGame;
using bench::QuitAndFlush;

// The same number of frames with the same scenes registered but an empty scene loaded: what
// stepping the engine costs by itself.
double EmptyFrames(int frames) {
    FreshEngine();
    engine::SceneManager::Register("Empty", 0, [] { engine::GameObject::Create("Empty"); });
    const auto start = Clock::now();
    engine::SceneManager::LoadScene("Empty");
    for (int i = 0; i < frames; ++i) engine::Engine::Step();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void Report(benchmark::State& state, double flow, double frames, double empty, double gameTime) {
    const double n = static_cast<double>(state.iterations());
    state.counters["flow_ms"] = flow / n * 1e3;
    state.counters["frames"] = frames / n;
    state.counters["flow_wait_s"] = gameTime / n;
    state.counters["empty_frames_ms"] = empty / n * 1e3;
    state.counters["ratio"] = empty > 0 ? flow / empty : 0;
}

void BM_LaunchFreshInstall(benchmark::State& state) {
    bench::World world;
    double flow = 0, frames = 0, empty = 0, gameTime = 0;
    for (auto _ : state) {
        state.PauseTiming();
        world.ClearPlayerData();  // a new install each time: the consent scene asks again
        state.ResumeTiming();
        const Launch launch = LaunchGame();
        state.PauseTiming();
        flow += launch.seconds;
        frames += launch.frames;
        gameTime += launch.gameTime;
        empty += EmptyFrames(launch.frames);
        state.ResumeTiming();
    }
    Report(state, flow, frames, empty, gameTime);
}
BENCHMARK(BM_LaunchFreshInstall)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LaunchLargeSavedFarm(benchmark::State& state) {
    bench::World world;
    LaunchGame();
    GrowLargeFarm();
    QuitAndFlush();
    const std::size_t plots = FarmDataController::Instance()->MyFarmData().Plots_SaveData.size();
    double flow = 0, frames = 0, empty = 0, gameTime = 0;
    for (auto _ : state) {
        const Launch launch = LaunchGame();
        state.PauseTiming();
        if (FarmDataController::Instance()->MyFarmData().Plots_SaveData.size() != plots)
            state.SkipWithError("the saved farm did not load");
        flow += launch.seconds;
        frames += launch.frames;
        gameTime += launch.gameTime;
        empty += EmptyFrames(launch.frames);
        state.ResumeTiming();
    }
    Report(state, flow, frames, empty, gameTime);
    state.counters["plots"] = static_cast<double>(plots);
}
BENCHMARK(BM_LaunchLargeSavedFarm)->Unit(benchmark::kMillisecond)->Iterations(5);

// From "All managers finished loading" to the first frame after the farm is laid, in seconds
// (with a fresh engine, as a new process would have); whether the farm scene came up.
struct Lay {
    double seconds = 0;
    bool laid = false;
};
Lay LayFarm() {
    Clock::time_point start = Clock::now();
    engine::Debug::AddListener([&start](const engine::LogLine& line) {
        if (line.text == "All managers finished loading") start = Clock::now();
    });
    GameScenes::Register({.answerConsentFromSettings = true});
    engine::SceneManager::LoadScene(GameScenes::StudioSplashIndex);
    int frames = 0;
    for (;; ++frames) {
        FarmObjectSceneController* farm = FarmObjectSceneController::Instance();
        if ((farm != nullptr && farm->IsInitialized()) || frames >= 60 * 120) break;
        engine::Engine::Step();
    }
    engine::Engine::Step();  // the first frame of the laid farm
    const FarmObjectSceneController* farm = FarmObjectSceneController::Instance();
    return {std::chrono::duration<double>(Clock::now() - start).count(), farm != nullptr};
}

// Launch on a saved farm of range(0) crops on as many plots: from "All managers finished loading"
// to the first frame after the farm is laid (every crop placed from its record and its ripe
// moment written back), as "laid_ms", beside parsing that farm's record in the same run: laying
// the farm should grow with the crops as the parse does. The farm is laid and quit once before
// the measured launches, as a player's farm has been: its crops then carry the scene ids the
// game gives them, and each launch is of a farm the game itself saved at its quit. Tearing the
// laid farm down (a scene change or a restart) is "teardown_ms".
void BM_LaunchToFarmLaid(benchmark::State& state) {
    bench::World world;
    LaunchGame();
    GrowLargeFarm(static_cast<int>(std::lround(std::sqrt(static_cast<double>(state.range(0))))));
    QuitAndFlush();
    const std::string farmText = engine::JsonUtility::ToJson(FarmDataController::Instance()->MyFarmData());
    FreshEngine();
    LayFarm();
    QuitAndFlush();
    double launch = 0, parse = 0, teardown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto teardownStart = Clock::now();
        FreshEngine();
        teardown += std::chrono::duration<double>(Clock::now() - teardownStart).count();
        state.ResumeTiming();
        const Lay lay = LayFarm();
        state.PauseTiming();
        FarmObjectSceneController* farm = FarmObjectSceneController::Instance();
        if (!lay.laid || static_cast<int64_t>(farm->PlacedHarvestablesDictionary().size()) != state.range(0))
            state.SkipWithError("the saved farm was not laid");
        const auto parseStart = Clock::now();
        auto parsed = engine::JsonUtility::FromJson<FarmDataEntity>(farmText);
        benchmark::DoNotOptimize(parsed);
        parse += std::chrono::duration<double>(Clock::now() - parseStart).count();
        launch += lay.seconds;
        QuitAndFlush();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["laid_ms"] = launch / n * 1e3;
    state.counters["farm_parse_ms"] = parse / n * 1e3;
    state.counters["ratio"] = parse > 0 ? launch / parse : 0;
    state.counters["teardown_ms"] = teardown / n * 1e3;
}
BENCHMARK(BM_LaunchToFarmLaid)->Arg(900)->Arg(3600)->Unit(benchmark::kMillisecond)->Iterations(3);

// The core managers alone, on the same large save, beside parsing that save's farm record.
void BM_CoreManagersLargeSavedFarm(benchmark::State& state) {
    bench::World world;
    LaunchGame();
    GrowLargeFarm();
    QuitAndFlush();
    const std::string farmText = engine::JsonUtility::ToJson(FarmDataController::Instance()->MyFarmData());
    double managers = 0, parse = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FreshEngine();
        state.ResumeTiming();
        const auto start = Clock::now();
        GameController::Instance()->Initialize();
        const auto mid = Clock::now();
        auto parsed = engine::JsonUtility::FromJson<FarmDataEntity>(farmText);
        benchmark::DoNotOptimize(parsed);
        const auto end = Clock::now();
        managers += std::chrono::duration<double>(mid - start).count();
        parse += std::chrono::duration<double>(end - mid).count();
        if (!GameController::Instance()->FinishedLoading())
            state.SkipWithError("the managers did not finish");
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["managers_ms"] = managers / n * 1e3;
    state.counters["farm_parse_ms"] = parse / n * 1e3;
    state.counters["ratio"] = parse > 0 ? managers / parse : 0;
}
BENCHMARK(BM_CoreManagersLargeSavedFarm)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
