#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Color.h"
#include "engine/tilemap/BoundsInt.h"
#include "engine/tilemap/Grid.h"
#include "engine/tilemap/GridLayout.h"
#include "engine/tilemap/Tile.h"

// A layer of tiles on the Grid of a parent object: the farm's terrain, an area's overlay.
// Cells use the grid's layout with this object's own transform. The cell bounds grow to take
// every tile that is set and shrink only on CompressBounds, as authored maps expect.
namespace engine::tilemap {

class Tilemap : public GridLayout {
public:
    Tilemap() = default;

    // The nearest Grid on this object or its parents; null when there is none, in which case
    // the map lays its cells out as a default grid (one-unit rectangles).
    Grid* layoutGrid() const;
    Vector3 cellSize() const override;
    Vector3 cellGap() const override;
    CellLayout cellLayout() const override;
    CellSwizzle cellSwizzle() const override;
    Shape shape() const override;

    // A null tile clears the cell.
    void SetTile(Vector3Int position, std::shared_ptr<TileBase> tile);
    // The two lists pair up by index; lists of different lengths are an ArgumentException and
    // change nothing.
    void SetTiles(std::span<const Vector3Int> positions, std::span<const std::shared_ptr<TileBase>> tiles);
    std::shared_ptr<TileBase> GetTile(Vector3Int position) const;
    template <class T>
    std::shared_ptr<T> GetTile(Vector3Int position) const {
        return std::dynamic_pointer_cast<T>(GetTile(position));
    }
    bool HasTile(Vector3Int position) const;
    void ClearAllTiles();
    int GetUsedTilesCount() const { return static_cast<int>(cells_.size()); }
    // Every cell with a tile, in the order of Vector3Int (x, then y, then z).
    std::vector<Vector3Int> GetUsedPositions() const;
    // The tiles of every cell in the box (null where empty), in allPositionsWithin order.
    std::vector<std::shared_ptr<TileBase>> GetTilesBlock(const BoundsInt& bounds) const;
    bool ContainsTile(const std::shared_ptr<TileBase>& tile) const;

    BoundsInt cellBounds() const { return {origin_, size_}; }
    Vector3Int origin() const { return origin_; }
    void SetOrigin(Vector3Int origin) { origin_ = origin; }
    Vector3Int size() const { return size_; }
    // Sizes below zero are an ArgumentException.
    void SetSize(Vector3Int size);
    // Shrinks the bounds to the cells that hold tiles (empty bounds at 0 when none do).
    void CompressBounds();

    // Per-cell picture, colour and flags, taken from the tile when it is set. SetColor does
    // nothing on a cell whose flags hold LockColor (a plain tile's default), as in the engine.
    std::string GetSprite(Vector3Int position) const;
    Color GetColor(Vector3Int position) const;
    void SetColor(Vector3Int position, Color color);
    TileFlags GetTileFlags(Vector3Int position) const;
    void SetTileFlags(Vector3Int position, TileFlags flags);
    void AddTileFlags(Vector3Int position, TileFlags flags);
    void RemoveTileFlags(Vector3Int position, TileFlags flags);
    // Asks the cell's tile again (a tile asset that changed).
    void RefreshTile(Vector3Int position);
    void RefreshAllTiles();

    // The tint of the whole layer.
    Color color() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    // Where in a cell a tile's picture is centred, in cell units.
    Vector3 tileAnchor() const { return tileAnchor_; }
    void SetTileAnchor(Vector3 anchor) { tileAnchor_ = anchor; }

    // Counts every change of tiles, colours or flags, so a renderer knows to redraw.
    uint64_t version() const { return version_; }

protected:
    Vector3 cellAnchor() const override { return tileAnchor_; }

private:
    struct Cell {
        std::shared_ptr<TileBase> tile;
        TileData data;
    };
    Cell* Find(Vector3Int position);
    const Cell* Find(Vector3Int position) const;
    void Grow(Vector3Int position);

    std::unordered_map<Vector3Int, Cell> cells_;
    Vector3Int origin_;
    Vector3Int size_;
    Color color_ = Color::white;
    Vector3 tileAnchor_{0.5f, 0.5f, 0.0f};
    uint64_t version_ = 0;
};

}  // namespace engine::tilemap
