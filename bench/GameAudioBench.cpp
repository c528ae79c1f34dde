#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

#include "bench/BenchWorld.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/base/Random.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "engine/storage/Resources.h"
#include "presentation/audio/AudioCollectionManager.h"
#include "presentation/audio/AudioManager.h"
#include "presentation/audio/MusicCollectionManager.h"
#include "presentation/audio/ToolAudioManager.h"

// A burst of effects in one frame (a harvest of a whole field, coins flying in): 200 one-shot
// requests through the hub's facade, each from its own spot on the farm, against ten voices.
// Reported: the frame's cost and how many requests found no voice. Baseline: the same frame with
// no request.
namespace {

constexpr int kRequests = 200;
constexpr float kFrame = 1.0f / 60;

class AudioBenchWorld {
    bench::World world_;  // the first member: made before the rest, undone after them

public:
    AudioBenchWorld() {
        engine::Engine::SetFrameTime(kFrame);

        engine::GameObject::Create("Main Camera")->AddComponent<engine::audio::AudioListener>();
        auto* hub = engine::GameObject::Create("Nimbo");
        audio = hub->AddComponent<Corvane::AudioManagement::AudioManager>();
        audio->_mixer = engine::Resources::Load<engine::audio::AudioMixer>("Audio/NimboMixer");
        facade = hub->AddComponent<Corvane::CentrilizedManager::ToolAudioManager>();
        facade->_aManager = audio;
        facade->_cManager = hub->AddComponent<AudioCollectionManager>();
        facade->_musicManager = hub->AddComponent<MusicCollectionManager>();
        facade->Init();
        clip = engine::audio::AudioClip::CreateSilent("FX_Coins", 0.8f, 1, 8000);
        engine::Random::InitState(42);
        for (int i = 0; i < kRequests; ++i)
            spots.emplace_back(engine::Random::Range(-20.0f, 20.0f), engine::Random::Range(-20.0f, 20.0f),
                               0.0f);
        engine::Engine::Step(kFrame);
    }
    // Frees every voice so each burst meets the same empty engine.
    void Quiet() {
        for (const auto& v : audio->voices())
            if (v.Playing) audio->StopSound(v.ID, 0.0f);
        engine::Engine::Step(kFrame);
    }

    Corvane::AudioManagement::AudioManager* audio = nullptr;
    Corvane::CentrilizedManager::ToolAudioManager* facade = nullptr;
    std::shared_ptr<engine::audio::AudioClip> clip;
    std::vector<engine::Vector3> spots;
};

void BM_GameAudio_200OneShotsInOneFrame(benchmark::State& state) {
    AudioBenchWorld world;
    int64_t dropped = 0, started = 0, bursts = 0;
    for (auto _ : state) {
        for (int i = 0; i < kRequests; ++i) {
            world.facade->transform()->SetPosition(world.spots[static_cast<size_t>(i)]);
            const uint64_t id = world.facade->PlayAudioClip(world.clip);
            if (id == 0) {
                ++dropped;
            } else {
                ++started;
            }
        }
        engine::Engine::Step(kFrame);
        ++bursts;
        state.PauseTiming();
        world.Quiet();
        state.ResumeTiming();
    }
    state.counters["dropped"] =
        benchmark::Counter(static_cast<double>(dropped) / static_cast<double>(bursts));
    state.counters["started"] =
        benchmark::Counter(static_cast<double>(started) / static_cast<double>(bursts));
    state.counters["voices"] = static_cast<double>(world.audio->voices().size());
}
BENCHMARK(BM_GameAudio_200OneShotsInOneFrame)->Unit(benchmark::kMicrosecond);

void BM_GameAudio_Baseline_FrameWithoutRequests(benchmark::State& state) {
    AudioBenchWorld world;
    for (auto _ : state) {
        engine::Engine::Step(kFrame);
        state.PauseTiming();
        world.Quiet();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GameAudio_Baseline_FrameWithoutRequests)->Unit(benchmark::kMicrosecond);

}  // namespace
