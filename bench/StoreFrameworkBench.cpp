#include <benchmark/benchmark.h>

#include <memory>

#include "bench/BenchWorld.h"
#include "economy/framework/NStoreObject.h"
#include "economy/framework/TradingManager.h"
#include "engine/base/DateTime.h"

namespace {

// A store of 200 positions over a catalogue of 200 products. With modifiers, each position has
// three of its own: one that does not hold at noon (hours 0-5) and two that do (weekdays, hours
// 9-17), so every price walks the whole list and the last one wins.
class PricingScene {
    bench::World world_;  // the first member: made before the rest, undone after them

public:
    explicit PricingScene(bool withModifiers) {
        auto catalogue = std::make_shared<TradingObject>();
        for (int32_t i = 0; i < kPositions; ++i) {
            ProductObject product(Corvane::Inventory::eInventoryType::Items, i);
            product.costAmmount = 50 + i;
            catalogue->Products.push_back(product);
            catalogue->indexProducts.push_back(i);
            store.itemIds.push_back(i);
            NStoreObject::ListContainer own;
            if (withModifiers) {
                own.modifiers.resize(3);
                own.modifiers[0].timeLapse.AddHours(0, 5);
                own.modifiers[1].timeLapse.AddDays(1, 5);
                own.modifiers[1].costPriceMultiplier = 0.9f;
                own.modifiers[2].timeLapse.AddHours(9, 17);
                own.modifiers[2].costAdditive = true;
                own.modifiers[2].costAdditiveAmount = -5.0f;
            }
            store.modifiers.arrayModifiers.push_back(own);
        }
        Corvane::DuvorOvudoreva::TradingManager::tradingObject(catalogue);
    }
    int64_t PriceAll(const engine::DateTime& at) {
        int64_t sum = 0;
        for (int32_t p = 0; p < kPositions; ++p) sum += store.getPrice(p, at, true);
        return sum;
    }

    static constexpr int32_t kPositions = 200;
    NStoreObject store;
};

const engine::DateTime kNoonOnAMonday(2026, 6, 15, 12, 0, 0);

// What a store costs each time it is drawn: every answer comes from the calendar cache.
void BM_StorePricingCached(benchmark::State& state) {
    PricingScene scene(true);
    for (auto _ : state) benchmark::DoNotOptimize(scene.PriceAll(kNoonOnAMonday));
}
BENCHMARK(BM_StorePricingCached)->Unit(benchmark::kMicrosecond);

// The same with every calendar condition walked afresh.
void BM_StorePricingCacheBypassed(benchmark::State& state) {
    PricingScene scene(true);
    NEconomyModifier::bypassCache = true;
    for (auto _ : state) benchmark::DoNotOptimize(scene.PriceAll(kNoonOnAMonday));
    NEconomyModifier::bypassCache = false;
}
BENCHMARK(BM_StorePricingCacheBypassed)->Unit(benchmark::kMicrosecond);

// Baseline: the same positions without modifiers, priced at their base costs.
void BM_StorePricingBaseCosts(benchmark::State& state) {
    PricingScene scene(false);
    for (auto _ : state) benchmark::DoNotOptimize(scene.PriceAll(kNoonOnAMonday));
}
BENCHMARK(BM_StorePricingBaseCosts)->Unit(benchmark::kMicrosecond);

}  // namespace
