#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <string>

#include "bench/BenchWorld.h"
#include "core/catalogue/AssetReferencesManager.h"
#include "engine/base/JsonUtility.h"
#include "engine/input/Finger.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "engine/storage/Resources.h"
#include "engine/tilemap/Grid.h"
#include "engine/tilemap/Tile.h"
#include "engine/tilemap/Tilemap.h"
#include "farm/tilemap/FarmDataController.h"
#include "farm/tilemap/FarmObjectBuilder.h"
#include "farm/tilemap/FarmObjectSceneController.h"
#include "farm/tilemap/Tilemap2DRules.h"
#include "presentation/pools/PoolManager.h"

// A farm of 1,000 placed objects (400 crops, 200 flowers and 100 trees on plots, 200 floors and
// 100 flower pots) on a 40 × 40 isometric board: rebuilding it from its saved record against
// parsing the record alone, and the cost of one frame idle and while a flower pot is dragged,
// against the same frames on an empty farm.
namespace {

using namespace TesseraFramework::Tilemap2D;

constexpr int kSide = 40;

// A placed kind with what every real kind has: a picture under a sorting controller, shown
// once placed, so each frame draws and sorts it.
class BenchFarmObject : public FarmObject {
public:
    void UpdateGameobjectSprite() override {
        if (engine::SpriteRenderer* picture = MyGameobjectRenderer()) {
            static const std::shared_ptr<engine::Sprite> sprite = engine::Sprite::Placeholder("BenchObject");
            picture->SetSprite(sprite);
            SetVisible(true);
        }
    }
    void UpdateInventoryItem() override {}
    void SelectByFinger(engine::input::Finger*) override {}
    void HandleStateChange(Tilemap2D_GO_State) override {}
    void OnCompleteLoadingSpriteOperation(std::shared_ptr<engine::Sprite>) override {}
    void HandleFingerSelect(engine::input::Finger*) override {}
    void CalculateMySpriteOffset() override {}
    void ApplyStateEffect() override {}
};

void BuildObject(engine::GameObject& root) {
    auto* object = root.AddComponent<BenchFarmObject>();
    auto* sorting = root.AddComponent<TesseraFramework::Utility::SortingController>();
    sorting->rootTransform = root.transform();
    auto* picture =
        engine::GameObject::Create("Picture", root.transform())->AddComponent<engine::SpriteRenderer>();
    sorting->renderers.emplace_back(picture);
    object->_myGameobjectRenderer = picture;
    object->_mySortingController = sorting;
}

std::shared_ptr<Tilemap2D_GO_SaveData> Record(const char* id, int x, int y) {
    auto record = std::make_shared<Tilemap2D_GO_SaveData>();
    record->DataId(id);
    record->OriginCoord({x, y, 0});
    return record;
}

// The saved farm as text: `objects` of the mix above, cell by cell.
std::string SavedFarm(int objects) {
    FarmDataEntity farm;
    for (int i = 0; i < objects; ++i) {
        const int x = i % kSide, y = i / kSide;
        const int kind = i % 10;
        if (kind < 7)
            farm.Plots_SaveData.push_back(std::make_shared<PlotSaveData>(engine::Vector3Int{x, y, 0}));
        if (kind < 4)
            farm.Harvestables_SaveData.push_back(Record("carrot", x, y));
        else if (kind < 6)
            farm.Flowers_SaveData.push_back(Record("daisy", x, y));
        else if (kind < 7)
            farm.Trees_SaveData.push_back(Record("apple_tree", x, y));
        else if (kind < 9)
            farm.Decorations_SaveData.push_back(Record("floor_stone_path", x, y));
        else
            farm.Decorations_SaveData.push_back(Record("flower_pot", x, y));
    }
    return engine::JsonUtility::ToJson(farm);
}

class FarmScene {
    bench::World world_;  // the first member: made before the rest, undone after them

public:
    FarmScene() {
        AssetReferencesManager::Instance();  // the catalogue is loaded once per run in the game
    }
    // A fresh engine and statics on the same folders.
    static void Reset() { bench::World::Restart(); }

