#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>

#include "bench/BenchWorld.h"
#include "engine/runtime/MainThread.h"

namespace {

// A frame's worth of hand-offs: how much the main thread pays to drain a burst of posted work
// (timer expiries, HTTP completions) compared with running the same actions directly.
void BM_MainThreadPostAndDrain(benchmark::State& state) {
    bench::World world;
    const auto count = static_cast<int>(state.range(0));
    int64_t sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) engine::MainThread::Post([&sum, i] { sum += i; });
        engine::MainThread::Drain();
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_MainThreadPostAndDrain)->Arg(10000);

// Baseline: the same actions called in place.
void BM_DirectCalls(benchmark::State& state) {
    bench::World world;
    const auto count = static_cast<int>(state.range(0));
    int64_t sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            auto action = [&sum, i] { sum += i; };
            benchmark::DoNotOptimize(action);
            action();
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_DirectCalls)->Arg(10000);

// Baseline: the same actions as the callbacks they are handed over as (a std::function each,
// which is what Post takes), called in place instead of queued.
void BM_DirectCallsThroughFunction(benchmark::State& state) {
    bench::World world;
    const auto count = static_cast<int>(state.range(0));
    int64_t sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            std::function<void()> action = [&sum, i] { sum += i; };
            benchmark::DoNotOptimize(action);
            action();
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_DirectCallsThroughFunction)->Arg(10000);

// An empty frame: the drain's fast path.
void BM_MainThreadDrainEmpty(benchmark::State& state) {
    bench::World world;
    for (auto _ : state) engine::MainThread::Drain();
}
BENCHMARK(BM_MainThreadDrainEmpty);

}  // namespace
