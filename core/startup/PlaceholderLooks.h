#pragma once

#include <string_view>

#include "engine/render/PlaceholderShapes.h"

// The shape each of the game's looks takes while it has no picture, told by the words in its
// name or path: buttons and panels framed, coins and icons round, plots and tiles flat diamonds,
// stands and boxes boxed, trees and crops as themselves. The game's start-up hands this to the
// engine before any scene is built or any picture drawn.
struct PlaceholderLooks {
    static void Install();
    static engine::PlaceholderShape ShapeOf(std::string_view look);
};
