/*
 * Stores cells sparsely, each pairing a tile with the picture data that tile gave when it was last
 * set or refreshed. Getters read the stored data, so edits to a tile asset stay invisible until
 * the tile is set again or refreshed, and per-cell colour or flag edits last just as long. Bounds
 * live apart from the cells: setting a tile can grow them, erasing one leaves them alone. Changes
 * to cells raise version_, which TilemapRenderer compares before rebuilding its cache.
 */
#include "engine/tilemap/Tilemap.h"

#include <algorithm>

#include "engine/base/Exceptions.h"
#include "engine/runtime/GameObject.h"

namespace engine::tilemap {

Grid* Tilemap::layoutGrid() const { return gameObject()->GetComponentInParent<Grid>(true); }

Vector3 Tilemap::cellSize() const { return shape().size; }
Vector3 Tilemap::cellGap() const { return shape().gap; }
CellLayout Tilemap::cellLayout() const { return shape().layout; }
CellSwizzle Tilemap::cellSwizzle() const { return shape().swizzle; }

// The grid's cells (a plain grid's without one) with this map's anchor.
GridLayout::Shape Tilemap::shape() const {
    Shape s;
    if (const Grid* g = layoutGrid()) {
        s = g->shape();
    } else {
        s.size = Vector3(1.0f, 1.0f, 0.0f);
    }
    // Assigned last, so this map's anchor replaces whichever one came with the grid's shape.
    s.anchor = cellAnchor();
    return s;
}

Tilemap::Cell* Tilemap::Find(Vector3Int position) {
    auto it = cells_.find(position);
    return it == cells_.end() ? nullptr : &it->second;
}

const Tilemap::Cell* Tilemap::Find(Vector3Int position) const {
    auto it = cells_.find(position);
    return it == cells_.end() ? nullptr : &it->second;
}

void Tilemap::Grow(Vector3Int position) {
    BoundsInt b = cellBounds();
    // Stretching a zero box instead would drag the origin in: a first tile at (5,5,0) would give
    // size (6,6,1) rather than one cell.
    if (b.empty()) {
        origin_ = position;
        size_ = Vector3Int::one;
        return;
    }
    if (b.Contains(position)) return;
    Vector3Int lo = Vector3Int::Min(b.min(), position);
    // The upper corner is exclusive, hence the extra one: a box over x 0..2 that takes in x = 5
    // gets hi 6 and size 6.
    Vector3Int hi = Vector3Int::Max(b.max(), position + Vector3Int::one);
    origin_ = lo;
    size_ = hi - lo;
}

void Tilemap::SetTile(Vector3Int position, std::shared_ptr<TileBase> tile) {
    ++version_;
    if (!tile) {
        cells_.erase(position);
        return;
    }
    Cell cell;
    cell.tile = std::move(tile);
    // Runs before the cell is stored, so a tile that queries the map here still sees this
    // position's previous content. Neighbours are not asked again; tiles that depend on them need
    // RefreshTile.
    cell.tile->GetTileData(position, *this, cell.data);
    cells_[position] = std::move(cell);
    Grow(position);
}

void Tilemap::SetTiles(std::span<const Vector3Int> positions,
                       std::span<const std::shared_ptr<TileBase>> tiles) {
    if (positions.size() != tiles.size()) {
        throw ArgumentException("SetTiles needs one tile per position (" + std::to_string(positions.size()) +
                                " positions, " + std::to_string(tiles.size()) + " tiles)");
    }
    for (size_t i = 0; i < positions.size(); ++i) SetTile(positions[i], tiles[i]);
}

std::shared_ptr<TileBase> Tilemap::GetTile(Vector3Int position) const {
    const Cell* c = Find(position);
    return c != nullptr ? c->tile : nullptr;
}

bool Tilemap::HasTile(Vector3Int position) const { return Find(position) != nullptr; }

void Tilemap::ClearAllTiles() {
    ++version_;
    cells_.clear();
    // A cleared map has no bounds left.
    origin_ = Vector3Int::zero;
    size_ = Vector3Int::zero;
}

std::vector<Vector3Int> Tilemap::GetUsedPositions() const {
    std::vector<Vector3Int> out;
    out.reserve(cells_.size());
    for (const auto& [p, c] : cells_) out.push_back(p);
    // The hash map's iteration order is unspecified; sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::shared_ptr<TileBase>> Tilemap::GetTilesBlock(const BoundsInt& bounds) const {
    std::vector<std::shared_ptr<TileBase>> out;
    for (Vector3Int p : bounds.allPositionsWithin()) out.push_back(GetTile(p));
    return out;
}

// Compares pointers, not contents: two tile objects with equal fields are different tiles.
bool Tilemap::ContainsTile(const std::shared_ptr<TileBase>& tile) const {
    if (!tile) return false;
    return std::any_of(cells_.begin(), cells_.end(), [&](const auto& kv) { return kv.second.tile == tile; });
}

void Tilemap::SetSize(Vector3Int size) {
    if (size.x < 0 || size.y < 0 || size.z < 0)
        throw ArgumentException("A tile map's size must not be negative");
    // Tiles outside the new box stay in cells_, and a later SetTile out there grows the box again.
    size_ = size;
}

void Tilemap::CompressBounds() {
    if (cells_.empty()) {
        origin_ = Vector3Int::zero;
        size_ = Vector3Int::zero;
        return;
    }
    // Starts from a real cell, since starting from zero would pull the origin into the box.
    Vector3Int lo = cells_.begin()->first;
    Vector3Int hi = lo;
    for (const auto& [p, c] : cells_) {
        lo = Vector3Int::Min(lo, p);
        hi = Vector3Int::Max(hi, p);
    }
    origin_ = lo;
    // Here hi is the last occupied cell, so one is added: tiles at x 2 and 5 give a width of 4.
    size_ = hi - lo + Vector3Int::one;
}

std::string Tilemap::GetSprite(Vector3Int position) const {
    const Cell* c = Find(position);
    return c != nullptr ? c->data.sprite : std::string();
}

Color Tilemap::GetColor(Vector3Int position) const {
    const Cell* c = Find(position);
    return c != nullptr ? c->data.color : Color::white;
}

void Tilemap::SetColor(Vector3Int position, Color color) {
    Cell* c = Find(position);
    if (c == nullptr || HasFlag(c->data.flags, TileFlags::LockColor)) return;
    c->data.color = color;
    ++version_;
}

TileFlags Tilemap::GetTileFlags(Vector3Int position) const {
    const Cell* c = Find(position);
    return c != nullptr ? c->data.flags : TileFlags::None;
}

void Tilemap::SetTileFlags(Vector3Int position, TileFlags flags) {
    if (Cell* c = Find(position)) {
        c->data.flags = flags;
        ++version_;
    }
}

// On an empty cell the read yields None and the write finds nothing, so neither flags nor version_
// change.
void Tilemap::AddTileFlags(Vector3Int position, TileFlags flags) {
    SetTileFlags(position, GetTileFlags(position) | flags);
}

void Tilemap::RemoveTileFlags(Vector3Int position, TileFlags flags) {
    SetTileFlags(position, GetTileFlags(position) & ~flags);
}

void Tilemap::RefreshTile(Vector3Int position) {
    if (Cell* c = Find(position)) {
        // Back to defaults first, because GetTileData may write only some fields, or none in the
        // base; old values would otherwise linger. This also drops SetColor and flag edits.
        c->data = TileData{};
        c->tile->GetTileData(position, *this, c->data);
        ++version_;
    }
}

void Tilemap::RefreshAllTiles() {
    // Cells are visited in hash order, so a tile that reads a neighbour's picture may get its old
    // or its new one.
    for (auto& [p, c] : cells_) {
        c.data = TileData{};
        c.tile->GetTileData(p, *this, c.data);
    }
    ++version_;
}

}  // namespace engine::tilemap
