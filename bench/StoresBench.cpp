#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/BenchWorld.h"
#include "core/records/HarvestableData.h"
#include "economy/inventory/InventoryDataController.h"
#include "economy/inventory/InventoryUI.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "presentation/windows/MenuController.h"
#include "scenes/FarmSceneBuilders.h"
#include "scenes/InterfaceBuilders.h"
#include "scenes/StoreBuilders.h"

namespace {

// The inventory window on a player data folder of its own, over an inventory of `seeds` crop
// seeds of their own definitions, every other one owned.
class InventoryWindowScene {
    bench::World world_;  // the first member: made before the rest, undone after them

public:
    explicit InventoryWindowScene(int seeds) {
        InventoryDataEntity& inventory = InventoryDataController::Instance()->MyInventoryData();
        inventory = InventoryDataEntity{};
        for (int i = 0; i < seeds; ++i) {
            auto seed = std::make_shared<HarvestableData>();
            seed->ID("seed_" + std::to_string(i));
            inventory.InventoryCropSeedsList.push_back(
                std::make_shared<FarmObjectInventorySaveData>(seed, i % 2));
        }
        InterfaceBuilders::RegisterTemplates();
        engine::GameObject* scene = engine::GameObject::Create("Scene");
        scene->SetActive(false);
        engine::GameObject* canvas = InterfaceBuilders::BuildInterfaceCanvas(scene->transform());
        auto* menus = canvas->GetComponent<TesseraFramework::MenuController>();
        // The edit window too, as in the game scene: the inventory window hands it its reopen flag.
        FarmSceneBuilders::BuildFarmWindows(canvas);
        StoreBuilders::AddStoreWindows(*menus);
        StoreBuilders::CreatePools();
        scene->SetActive(true);
        engine::Engine::RunFrames(1);
        window = dynamic_cast<InventoryUI*>(menus->GetWindowByID(InventoryUI::kWindowId));
    }
    InventoryUI* window = nullptr;
};

// What the window does each time it opens on the seeds: list, put owned first, cut the first
// page and draw its cells, title and counter.
void BM_OpenInventorySeeds(benchmark::State& state) {
    InventoryWindowScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        scene.window->FilterInventory(InventoryFilter::Crops);
        scene.window->UpdateUI();
    }
}
BENCHMARK(BM_OpenInventorySeeds)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Baseline: putting the same list in owned-first order, nothing else.
void BM_SortSeedsByAmount(benchmark::State& state) {
    InventoryWindowScene scene(static_cast<int>(state.range(0)));
    const auto list = InventoryDataController::Instance()->MyInventoryData().GetSeedCropsFarmObjectData();
    for (auto _ : state) benchmark::DoNotOptimize(InventoryUI::GetItemsWithAmountFirst(list));
}
BENCHMARK(BM_SortSeedsByAmount)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
