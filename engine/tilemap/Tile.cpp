#include "engine/tilemap/Tile.h"

#include "engine/storage/AssetTypes.h"

namespace engine::tilemap {
namespace {

const AssetTypes::Registrar<Tile> kTileType{"Tile"};

}  // namespace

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
