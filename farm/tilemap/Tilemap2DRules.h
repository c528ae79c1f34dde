#pragma once

#include <string>
#include <vector>

#include "core/records/Tile2DContent.h"
#include "engine/base/JsonUtility.h"
#include "engine/storage/ScriptableObject.h"

namespace TesseraFramework::Tilemap2D {

struct Tile2DContentNeightbor {
    Tile2D_Direction neighborDirection = Tile2D_Direction::Empty;  // may name several
    Tile2DContent neighborContent = Tile2DContent::Empty;
};
ENGINE_RECORD(Tile2DContentNeightbor, neighborDirection, neighborContent)

struct Tile2DConnectionCollision {
    Tile2D_Direction myTileDirection = Tile2D_Direction::Empty;
    Tile2D_Direction otherTileDirection = Tile2D_Direction::Empty;
    Tile2DContent otherTileContent = Tile2DContent::Empty;
};
ENGINE_RECORD(Tile2DConnectionCollision, myTileDirection, otherTileDirection, otherTileContent)

// Where one content kind may go.
struct Tilemap2DContentRule {
    std::string title;
    Tile2DContent content = Tile2DContent::Empty;
    Tile2DContent collisionMask = Tile2DContent::Empty;    // flags that must all be absent
    Tile2DContent contentRequired = Tile2DContent::Empty;  // when set, one of them must be there
    std::vector<Tile2DContentNeightbor> neededNeighbors;   // when set, one must be met
    std::vector<Tile2DConnectionCollision> connectionCollitions;
};
ENGINE_RECORD(Tilemap2DContentRule, title, content, collisionMask, contentRequired, neededNeighbors,
              connectionCollitions)

// The placement rules of the farm (data "Tilemap/Tilemap2DRules").
class Tilemap2DRules : public engine::ScriptableObject {
public:
    static constexpr const char* ASSET_PATH = "Tilemap/Tilemap2DRules";

    std::vector<Tilemap2DContentRule> rules;

    // The first rule for exactly this content; null when there is none.
    const Tilemap2DContentRule* GetContentRules(Tile2DContent content) const;
};
ENGINE_RECORD(Tilemap2DRules, rules)

}  // namespace TesseraFramework::Tilemap2D
