/*
 * Both benchmarks open a bench::World, take their transforms from MakeObjects and report 5,500
 * items per iteration, so their figures compare directly. The engine one hands StartTweens a
 * counter by reference and then only steps TweenManager. The plain one keeps its progress in local
 * arrays and writes the transforms itself. TweenManager is shared static state, so it is reset
 * before the objects are made and again when the engine run ends.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchWorld.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenShortcuts.h"

// Frame cost of the tween layer: 5,000 running tweens and 500 running sequences (three steps and
// a callback each), against the floor of the same eased moves written as a plain loop over the
// same transforms.
namespace {

using namespace engine;
using namespace engine::tween;

constexpr int kTweens = 5000;
constexpr int kSequences = 500;
constexpr float kDt = 1.0f / 60;
// Dealt out by i % 5 in both benchmarks, 1,000 movers to each curve. A sixth entry would go unused
// until both moduli change.
constexpr Ease kEases[] = {Ease::Linear, Ease::OutQuad, Ease::InOutSine, Ease::OutBack, Ease::OutBounce};

struct Scene {
    std::vector<Transform*> movers;
    std::vector<Transform*> walkers;
};

Scene MakeObjects() {
    TweenManager::Reset();
    Scene s;
    for (int i = 0; i < kTweens; ++i) s.movers.push_back(GameObject::Create("Mover")->transform());
    for (int i = 0; i < kSequences; ++i) s.walkers.push_back(GameObject::Create("Walker")->transform());
    return s;
}

void StartTweens(const Scene& s, int& calls) {
    // Room for 5,000 + 500 * 4 = 7,000: one per mover, and four per sequence for itself and its
    // three nested tweens.
    TweenManager::SetCapacity(kTweens + kSequences * 4);
    for (int i = 0; i < kTweens; ++i) {
        // Durations spread from 1.0 s to 1.6 s, so the movers do not all turn round in the same
        // frame. Mover 8, for example, goes to x = 8 in 1.1 s with OutBack.
        DOLocalMove(s.movers[i], Vector3(static_cast<float>(i % 50), 3, 0),
                    1.0f + static_cast<float>(i % 7) * 0.1f)
            .SetEase(kEases[i % 5])
            .SetLoops(-1, LoopType::Yoyo);
    }
    // One pass lasts 0.5 + 0.25 + 0.5 = 1.25 s, or 75 frames, with the callback at 0.75 s. The
    // plain loop's thresholds repeat these numbers and must change with them.
    for (int i = 0; i < kSequences; ++i) {
        Transform* t = s.walkers[i];
        NewSequence()
            .Append(DOLocalMove(t, Vector3(2, 0, 0), 0.5f).SetEase(Ease::Linear))
            .Append(DOScale(t, 1.2f, 0.25f))
            .AppendCallback([&calls] { ++calls; })
            .Append(DOLocalMove(t, Vector3(0, 0, 0), 0.5f).SetEase(Ease::Linear))
            .SetLoops(-1);
    }
}

void BM_TweenFrame_Engine(benchmark::State& state) {
    bench::World world;
    Scene s = MakeObjects();
    int calls = 0;
    StartTweens(s, calls);
    TweenManager::Update(kDt, kDt);  // past the start-ups
    for (auto _ : state) TweenManager::Update(kDt, kDt);
    benchmark::DoNotOptimize(calls);
    state.SetItemsProcessed(state.iterations() * (kTweens + kSequences));
    state.counters["tweens"] = static_cast<double>(TweenManager::TotalPlayingTweens());
    // The sequence callbacks hold a reference to the local calls, so the tweens are dropped before
    // it goes out of scope.
    TweenManager::Reset();
}
BENCHMARK(BM_TweenFrame_Engine)->Unit(benchmark::kMicrosecond);

// The floor: the same eased moves and scales (yoyo loops, the sequences' steps and their callback
// call), each object's state in a flat array, written out by hand with no options or handles.
void BM_TweenFrame_PlainLoop(benchmark::State& state) {
    bench::World world;
    Scene s = MakeObjects();
    struct Plain {
        Vector3 from, to;
        float duration, time;
        Ease ease;
    };
    std::vector<Plain> plain;
    for (int i = 0; i < kTweens; ++i) {
        plain.push_back({Vector3::zero, Vector3(static_cast<float>(i % 50), 3, 0),
                         1.0f + static_cast<float>(i % 7) * 0.1f, 0.0f, kEases[i % 5]});
    }
    int calls = 0;
    auto callback = [&calls] { ++calls; };
    std::vector<float> walk(kSequences, 0.0f);
    for (auto _ : state) {
        for (int i = 0; i < kTweens; ++i) {
            Plain& p = plain[i];
            p.time += kDt;
            // time is never wrapped; the whole part counts finished loops and the fraction is the
            // progress. At time 1.25 and duration 1.0, loop is 1 and the fraction 0.25, which the
            // odd loop turns into 0.75.
            const float loops = p.time / p.duration;
            const auto loop = static_cast<int>(loops);
            float t = loops - static_cast<float>(loop);
            if ((loop & 1) != 0) t = 1.0f - t;  // yoyo: every other loop goes back
            s.movers[i]->SetLocalPosition(Vector3::LerpUnclamped(p.from, p.to, EvaluateEase(p.ease, t)));
        }
        for (int i = 0; i < kSequences; ++i) {
            float& w = walk[i];
            const float before = w;
            w += kDt;
            // Subtracting instead of zeroing keeps the overshoot, so the period stays 1.25 s on
            // average.
            if (w >= 1.25f) w -= 1.25f;
            // The first test catches a step across 0.75, such as 0.74 to 0.757. The second catches
            // a step that jumps from before 0.75 past the end, which takes more than 0.5 s and so
            // does not occur at kDt.
            if ((before < 0.75f && w >= 0.75f) || (w < before && before < 0.75f)) callback();
            Transform* t = s.walkers[i];
            if (w < 0.5f) {
                t->SetLocalPosition(Vector3::LerpUnclamped(Vector3::zero, Vector3(2, 0, 0), w / 0.5f));
            } else if (w < 0.75f) {
                float k = EvaluateEase(Ease::OutQuad, (w - 0.5f) / 0.25f);
                t->SetLocalScale(Vector3::LerpUnclamped(Vector3::one, Vector3(1.2f, 1.2f, 1.2f), k));
            } else {
                t->SetLocalPosition(
                    Vector3::LerpUnclamped(Vector3(2, 0, 0), Vector3::zero, (w - 0.75f) / 0.5f));
            }
        }
        // Makes the compiler treat the written transforms as observed, so the stores are not
        // optimised away.
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(calls);
    state.SetItemsProcessed(state.iterations() * (kTweens + kSequences));
}
BENCHMARK(BM_TweenFrame_PlainLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
