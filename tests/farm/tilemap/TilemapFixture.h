#pragma once

#include <memory>
#include <vector>

#include "engine/runtime/GameObject.h"
#include "engine/testing/EngineTest.h"
#include "farm/tilemap/Tilemap2D.h"

namespace farm_test {

using TesseraFramework::Tilemap2D::Tile2D;
using TesseraFramework::Tilemap2D::Tile2DContent;
using TesseraFramework::Tilemap2D::Tilemap2D;
using TesseraFramework::Tilemap2D::Tilemap2DContentRule;
using TesseraFramework::Tilemap2D::Tilemap2DRules;

// A w × h map at the origin whose cells all belong to one Unlocked area (until the farm areas
// exist, tests mark the area through the cell model) and flag the neighbours inside the map.
class TilemapTest : public engine::testing::EngineTest {
public:
    Tilemap2D* MakeMap(int w, int h, std::vector<Tilemap2DContentRule> rules) {
        auto* holder = engine::GameObject::Create("Tilemap");
        holder->SetActive(false);
        map_ = holder->AddComponent<Tilemap2D>();
        map_->myTilemapRules = std::make_shared<Tilemap2DRules>();
        map_->myTilemapRules->rules = std::move(rules);
        area_ = std::make_shared<TilemapAreaState>(
            TilemapAreaState{"Area_Test", TilemapUnlockableState::Unlocked});
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                auto tile = std::make_shared<Tile2D>(engine::Vector2Int(x, y), Tile2DContent::Empty);
                tile->HasUpNeighbor = y + 1 < h;
                tile->HasRightNeighbor = x + 1 < w;
                tile->HasDownNeighbor = y > 0;
                tile->HasLeftNeighbor = x > 0;
                tile->TilemapUnlockableBlock = area_;
                map_->baseTilemap.push_back(tile);
            }
        }
        holder->SetActive(true);  // builds the look-up
        return map_;
    }

    Tile2D& TileAt(int x, int y) { return *map_->GetTile({x, y}); }

    Tilemap2D* map_ = nullptr;
    std::shared_ptr<TilemapAreaState> area_;
};

inline Tilemap2DContentRule Rule(Tile2DContent content, Tile2DContent mask,
                                 Tile2DContent required = Tile2DContent::Empty) {
    Tilemap2DContentRule rule;
    rule.content = content;
    rule.collisionMask = mask;
    rule.contentRequired = required;
    return rule;
}

}  // namespace farm_test
