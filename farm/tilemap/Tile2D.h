#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/records/Tile2DContent.h"
#include "engine/base/JsonUtility.h"
#include "engine/base/Vector2Int.h"
#include "farm/tilemap/TilemapUnlockableState.h"

namespace engine::tilemap {
class Tilemap;
}

namespace TesseraFramework::Tilemap2D {

// The four unit steps, in the order they are always visited.
inline constexpr engine::Vector2Int kUp{0, 1};
inline constexpr engine::Vector2Int kRight{1, 0};
inline constexpr engine::Vector2Int kDown{0, -1};
inline constexpr engine::Vector2Int kLeft{-1, 0};
inline constexpr std::array<engine::Vector2Int, 4> kUnitSteps{kUp, kRight, kDown, kLeft};

// One cell of the farm: what stands on it, the area that owns it and which neighbours exist.
struct Tile2D {
    std::string Tittle;
    Tile2DContent Content = Tile2DContent::Empty;
    // Set by the owning area when it starts; none means the cell is Locked.
    std::shared_ptr<const TilemapAreaState> TilemapUnlockableBlock;
    engine::Vector2Int CellPosition{};
    std::array<engine::Vector2Int, 4> vectorsNeighboors{};
    engine::Vector2Int UpCellPosition{};
    bool HasUpNeighbor = false;
    engine::Vector2Int RightCellPosition{};
    bool HasRightNeighbor = false;
    engine::Vector2Int DownCellPosition{};
    bool HasDownNeighbor = false;
    engine::Vector2Int LeftCellPosition{};
    bool HasLeftNeighbor = false;
    // The connections the objects placed here recorded; a step may occur more than once.
    std::vector<engine::Vector2Int> TileConnections;

    Tile2D() = default;
    Tile2D(engine::Vector2Int cell, Tile2DContent content);

    TilemapUnlockableState UnlockState() const {
        return TilemapUnlockableBlock ? TilemapUnlockableBlock->state : TilemapUnlockableState::Locked;
    }
    // Whether the terrain has a tile on each side; authoring only.
    void FindNeighbors(const engine::tilemap::Tilemap& terrain);
    // Whether the neighbour in that unit step is flagged as present.
    bool HasNeighbor(engine::Vector2Int step) const;
};
ENGINE_RECORD(Tile2D, Tittle, Content, CellPosition, vectorsNeighboors, UpCellPosition, HasUpNeighbor,
              RightCellPosition, HasRightNeighbor, DownCellPosition, HasDownNeighbor, LeftCellPosition,
              HasLeftNeighbor, TileConnections)

struct Tilemap2DExtentions {
    static Tile2D_Direction ToDirectionEnum(const std::vector<engine::Vector2Int>& steps);
    static std::vector<engine::Vector2Int> ToList(Tile2D_Direction directions);
};

}  // namespace TesseraFramework::Tilemap2D
