/*
 * Sets up a small farm with its pools, windows and a finger to drag with, for the farm scene tests
 * to share. SetUp leaves the farm inactive, with an empty record and inventory. A test then writes
 * what should be saved, calls Open to wake the farm and rebuild it, and uses DragFromInventory or
 * Place to send objects through the real builder. TestFarmObject stands in for each pooled kind
 * and logs what is asked of it. The record and the inventory are the live ones of their
 * controllers, so changes made through Farm() and Inventory() are seen by the code under test at
 * once.
 */
#pragma once

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "core/catalogue/AssetReferencesManager.h"
#include "core/records/FarmObjectData.h"
#include "economy/inventory/InventoryDataController.h"
#include "engine/input/Finger.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Template.h"
#include "engine/runtime/Transform.h"
#include "engine/storage/Resources.h"
#include "engine/testing/EngineTest.h"
#include "engine/testing/InputHelpers.h"
#include "engine/tilemap/Grid.h"
#include "engine/tilemap/Tile.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "farm/menus/PlotInfoUI.h"
#include "farm/menus/RearrangeUI.h"
#include "farm/tilemap/FarmDataController.h"
#include "farm/tilemap/FarmObjectBuilder.h"
#include "farm/tilemap/FarmObjectSceneController.h"
#include "farm/tilemap/Tilemap2D.h"
#include "farm/tilemap/Tilemap2DRules.h"
#include "presentation/pools/PoolManager.h"
#include "presentation/windows/MenuController.h"
#include "presentation/windows/MenuSystemController.h"
#include "progression/tutorial/FindableCondition.h"
#include "progression/tutorial/NotCondition.h"
#include "progression/tutorial/TrueCondition.h"
#include "scenes/InterfaceBuilders.h"
#include "tests/fixtures/MenuWindows.h"
#include "tests/fixtures/TestFarmGrid.h"

namespace farm_scene_test {

using TesseraFramework::Tilemap2D::Tile2D;
using TesseraFramework::Tilemap2D::Tile2DContent;
using TesseraFramework::Tilemap2D::Tilemap2D;
using TesseraFramework::Tilemap2D::Tilemap2D_GO_Direction;
using TesseraFramework::Tilemap2D::Tilemap2D_GO_SaveData;
using TesseraFramework::Tilemap2D::Tilemap2D_GO_State;
using Dir = Tilemap2D_GO_Direction;
using Cell = engine::Vector3Int;

// The smallest placed kind: its definition's content (a fence's side content facing left or
// back-right), and a log of what was asked of it.
class TestFarmObject : public FarmObject {
public:
    // Static, so it covers all objects in one sequence. It outlives a test, and SetUp has to clear
    // it.
    static inline std::vector<std::string> initialized;  // data ids, in order

    void UpdateGameobjectSprite() override { ++redraws; }
    void UpdateInventoryItem() override {}
    void SelectByFinger(engine::input::Finger*) override {}
    Tile2DContent TileContent() const override {
        // The cast gives null for a definition that is no fence, and those objects take the base
        // class's content whichever way they face.
        auto fence = std::dynamic_pointer_cast<FenceData>(FarmData());
        if (fence && (Direction() == Dir::FrontLeft || Direction() == Dir::BackRight))
            return fence->verticalTileContent;
        return FarmObject::TileContent();
    }
    void HandleStateChange(Tilemap2D_GO_State) override {}
    void OnCompleteLoadingSpriteOperation(std::shared_ptr<engine::Sprite>) override {}
    void HandleFingerSelect(engine::input::Finger*) override {}
    void CalculateMySpriteOffset() override {
        // A fixed point one unit above the object, so nothing depends on a sprite's size.
        PositionReaUI = transform()->position() + engine::Vector3{0, 1, 0};
    }
    void ApplyStateEffect() override {}
    void Initialize(std::shared_ptr<Tilemap2D_GO_SaveData> record, Tilemap2D_GO_State state) override {
        // The id is read first, because the next line moves the record away.
        initialized.push_back(record->DataId());
        FarmObject::Initialize(std::move(record), state);
    }
    void Remove() override {
        // Counted before the base class does the real removal, which sends the object back to its
        // pool.
        ++removals;
        FarmObject::Remove();
    }