    // The farm scene's objects, empty, with pools ready for `objects` copies.
    void Build(int objects) {
        auto* cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->transform()->SetPosition({0.0f, 10.0f, -10.0f});
        camera = cameraObject->AddComponent<engine::Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(8.0f);
        auto* gridObject = engine::GameObject::Create("Grid");
        auto* grid = gridObject->AddComponent<engine::tilemap::Grid>();
        grid->SetCellLayout(engine::tilemap::CellLayout::Isometric);
        grid->SetCellSize({1.0f, 0.5f, 1.0f});
        terrain = engine::GameObject::Create("Terrain", gridObject->transform())
                      ->AddComponent<engine::tilemap::Tilemap>();
        auto grass = std::make_shared<engine::tilemap::Tile>();
        auto* farm = engine::GameObject::Create("Farm");
        farm->SetActive(false);
        map = farm->AddComponent<Tilemap2D>();
        map->myTilemapRules = engine::Resources::Load<Tilemap2DRules>("Tilemap/Tilemap2DRules");
        map->myTerrainTilemap = terrain;
        auto area =
            std::make_shared<TilemapAreaState>(TilemapAreaState{"Area", TilemapUnlockableState::Unlocked});
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                auto tile = std::make_shared<Tile2D>(engine::Vector2Int(x, y), Tile2DContent::Empty);
                tile->TilemapUnlockableBlock = area;
                map->baseTilemap.push_back(tile);
                terrain->SetTile({x, y, 0}, grass);
            }
        }
        builder = farm->AddComponent<FarmObjectBuilder>();
        builder->myTilemap2D = map;
        scene = farm->AddComponent<FarmObjectSceneController>();
        scene->myTilemap2D = map;
        scene->normalGrassTile = grass;
        scene->plotTile = std::make_shared<engine::tilemap::Tile>();
        for (const char* key : {FarmObjectData::HARVESTABLE_POOL_KEY, FarmObjectData::FLOWER_POOL_KEY,
                                FarmObjectData::TREE_POOL_KEY, FarmObjectData::DECORATION_POOL_KEY,
                                FarmObjectData::SALE_STAND_POOL_KEY})
            PoolManager::Instance()->CreateTemplatePool(engine::Template{key, &BuildObject}, objects / 2 + 1,
                                                        key);
        FarmDataController::Instance()->MyFarmData() = FarmDataEntity{};
        farm->SetActive(true);
    }

    // Parses the saved farm into the live record and rebuilds it.
    void Load(const std::string& saved) {
        FarmDataController::Instance()->MyFarmData() = engine::JsonUtility::FromJson<FarmDataEntity>(saved);
        scene->InitializeFarm();
    }

    void StartDrag() {
        finger.set = true;
        finger.screenPosition = {540.0f, 960.0f};
        builder->BeginDrag(FarmObjectData::DECORATION_POOL_KEY, Record("flower_pot", 0, 0), &finger, nullptr);
        builder->SetFarmObjectData(FarmObjectData::DECORATION_POOL_KEY, nullptr, nullptr);
    }

    engine::Camera* camera = nullptr;
    engine::tilemap::Tilemap* terrain = nullptr;
    Tilemap2D* map = nullptr;
    FarmObjectBuilder* builder = nullptr;
    FarmObjectSceneController* scene = nullptr;
    engine::input::Finger finger;
};

// Load: parse the record and rebuild every object on the board.
void BM_FarmRebuild(benchmark::State& state) {
    FarmScene farm;
    const std::string saved = SavedFarm(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        FarmScene::Reset();
        farm.Build(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        farm.Load(saved);
    }
    state.counters["placed"] = static_cast<double>(
        FarmDataController::Instance()->MyFarmData().Decorations_SaveData.size() +
        farm.scene->PlacedHarvestablesDictionary().size() + farm.scene->PlacedFlowersDictionary().size() +
        farm.scene->PlacedTreesDictionary().size());
}
BENCHMARK(BM_FarmRebuild)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(20);

// Baseline: parsing the same record alone.
void BM_FarmParseRecord(benchmark::State& state) {
    bench::World world;
    const std::string saved = SavedFarm(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(engine::JsonUtility::FromJson<FarmDataEntity>(saved));
}
BENCHMARK(BM_FarmParseRecord)->Arg(1000)->Unit(benchmark::kMillisecond);

// One frame of the farm scene, idle, with 0 (the baseline) or 1,000 placed objects.
void BM_FarmFrameIdle(benchmark::State& state) {
    FarmScene farm;
    const std::string saved = SavedFarm(static_cast<int>(state.range(0)));
    farm.Build(static_cast<int>(state.range(0)));
    farm.Load(saved);
    engine::Engine::RunFrames(30);  // past the start-up and the plot-tile refresh
    for (auto _ : state) engine::Engine::Step(1.0f / 60.0f);
}
BENCHMARK(BM_FarmFrameIdle)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same frame while a flower pot is dragged over the farm.
void BM_FarmFrameDragging(benchmark::State& state) {
    FarmScene farm;
    const std::string saved = SavedFarm(static_cast<int>(state.range(0)));
    farm.Build(static_cast<int>(state.range(0)));
    farm.Load(saved);
    engine::Engine::RunFrames(30);
    farm.StartDrag();
    float t = 0.0f;
    for (auto _ : state) {
        // The finger wanders over the board, so the test meets both free and taken cells.
        t += 1.0f;
        farm.finger.screenPosition = {540.0f + 300.0f * std::sin(t * 0.05f),
                                      960.0f + 500.0f * std::cos(t * 0.031f)};
        engine::Engine::Step(1.0f / 60.0f);
    }
    state.counters["dragging"] = farm.builder->IsDraggingObject() ? 1 : 0;
}
BENCHMARK(BM_FarmFrameDragging)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
