/*
 * Chooses a shape from words found anywhere in a look's name, ignoring case. The first line that
 * matches wins, so the order of the tests is part of the rule.
 */
#include "core/startup/PlaceholderLooks.h"

#include "engine/base/Text.h"

void PlaceholderLooks::Install() { engine::PlaceholderShapes::Set(&PlaceholderLooks::ShapeOf); }

engine::PlaceholderShape PlaceholderLooks::ShapeOf(std::string_view look) {
    using engine::PlaceholderShape;
    auto has = [look](std::string_view word) { return engine::text::ContainsIgnoreCase(look, word); };
    if (has("button") || has("btn")) return PlaceholderShape::Frame;
    // "background" contains "ground", so this test has to stay above the tile line.
    if (has("panel") || has("background") || has("window") || has("frame")) return PlaceholderShape::Frame;
    if (has("icon") || has("coin") || has("gem") || has("badge")) return PlaceholderShape::Disc;
    if (has("plot") || has("soil") || has("field")) return PlaceholderShape::SunkenDiamond;
    if (has("tile") || has("ground") || has("grass")) return PlaceholderShape::Diamond;
    // Before trees and crops: a flower stand or a decoration named after a plant is still a box.
    if (has("deco") || has("box") || has("crate") || has("stand")) return PlaceholderShape::Box;
    // Asked before the growth words: "tree_stage" is a Tree, while "crop_stage" is a Bush and
    // "crop_ripe" a Bulb.
    if (has("tree")) return PlaceholderShape::Tree;
    if (has("crop") || has("stage") || has("seed") || has("plant") || has("flower"))
        return has("ripe") ? PlaceholderShape::Bulb : PlaceholderShape::Bush;
    // Names with none of the words, the empty one included, end here.
    return PlaceholderShape::Square;
}
