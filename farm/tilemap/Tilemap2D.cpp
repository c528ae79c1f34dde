/*
 * Keeps the farm's cells and decides what may be placed on them. BuildTilemap indexes the cells of
 * baseTilemap by position, and lookups by cell go through that index, so it has to run first.
 * CanPlaceContent tests a set of cells against the rule for a content without changing them;
 * PlaceContent writes flags and connections, and RemoveContent takes them back. Placing does not
 * run the test itself, so a caller that needs the rules kept must ask beforehand.
 */
#include "farm/tilemap/Tilemap2D.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/base/Debug.h"

namespace TesseraFramework::Tilemap2D {

namespace {

std::string CellText(engine::Vector2Int cell) {
    return "(" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")";
}

// Expects a unit step: whatever is not up, right or down comes out as Left, so callers must rule
// out other steps first.
Tile2D_Direction StepDirection(engine::Vector2Int step) {
    if (step == kUp) return Tile2D_Direction::Up;
    if (step == kRight) return Tile2D_Direction::Right;
    if (step == kDown) return Tile2D_Direction::Down;
    return Tile2D_Direction::Left;
}

}  // namespace

// The index holds plain pointers to cells owned through baseTilemap, so rebuild it after that list
// changes. If two cells share a position, the later one is found.
void Tilemap2D::BuildTilemap() {
    myTilemap.clear();
    myTilemap.reserve(baseTilemap.size());
    for (const auto& tile : baseTilemap)
        if (tile) myTilemap[tile->CellPosition] = tile.get();
}

Tile2D* Tilemap2D::GetTile(engine::Vector2Int cell) const {
    auto it = myTilemap.find(cell);
    return it == myTilemap.end() ? nullptr : it->second;
}

// Gives each step at most once, even if the set repeats a cell. In the set (0, 0), (1, 0), (0, 1),
// the cell (0, 0) gets up and right.
std::vector<engine::Vector2Int> Tilemap2D::ConnectionsWithin(engine::Vector2Int cell, Cells cells) {
    std::vector<engine::Vector2Int> connections;
    for (const auto& step : kUnitSteps) {
        const engine::Vector2Int other = cell + step;
        if (std::find(cells.begin(), cells.end(), other) != cells.end()) connections.push_back(step);
    }
    return connections;
}

// The connections of a cell within a set as directions, without building the list (this runs
// for every cell of every test during a drag).
Tile2D_Direction Tilemap2D::DirectionsWithin(engine::Vector2Int cell, Cells cells) {
    Tile2D_Direction found = Tile2D_Direction::Empty;
    for (const auto& other : cells) {
        const engine::Vector2Int step{other.x - cell.x, other.y - cell.y};
        // A sum of 1 keeps straight neighbours only: the cell itself gives 0 and a diagonal gives
        // 2.
        if (std::abs(step.x) + std::abs(step.y) == 1) found = found | StepDirection(step);
    }
    return found;
}

// One failing cell refuses the whole set. An empty set passes, even without a rule, because the
// rule is checked per cell.
bool Tilemap2D::CanPlaceContent(Cells cells, Tile2DContent content) const {
    const Tilemap2DContentRule* rule = myTilemapRules ? myTilemapRules->GetContentRules(content) : nullptr;
    for (const auto& cell : cells) {
        const Tile2D* tile = GetTile(cell);
        if (tile == nullptr) return false;
        if (tile->UnlockState() != TilemapUnlockableState::Unlocked) return false;
        if (rule == nullptr) {
            // No rule, no placement: a content the asset forgot never goes anywhere.
            if (missingRulesLogged_.insert(static_cast<int32_t>(content)).second)
                engine::Debug::LogError("No placement rule for content: " +
                                        std::to_string(static_cast<int32_t>(content)));
            return false;
        }
        if (!CanPlaceCell(*tile, DirectionsWithin(cell, cells), *rule)) return false;
    }
    return true;
}

// Here mine holds the directions in which the new object would continue from this cell. A
// contentRequired of Empty asks for nothing.
bool Tilemap2D::CanPlaceCell(const Tile2D& tile, Tile2D_Direction mine,
                             const Tilemap2DContentRule& rule) const {
    if (SharesAny(tile.Content, rule.collisionMask)) return false;
    if (rule.contentRequired != Tile2DContent::Empty && !SharesAny(tile.Content, rule.contentRequired))
        return false;
    if (!rule.neededNeighbors.empty() && !NeighborsFit(tile, rule)) return false;
    const Tile2D_Direction recorded = Tilemap2DExtentions::ToDirectionEnum(tile.TileConnections);
    // An Empty direction in a rule matches any. With Up for mine and Right for the other, a new
    // object continuing upward is refused where the cell has the other content and a recorded
    // right step; one without an upward link passes this rule.
    for (const auto& collision : rule.connectionCollitions) {
        const bool applies = collision.myTileDirection == Tile2D_Direction::Empty ||
                             SharesAny(collision.myTileDirection, mine);
        if (!applies) continue;
        const bool collides = HasAll(tile.Content, collision.otherTileContent) &&
                              (collision.otherTileDirection == Tile2D_Direction::Empty ||
                               SharesAny(collision.otherTileDirection, recorded));
        if (collides) return false;
    }
    return true;
}

// One match is enough, across both the entries and the sides of an entry. If an entry names Up and
// Left, either neighbour may supply the content, but that one neighbour must carry all of its
// flags.
bool Tilemap2D::NeighborsFit(const Tile2D& tile, const Tilemap2DContentRule& rule) const {
    for (const auto& needed : rule.neededNeighbors) {
        for (const auto& step : kUnitSteps) {
            if (!SharesAny(needed.neighborDirection, StepDirection(step)) || !tile.HasNeighbor(step))
                continue;
            const Tile2D* neighbor = GetTile(tile.CellPosition + step);
            if (neighbor == nullptr) {
                // Flagged present but not a cell of the map: it does not fit, and never reads
                // outside the map.
                auto key = std::make_pair(std::make_pair(tile.CellPosition.x, tile.CellPosition.y),
                                          std::make_pair(step.x, step.y));
                // The insert succeeds only the first time, so repeated tests log each missing side
                // once.
                if (missingNeighborsLogged_.insert(key).second)
                    engine::Debug::LogError(
                        "Tile " + CellText(tile.CellPosition) +
                        " flags a neighbour missing from the map: " + CellText(tile.CellPosition + step));
                continue;
            }
            if (HasAll(neighbor->Content, needed.neighborContent)) return true;
        }
    }
    return false;
}

// A single cell has no neighbour within its own set, so this adds flags but records no
// connections.
void Tilemap2D::PlaceContent(engine::Vector2Int cell, Tile2DContent content) {
    const engine::Vector2Int one[] = {cell};
    PlaceContent(Cells(one), content);
}

// Links are recorded from both ends: placing (0, 0) and (1, 0) adds right to the first and left to
// the second. Missing cells are logged and skipped while the others are still written.
void Tilemap2D::PlaceContent(Cells cells, Tile2DContent content) {
    for (const auto& cell : cells) {
        Tile2D* tile = GetTile(cell);
        if (tile == nullptr) {
            engine::Debug::LogError("Cant place content at coord: " + CellText(cell));
            continue;
        }
        tile->Content = tile->Content | content;
        for (const auto& step : ConnectionsWithin(cell, cells)) tile->TileConnections.push_back(step);
    }
    // Raised once after the loop, so listeners see the whole set written.
    OnTilemapContentUpdate.Invoke();
}

// Pass the same cells as when placing: the steps are worked out again from the set, and a
// different set would leave links behind or remove those of another object.
void Tilemap2D::RemoveContent(Cells cells, Tile2DContent content) {
    for (const auto& cell : cells) {
        Tile2D* tile = GetTile(cell);
        if (tile == nullptr) {
            engine::Debug::LogError("Cant remove content at coord: " + CellText(cell));
            continue;
        }
        // Flags are not counted: removing clears them whoever else set them.
        tile->Content = tile->Content & ~content;
        for (const auto& step : ConnectionsWithin(cell, cells)) {
            // Only one copy is erased per step, so an equal step recorded by another object stays:
            // up, right, up becomes right, up.
            auto it = std::find(tile->TileConnections.begin(), tile->TileConnections.end(), step);
            if (it != tile->TileConnections.end()) tile->TileConnections.erase(it);
        }
    }
    OnTilemapContentUpdate.Invoke();
}

bool Tilemap2D::HasContent(engine::Vector2Int cell, Tile2DContent content) const {
    const Tile2D* tile = GetTile(cell);
    if (tile == nullptr) {
        engine::Debug::LogError("Cant validate content at coord: " + CellText(cell));
        return false;
    }
    return HasAll(tile->Content, content);
}

// An empty set gives true, and the check stops at the first cell that fails.
bool Tilemap2D::HasContent(Cells cells, Tile2DContent content) const {
    for (const auto& cell : cells)
        if (!HasContent(cell, content)) return false;
    return true;
}

Tile2DContent Tilemap2D::GetContent(engine::Vector2Int cell) const {
    const Tile2D* tile = GetTile(cell);
    if (tile == nullptr) {
        engine::Debug::LogError("Cant validate content at coord: " + CellText(cell));
        return Tile2DContent::Empty;
    }
    return tile->Content;
}

// A flag in the result means at least one cell has it, not that they all do.
Tile2DContent Tilemap2D::GetContent(Cells cells) const {
    Tile2DContent all = Tile2DContent::Empty;
    for (const auto& cell : cells) all = all | GetContent(cell);
    return all;
}

// Reads baseTilemap directly, so the result keeps that list's order. The pointers are borrowed and
// must not outlive the cells.
std::vector<std::pair<engine::Vector2Int, Tile2D*>> Tilemap2D::UnlockedTilemapTiles() const {
    std::vector<std::pair<engine::Vector2Int, Tile2D*>> unlocked;
    for (const auto& tile : baseTilemap)
        if (tile && tile->UnlockState() == TilemapUnlockableState::Unlocked)
            unlocked.emplace_back(tile->CellPosition, tile.get());
    return unlocked;
}

std::vector<engine::Vector2Int> Tilemap2D::CharacterSpacesAvailable() const {
    std::vector<engine::Vector2Int> free;
    for (const auto& tile : baseTilemap) {
        if (tile && tile->UnlockState() == TilemapUnlockableState::Unlocked &&
            !SharesAny(tile->Content, Tile2DContent::CantPlaceCharacter))
            free.push_back(tile->CellPosition);
    }
    return free;
}

}  // namespace TesseraFramework::Tilemap2D
