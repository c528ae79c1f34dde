#include <benchmark/benchmark.h>

#include <memory>

#include "bench/BenchWorld.h"
#include "core/catalogue/AssetReferencesManager.h"
#include "core/records/SaleStandData.h"
#include "core/startup/GameController.h"
#include "economy/inventory/InventoryDataController.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "farm/tilemap/Tilemap2D_GO_SaveData.h"
#include "presentation/pools/PoolManager.h"
#include "scenes/CustomerBuilders.h"
#include "selling/stands/SaleStandObject.h"

// Placed sale stands: what 50 of them add to a frame while their countdowns run, against the
// same frame with none; and one products event, which every stand answers by saving the
// inventory, against a single save.
namespace {

constexpr float kFrame = 1.0f / 60;

class StandBenchWorld {
    bench::World world_;  // the first member: made before the rest, undone after them

public:
    StandBenchWorld() {
        GameController::Instance()->Initialize();
        for (int i = 0; i < 3; ++i) engine::Engine::Step(kFrame);
        CustomerBuilders::CreatePools();
    }
    static void PlaceStands(int count) {
        auto data = std::dynamic_pointer_cast<SaleStandData>(
            AssetReferencesManager::Instance()->GetAssetReference("stand_vegetable"));
        TemplatePool& pool = PoolManager::Instance()->Pools[FarmObjectData::SALE_STAND_POOL_KEY];
        for (int i = 0; i < count; ++i) {
            auto record = std::make_shared<TesseraFramework::Tilemap2D::Tilemap2D_GO_SaveData>(data);
            record->OriginCoord({2 * (i % 10), 2 * (i / 10), 0});
            auto* stand = pool.Spawn()->GetComponent<SaleStandObject>();
            stand->Initialize(record, TesseraFramework::Tilemap2D::Tilemap2D_GO_State::None);
            stand->Place(record->OriginCoord(), nullptr, SaleStandObject::DropObjectState::BySaveData);
        }
        for (int i = 0; i < 5; ++i) engine::Engine::Step(kFrame);
    }
};

void BM_StandsFrame_50Placed(benchmark::State& state) {
    StandBenchWorld world;
    StandBenchWorld::PlaceStands(50);
    for (auto _ : state) engine::Engine::Step(kFrame);
}
BENCHMARK(BM_StandsFrame_50Placed)->Unit(benchmark::kMicrosecond);

void BM_StandsFrame_NoneBaseline(benchmark::State& state) {
    StandBenchWorld world;
    for (auto _ : state) engine::Engine::Step(kFrame);
}
BENCHMARK(BM_StandsFrame_NoneBaseline)->Unit(benchmark::kMicrosecond);

void BM_StandsProductsEvent_50Placed(benchmark::State& state) {
    StandBenchWorld world;
    StandBenchWorld::PlaceStands(50);
    InventoryDataController* inventory = InventoryDataController::Instance();
    for (auto _ : state) inventory->SendProductsUpdateEvent(nullptr);
}
BENCHMARK(BM_StandsProductsEvent_50Placed)->Unit(benchmark::kMicrosecond);

void BM_StandsProductsEvent_OneSyncBaseline(benchmark::State& state) {
    StandBenchWorld world;
    InventoryDataController* inventory = InventoryDataController::Instance();
    for (auto _ : state) inventory->Sync();
}
BENCHMARK(BM_StandsProductsEvent_OneSyncBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace
