/*
 * Fills in what a cell shows: the base version leaves the caller's TileData untouched, while Tile
 * overwrites all three fields with its own.
 */
#include "engine/tilemap/Tile.h"

namespace engine::tilemap {
TileBase::~TileBase() = default;

void TileBase::GetTileData(Vector3Int position, const Tilemap& tilemap, TileData& data) const {
    (void)position;
    (void)tilemap;
    (void)data;
}

void Tile::GetTileData(Vector3Int position, const Tilemap& tilemap, TileData& data) const {
    (void)position;
    (void)tilemap;
    data.sprite = sprite;
    data.color = color;
    data.flags = flags;
}

}  // namespace engine::tilemap