    // Neither counter is reset by Initialize, so a copy the pool hands out again goes on counting.
    int redraws = 0;
    int removals = 0;
};

// Builds one pooled copy: the object, its sorting controller, one picture and four overlay blocks,
// wired by hand as a finished template would have them.
inline void BuildTestObject(engine::GameObject& root) {
    auto* object = root.AddComponent<TestFarmObject>();
    auto* sorting = root.AddComponent<TesseraFramework::Utility::SortingController>();
    sorting->rootTransform = root.transform();
    auto* picture =
        engine::GameObject::Create("Picture", root.transform())->AddComponent<engine::SpriteRenderer>();
    // The sole renderer, so tests can reach it as renderers[0].
    sorting->renderers.emplace_back(picture);
    object->_myGameobjectRenderer = picture;
    object->_mySortingController = sorting;
    // The order fixes the indices the tests use: block 1 has the coordinate {1, 0} and block 3 has
    // {1, 1}.
    const engine::Vector2 coords[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (engine::Vector2 coord : coords) {
        auto* block = engine::GameObject::Create("Block", root.transform())
                          ->AddComponent<TesseraFramework::Tilemap2D::Tilemap2D_GO_OverlayBlock>();
        block->Coord = coord;
        object->_overlayBlocks.emplace_back(block);
    }
}

// The shipped definitions the tests place.
struct Ids {
    static constexpr const char* Crop = "carrot";
    static constexpr const char* Flower = "daisy";
    static constexpr const char* Tree = "apple_tree";
    static constexpr const char* Bench = "garden_bench";  // 2 × 1 furniture
    static constexpr const char* Fence = "fence_stone";
    static constexpr const char* Floor = "floor_stone_path";
    static constexpr const char* Stand = "stand_cereal";  // 2 × 1
};

// An 8 × 8 farm at the origin on square cells of one world unit, seen by a camera that shows it
// whole; every cell belongs to one Unlocked area unless a test locks some. The farm's five pools
// hand out TestFarmObject copies.
class FarmSceneTest : public engine::testing::EngineTest, public farm_test::TestFarmGrid {
public:
    // Cells run from 0 to 7 on both axes, so {7, 7} is the last corner and {8, 7} is already
    // outside.
    static constexpr int kSize = 8;

    void SetUp() override {
        EngineTest::SetUp();
        TestFarmObject::initialized.clear();
        // A static hook, which could still hold a lambda of an earlier test.
        FarmObjectSceneController::ClaimAreaHook = nullptr;
        // Read here, so a test that wants an unfinished tutorial has to change the field before
        // this SetUp runs.
        Tutorial(tutorialFinished);
        BuildSquareFarm(kSize);  // activated once the test has set the scene up
        plot = std::make_shared<engine::tilemap::Tile>();
        selectedPlot = std::make_shared<engine::tilemap::Tile>();
        // Two separate tile objects, so comparing pointers tells a plain plot from a selected one.
        scene->plotTile = plot;
        scene->selectedPlotTile = selectedPlot;

        // One pool per key, all with the same builder. The bench, the fence and the floor share
        // the decoration pool.
        for (const char* key : {FarmObjectData::HARVESTABLE_POOL_KEY, FarmObjectData::FLOWER_POOL_KEY,
                                FarmObjectData::TREE_POOL_KEY, FarmObjectData::DECORATION_POOL_KEY,
                                FarmObjectData::SALE_STAND_POOL_KEY})
            PoolManager::Instance()->CreateTemplatePool(engine::Template{key, &BuildTestObject}, 2, key);
        // An empty farm and inventory, not the starting ones.
        Farm() = FarmDataEntity{};
        // Assigned in place, so references handed out earlier by Farm() and Inventory() stay valid
        // and see the empty state.
        Inventory() = InventoryDataEntity{};
    }

    // The tutorial's "TutorialFinished" node.
    static void Tutorial(bool finished) {
        auto* go = engine::GameObject::Create("TutorialFinished");
        // Inactive while it is put together, so no component wakes before its condition is set.
        go->SetActive(false);
        auto* done = go->AddComponent<TesseraFramework::Tutorial::TrueCondition>();
        TesseraFramework::Tutorial::Conditional* inner = done;
        // An unfinished tutorial is the negation of a condition that is true, which gives false.
        if (!finished) {
            auto* notDone = go->AddComponent<TesseraFramework::Tutorial::NotCondition>();
            notDone->condition = done;
            inner = notDone;
        }
        auto* named = go->AddComponent<FindableCondition>();
        named->Id = "TutorialFinished";
        // The node found by its id passes the question on to the inner condition.
        named->condition = inner;
        go->SetActive(true);
    }

    // The three windows the farm opens and asks about, on a window controller of their own.
    void BuildWindows() {
        InterfaceBuilders::RegisterTemplates();
        auto* root = engine::GameObject::Create("UI");
        // The whole tree stays asleep until the windows and their labels and buttons are in place,
        // and wakes at the end.
        root->SetActive(false);
        root->AddComponent<engine::ui::RectTransform>();
        root->AddComponent<TesseraFramework::MenuSystemController>();
        // Must be set before the first AddWindow, which passes it on.
        menus = root->AddComponent<TesseraFramework::MenuController>();
        rearrange = AddWindow<RearrangeUI>(root, RearrangeUI::WindowId);
        plotInfo = AddWindow<PlotInfoUI>(root, PlotInfoUI::WindowId);
        // Walks over the addresses of the window's fields, so each one gets a real label of its
        // own for the tests to read.
        for (auto* label :
             {&plotInfo->priceText, &plotInfo->actionText, &plotInfo->titleText, &plotInfo->descriptionText})
            *label =
                engine::GameObject::Create("Label", plotInfo->transform())->AddComponent<engine::ui::Text>();
        for (auto* button : {&plotInfo->plowButton, &plotInfo->trashButton, &plotInfo->toFurnitureButton,
                             &plotInfo->toCropsButton}) {
            *button = engine::GameObject::Create("Button", plotInfo->transform());
            (*button)->AddComponent<engine::ui::RectTransform>();
        }
        inventory = AddWindow<TesseraFramework::MenuWindow>(root, "Inventory");
        root->SetActive(true);
    }
    template <typename W>
    W* AddWindow(engine::GameObject* root, const std::string& id) {
        return game_test::AddInstantWindow<W>(menus, root, id);
    }

    // Wakes the farm and rebuilds it from the live record.
    void Open() {
        // Waking alone would leave the farm waiting for the core managers. The direct call
        // rebuilds it at once, from whatever the record holds by then.
        map->gameObject()->SetActive(true);
        scene->InitializeFarm();
    }

    FarmDataEntity& Farm() { return FarmDataController::Instance()->MyFarmData(); }
    InventoryDataEntity& Inventory() { return InventoryDataController::Instance()->MyInventoryData(); }

    static std::shared_ptr<FarmObjectData> Data(const std::string& id) {
        // Null when the id is unknown or names something other than a farm object.
        return std::dynamic_pointer_cast<FarmObjectData>(
            AssetReferencesManager::Instance()->GetAssetReference(id));
    }
    static std::shared_ptr<Tilemap2D_GO_SaveData> Record(const std::string& id, Cell at = {},
                                                         Dir dir = Dir::FrontRight) {
        // Builds a record that belongs to no list yet. The caller decides whether to save it or to
        // hand it to a drag.
        auto record = std::make_shared<Tilemap2D_GO_SaveData>(Data(id));
        record->OriginCoord(at);
        record->Direction(dir);
        return record;
    }

    // A saved plot; the rebuild lays it.
    void PlowAt(engine::Vector2Int cell) {
        // Has an effect on the map if called before Open. The plot counter is not touched.
        Farm().Plots_SaveData.push_back(std::make_shared<PlotSaveData>(Cell{cell.x, cell.y, 0}));
    }

    // A finger resting over the centre of a cell.
    engine::input::Finger* FingerAt(Cell cell) {
        // There is one finger for the whole test. A pointer returned earlier sees the new
        // position, which is how a running drag is moved.
        finger.set = true;
        finger.screenPosition = engine::testing::WorldToScreen(terrain->GetCellCenterWorld(cell), camera);
        return &finger;
    }

    // A drag from the inventory: picked up over `from`, moved over `to` for a few frames.
    FarmObject* DragFromInventory(const std::string& id, Cell to, Dir dir = Dir::FrontRight) {
        std::shared_ptr<FarmObjectData> data = Data(id);
        // The finger is over the target cell from the start, and the record has no place yet. The
        // inventory is not asked here, so a drag can begin without stock. The id must be in the
        // catalogue, as the definition is used without a check.
        builder->BeginDrag(data->MyPoolKey(), Record(id, {}, dir), FingerAt(to), nullptr);
        builder->SetFarmObjectData(data->MyPoolKey(), data, nullptr);
        // A fence may turn in one frame and fit in the next, so three frames are enough for the
        // result to settle.
        RunFrames(3);
        return builder->DraggingGameobject();
    }
    FarmObject* Place(const std::string& id, Cell at, Dir dir = Dir::FrontRight) {
        FarmObject* object = DragFromInventory(id, at, dir);
        // Drops whether or not the object fits. The pointer was taken before the drop and is
        // returned even if the drop was refused, so a test that depends on the placing should
        // check the object's state.
        builder->Drop(builder->myPoolKey);
        return object;
    }

    bool tutorialFinished = true;  // set before SetUp
    std::shared_ptr<engine::tilemap::Tile> plot, selectedPlot;
    engine::input::Finger finger;
    // These four stay null until a test calls BuildWindows.
    TesseraFramework::MenuController* menus = nullptr;
    RearrangeUI* rearrange = nullptr;
    PlotInfoUI* plotInfo = nullptr;
    TesseraFramework::MenuWindow* inventory = nullptr;
};

}  // namespace farm_scene_test
