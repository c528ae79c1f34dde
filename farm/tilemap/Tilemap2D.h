#pragma once

#include <memory>
#include <set>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Vector2Int.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/tilemap/Tilemap.h"
#include "farm/tilemap/Tile2D.h"
#include "farm/tilemap/Tilemap2DRules.h"

namespace TesseraFramework::Tilemap2D {

// The farm's cell model: what every cell holds and whether a content may go onto a set of cells.
// It draws nothing; the terrain tile map draws and converts between cells and world points.
class Tilemap2D : public engine::MonoBehaviour {
public:
    using Cells = std::span<const engine::Vector2Int>;

    engine::Event<void()> OnTilemapContentUpdate;

    // Scene-set.
    std::shared_ptr<Tilemap2DRules> myTilemapRules;
    engine::Ref<engine::tilemap::Tilemap> myTerrainTilemap;
    std::vector<std::shared_ptr<Tile2D>> baseTilemap;

    bool CanPlaceContent(Cells cells, Tile2DContent content) const;
    void PlaceContent(engine::Vector2Int cell, Tile2DContent content);
    void PlaceContent(Cells cells, Tile2DContent content);
    void RemoveContent(Cells cells, Tile2DContent content);

    bool ExistCoordInsideTilemap(engine::Vector2Int cell) const { return myTilemap.contains(cell); }
    bool HasContent(engine::Vector2Int cell, Tile2DContent content) const;
    bool HasContent(Cells cells, Tile2DContent content) const;
    Tile2DContent GetContent(engine::Vector2Int cell) const;
    Tile2DContent GetContent(Cells cells) const;
    // The tile record of a cell; null outside the map.
    Tile2D* GetTile(engine::Vector2Int cell) const;

    // The unlocked cells, in the order of baseTilemap.
    std::vector<std::pair<engine::Vector2Int, Tile2D*>> UnlockedTilemapTiles() const;
    // Unlocked cells without a plot, furniture or growing thing (floors and fences are fine).
    std::vector<engine::Vector2Int> CharacterSpacesAvailable() const;

    // Builds the look-up over baseTilemap (done when the component is enabled).
    void BuildTilemap();

    // The connections of a cell within a set: the unit steps to other cells of the set.
    static std::vector<engine::Vector2Int> ConnectionsWithin(engine::Vector2Int cell, Cells cells);

protected:
    void OnEnable() override { BuildTilemap(); }

private:
    static Tile2D_Direction DirectionsWithin(engine::Vector2Int cell, Cells cells);
    bool CanPlaceCell(const Tile2D& tile, Tile2D_Direction mine, const Tilemap2DContentRule& rule) const;
    bool NeighborsFit(const Tile2D& tile, const Tilemap2DContentRule& rule) const;

    std::unordered_map<engine::Vector2Int, Tile2D*> myTilemap;
    // What has been reported once already: contents without a rule, and neighbours flagged
    // present that are not cells of the map.
    mutable std::set<int32_t> missingRulesLogged_;
    mutable std::set<std::pair<std::pair<int32_t, int32_t>, std::pair<int32_t, int32_t>>>
        missingNeighborsLogged_;
};

}  // namespace TesseraFramework::Tilemap2D
