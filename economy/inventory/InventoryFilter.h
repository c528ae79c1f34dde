#pragma once

#include <cstdint>

// The inventory window's filter; only Crops and Decorations fill the grid.
enum class InventoryFilter : int32_t {
    None = 0,
    Crops = 1,
    Flowers = 2,
    Trees = 3,
    Decorations = 4,
    Fences = 5,
    Floors = 6,
    FunctionalDecorations = 7,
};
