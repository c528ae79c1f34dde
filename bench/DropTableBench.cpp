#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/BenchWorld.h"
#include "core/util/KXTObject.h"
#include "core/util/KXTRandom.h"
#include "core/util/KXTTable.h"
#include "engine/base/SystemRandom.h"

namespace {

// A store refresh or a customer order: 3 results from 500 entries weighted like rarity rows.
constexpr int kEntries = 500;
constexpr int kResults = 3;

double WeightOf(int i) { return 1.0 + (i % 4) * 5.0; }

std::vector<std::shared_ptr<kxt::KXTObject>> MakeEntries() {
    std::vector<std::shared_ptr<kxt::KXTObject>> entries;
    for (int i = 0; i < kEntries; ++i) entries.push_back(std::make_shared<kxt::KXTObject>(WeightOf(i)));
    return entries;
}

// Baseline: three weighted picks over a plain array of weights with the same generator.
void BM_PlainWeightedPicks(benchmark::State& state) {
    bench::World world;
    std::vector<double> weights;
    for (int i = 0; i < kEntries; ++i) weights.push_back(WeightOf(i));
    engine::SystemRandom rnd(1);
    for (auto _ : state) {
        for (int pick = 0; pick < kResults; ++pick) {
            double sum = 0;
            for (double w : weights) sum += w;
            const double hit = rnd.NextDouble() * sum;
            double running = 0;
            int chosen = -1;
            for (int i = 0; i < kEntries; ++i) {
                running += weights[static_cast<std::size_t>(i)];
                if (hit < running) {
                    chosen = i;
                    break;
                }
            }
            benchmark::DoNotOptimize(chosen);
        }
    }
}
BENCHMARK(BM_PlainWeightedPicks)->Unit(benchmark::kMicrosecond);

// One draw from a standing table of plain (not unique) entries.
void BM_KXTTableDraw3Of500(benchmark::State& state) {
    bench::World world;
    kxt::KXTRandom::SetRandomizer(std::make_shared<engine::SystemRandom>(1));
    kxt::KXTTable table;
    table.kxtCount(kResults);
    for (const auto& e : MakeEntries()) table.AddEntry(e);
    for (auto _ : state) benchmark::DoNotOptimize(table.kxtResult());
}
BENCHMARK(BM_KXTTableDraw3Of500)->Unit(benchmark::kMicrosecond);

// As the game does it: a new table of unique entries built for each draw.
void BM_KXTTableBuildAndDraw3Of500Unique(benchmark::State& state) {
    bench::World world;
    kxt::KXTRandom::SetRandomizer(std::make_shared<engine::SystemRandom>(1));
    const auto entries = MakeEntries();
    for (auto _ : state) {
        kxt::KXTTable table;
        table.kxtCount(kResults);
        for (const auto& e : entries) table.AddEntry(e, e->kxtProbability(), true, false, true);
        benchmark::DoNotOptimize(table.kxtResult());
    }
}
BENCHMARK(BM_KXTTableBuildAndDraw3Of500Unique)->Unit(benchmark::kMicrosecond);

}  // namespace
