#include <benchmark/benchmark.h>

#include "bench/BenchWorld.h"
#include "core/catalogue/AssetReferencesData.h"
#include "core/records/HarvestableData.h"
#include "economy/inventory/InventoryDataController.h"
#include "engine/base/JsonUtility.h"

namespace {

// A player data folder of its own on the shipped assets, and an inventory holding `units`
// stored products (the barn holds 50 at its first level, a few hundred later).
class InventoryScene {
    bench::World world_;  // the first member: made before the rest, undone after them

public:
    explicit InventoryScene(int units) {
        controller = InventoryDataController::Instance();
        const auto products = AssetReferencesData::Instance()->GetAssetsByType<HarvestableData>();
        for (int i = 0; i < units && !products.empty(); ++i)
            controller->MyInventoryData().AddProducts(products[static_cast<size_t>(i) % products.size()], 1);
    }

    InventoryDataController* controller = nullptr;
};

// What every harvest, sale and discard costs now that each one ends with a save.
void BM_InventorySync(benchmark::State& state) {
    InventoryScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) scene.controller->Sync();
}
BENCHMARK(BM_InventorySync)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

// Baseline: writing the same record to text, without the store.
void BM_InventoryToJson(benchmark::State& state) {
    InventoryScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::JsonUtility::ToJson(scene.controller->MyInventoryData()));
}
BENCHMARK(BM_InventoryToJson)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace
