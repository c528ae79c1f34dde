/*
 * Picks the depth pivot by exact footprint and ignores the content; an unlisted size such as 3x1
 * gets the 1x1 offset.
 */
#include "core/records/Tilemap2D_GO_Data.h"

namespace TesseraFramework::Tilemap2D {

engine::Vector3 Tilemap2D_GO_Data::GetSortingPivotOffset(Tile2DContent /*content*/) const {
    if (GridSize == engine::Vector2Int(2, 1)) return SORTING_PIVOT_OFFSET_SIZE_2X1;
    if (GridSize == engine::Vector2Int(1, 2)) return SORTING_PIVOT_OFFSET_SIZE_1X2;
    if (GridSize == engine::Vector2Int(2, 2)) return SORTING_PIVOT_OFFSET_SIZE_2X2;
    return SORTING_PIVOT_OFFSET_SIZE_1X1;
}

}  // namespace TesseraFramework::Tilemap2D
