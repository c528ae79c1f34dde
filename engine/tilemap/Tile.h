#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/JsonUtility.h"
#include "engine/base/Vector3Int.h"
#include "engine/storage/ScriptableObject.h"

// Tiles are data assets painted into tile maps. A plain tile is a sprite name and a colour:
//
//     data/Tiles/Grass.json   {"sprite": "Terrain/grass", "color": {"r":1,"g":1,"b":1,"a":1}}
//     auto grass = engine::Resources::Load<engine::tilemap::Tile>("Tiles/Grass");
//
// or, read through the base, {"$type": "Tile", ...} with Resources::Load<TileBase>. Kinds of
// tile that compute their picture from their place derive from TileBase and register with
// AssetTypes.
namespace engine::tilemap {

class Tilemap;

enum class TileFlags : int32_t {
    None = 0,
    LockColor = 1,  // the tile's colour wins over Tilemap::SetColor
    LockTransform = 2,
    LockAll = 3,
};
constexpr TileFlags operator|(TileFlags a, TileFlags b) {
    return static_cast<TileFlags>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr TileFlags operator&(TileFlags a, TileFlags b) {
    return static_cast<TileFlags>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}
constexpr TileFlags operator~(TileFlags a) { return static_cast<TileFlags>(~static_cast<int32_t>(a)); }
constexpr bool HasFlag(TileFlags set, TileFlags flag) {
    return (set & flag) == flag && flag != TileFlags::None;
}

// What a cell shows, asked of its tile when the tile is set.
struct TileData {
    std::string sprite;  // sprite path, as Sprite loads it; empty draws nothing
    Color color = Color::white;
    TileFlags flags = TileFlags::LockColor;
};

class TileBase : public ScriptableObject {
public:
    ~TileBase() override;
    virtual void GetTileData(Vector3Int position, const Tilemap& tilemap, TileData& data) const;
};
ENGINE_RECORD(TileBase)

class Tile : public TileBase {
public:
    std::string sprite;
    Color color = Color::white;
    TileFlags flags = TileFlags::LockColor;

    void GetTileData(Vector3Int position, const Tilemap& tilemap, TileData& data) const override;
};
ENGINE_RECORD_DERIVED(Tile, TileBase, sprite, color, flags)

}  // namespace engine::tilemap
