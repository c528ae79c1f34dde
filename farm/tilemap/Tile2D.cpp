/*
 * Records what a cell knows about its four sides and converts between lists of unit steps and
 * direction flags. HasNeighbor reads stored flags and does not look at the terrain, so
 * FindNeighbors or loaded data must have filled them first.
 */
#include "farm/tilemap/Tile2D.h"

#include "engine/base/Vector3Int.h"
#include "engine/tilemap/Tilemap.h"

namespace TesseraFramework::Tilemap2D {

Tile2D::Tile2D(engine::Vector2Int cell, Tile2DContent content)
    : Tittle("Coord (\t" + std::to_string(cell.x) + " \t,\t" + std::to_string(cell.y) + ")"),
      Content(content),
      CellPosition(cell) {}

// Neighbour positions are stored even where the terrain has no tile: cell (2, 3) gets (2, 4), (3,
// 3), (2, 2) and (1, 3).
void Tile2D::FindNeighbors(const engine::tilemap::Tilemap& terrain) {
    auto has = [&](engine::Vector2Int c) { return terrain.HasTile(engine::Vector3Int(c.x, c.y, 0)); };
    UpCellPosition = CellPosition + kUp;
    RightCellPosition = CellPosition + kRight;
    DownCellPosition = CellPosition + kDown;
    LeftCellPosition = CellPosition + kLeft;
    HasUpNeighbor = has(UpCellPosition);
    HasRightNeighbor = has(RightCellPosition);
    HasDownNeighbor = has(DownCellPosition);
    HasLeftNeighbor = has(LeftCellPosition);
    vectorsNeighboors = {UpCellPosition, RightCellPosition, DownCellPosition, LeftCellPosition};
}

bool Tile2D::HasNeighbor(engine::Vector2Int step) const {
    if (step == kUp) return HasUpNeighbor;
    if (step == kRight) return HasRightNeighbor;
    if (step == kDown) return HasDownNeighbor;
    if (step == kLeft) return HasLeftNeighbor;
    // A zero, diagonal or longer step is no neighbour.
    return false;
}

// Repeats fold into one flag and other steps are skipped, so up, up, left gives Up and Left.
Tile2D_Direction Tilemap2DExtentions::ToDirectionEnum(const std::vector<engine::Vector2Int>& steps) {
    Tile2D_Direction result = Tile2D_Direction::Empty;
    for (const auto& step : steps) {
        if (step == kUp)
            result = result | Tile2D_Direction::Up;
        else if (step == kRight)
            result = result | Tile2D_Direction::Right;
        else if (step == kDown)
            result = result | Tile2D_Direction::Down;
        else if (step == kLeft)
            result = result | Tile2D_Direction::Left;
    }
    return result;
}

// The order is fixed and each step occurs at most once, so a trip through the flags loses repeats
// and the original order.
std::vector<engine::Vector2Int> Tilemap2DExtentions::ToList(Tile2D_Direction directions) {
    std::vector<engine::Vector2Int> steps;
    if (SharesAny(directions, Tile2D_Direction::Up)) steps.push_back(kUp);
    if (SharesAny(directions, Tile2D_Direction::Right)) steps.push_back(kRight);
    if (SharesAny(directions, Tile2D_Direction::Down)) steps.push_back(kDown);
    if (SharesAny(directions, Tile2D_Direction::Left)) steps.push_back(kLeft);
    return steps;
}

}  // namespace TesseraFramework::Tilemap2D
