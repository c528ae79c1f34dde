/*
 * Finds a content's placement rule by a linear scan in list order, so of two rules for the same
 * content the earlier wins.
 */
#include "farm/tilemap/Tilemap2DRules.h"

namespace TesseraFramework::Tilemap2D {

const Tilemap2DContentRule* Tilemap2DRules::GetContentRules(Tile2DContent content) const {
    for (const auto& rule : rules)
        if (rule.content == content) return &rule;
    return nullptr;
}

}  // namespace TesseraFramework::Tilemap2D
