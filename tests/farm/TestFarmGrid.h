/*
 * Builds a small square farm in code for tests, with no scene file behind it. BuildSquareFarm
 * makes the camera, then the grid with its terrain layer, then the farm object with map, builder
 * and scene controller, and fills the pointers of the struct on the way, so they are null until it
 * has run. Map, builder and controller are wired to one another here: the builder and the
 * controller hold the same map, and the map and the controller draw on the same terrain. The
 * caller has to activate the returned object.
 */
#pragma once

#include <memory>

#include "engine/render/Camera.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "engine/storage/Resources.h"
#include "engine/tilemap/Grid.h"
#include "engine/tilemap/Tile.h"
#include "engine/tilemap/Tilemap.h"
#include "farm/tilemap/FarmObjectBuilder.h"
#include "farm/tilemap/FarmObjectSceneController.h"
#include "farm/tilemap/Tilemap2D.h"
#include "farm/tilemap/Tilemap2DRules.h"

namespace farm_test {

// The farm the farm fixtures stand on: a square farm at the origin on cells of one world unit,
// seen by a camera that shows an 8 × 8 farm whole, every cell in one Unlocked area, with its
// builder and scene controller. Mixed into a fixture beside EngineTest.
struct TestFarmGrid {
    engine::Camera* camera = nullptr;
    engine::tilemap::Grid* grid = nullptr;
    engine::tilemap::Tilemap* terrain = nullptr;
    std::shared_ptr<engine::tilemap::Tile> grass, selectedGrass;
    TesseraFramework::Tilemap2D::Tilemap2D* map = nullptr;
    std::shared_ptr<TilemapAreaState> area;
    FarmObjectBuilder* builder = nullptr;
    FarmObjectSceneController* scene = nullptr;

    // Lays the farm and returns its object, still inactive so the caller can finish it first.
    engine::GameObject* BuildSquareFarm(int size) {
        using TesseraFramework::Tilemap2D::Tile2D;
        using TesseraFramework::Tilemap2D::Tile2DContent;
        auto* cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        // An orthographic size of 5 is half the height of the view, so the camera sees y from -1
        // to 9, one unit beyond an 8 × 8 farm at either end.
        cameraObject->transform()->SetPosition({4.0f, 4.0f, -10.0f});
        camera = cameraObject->AddComponent<engine::Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(5.0f);

        auto* gridObject = engine::GameObject::Create("Grid");
        grid = gridObject->AddComponent<engine::tilemap::Grid>();
        grid->SetCellLayout(engine::tilemap::CellLayout::Rectangle);
        grid->SetCellSize({1.0f, 1.0f, 0.0f});
        terrain = engine::GameObject::Create("Terrain", gridObject->transform())
                      ->AddComponent<engine::tilemap::Tilemap>();
        grass = std::make_shared<engine::tilemap::Tile>();
        selectedGrass = std::make_shared<engine::tilemap::Tile>();

        auto* farm = engine::GameObject::Create("Farm");
        // Components added to an inactive object do not wake yet, so the fields below can be
        // filled before their start-up code reads them.
        farm->SetActive(false);
        map = farm->AddComponent<TesseraFramework::Tilemap2D::Tilemap2D>();
        map->myTilemapRules =
            engine::Resources::Load<TesseraFramework::Tilemap2D::Tilemap2DRules>("Tilemap/Tilemap2DRules");
        map->myTerrainTilemap = terrain;
        // One state object is shared by the tiles, so a change of its state shows on the whole
        // farm at once.
        area = std::make_shared<TilemapAreaState>(
            TilemapAreaState{"Area_Test", TilemapUnlockableState::Unlocked});
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                auto tile = std::make_shared<Tile2D>(engine::Vector2Int(x, y), Tile2DContent::Empty);
                // The neighbour positions are filled in even where no neighbour exists. On a farm
                // of 8, cell (7, 0) names (8, 0) on its right while HasRightNeighbor is false, so
                // the flag has to be read first.
                tile->HasUpNeighbor = y + 1 < size;
                tile->UpCellPosition = {x, y + 1};
                tile->HasRightNeighbor = x + 1 < size;
                tile->RightCellPosition = {x + 1, y};
                tile->HasDownNeighbor = y > 0;
                tile->DownCellPosition = {x, y - 1};
                tile->HasLeftNeighbor = x > 0;
                tile->LeftCellPosition = {x - 1, y};
                tile->TilemapUnlockableBlock = area;
                // Tiles are added row by row from the bottom, which puts cell (x, y) at index y *
                // size + x; on a farm of 8, cell (5, 2) is at 21.
                map->baseTilemap.push_back(tile);
                terrain->SetTile({x, y, 0}, grass);
            }
        }
        builder = farm->AddComponent<FarmObjectBuilder>();
        builder->myTilemap2D = map;
        scene = farm->AddComponent<FarmObjectSceneController>();
        scene->myTilemap2D = map;
        scene->normalGrassTile = grass;
        scene->selectedGrassTile = selectedGrass;
        scene->farmGrid = terrain;
        return farm;
    }
};

}  // namespace farm_test
