#pragma once

#include <cstdint>

// What a farm cell holds, and the sides of a cell, as flag sets.
namespace TesseraFramework::Tilemap2D {

enum class Tile2DContent : int32_t {
    Empty = 0,
    Plot = 1,
    Forniture = 2,
    FenceHor = 4,
    FenceVert = 8,
    Floor = 16,
    Harvestable = 32,
    CantPlacePlot = 51,       // Plot, Forniture, Floor, Harvestable
    CantPlantCrop = 50,       // Forniture, Floor, Harvestable
    CantPlaceCharacter = 35,  // Plot, Forniture, Harvestable
};

enum class Tile2D_Direction : int32_t {
    Empty = 0,
    Up = 1,
    Right = 2,
    Down = 4,
    Left = 8,
};

constexpr Tile2DContent operator|(Tile2DContent a, Tile2DContent b) {
    return static_cast<Tile2DContent>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr Tile2DContent operator&(Tile2DContent a, Tile2DContent b) {
    return static_cast<Tile2DContent>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}
constexpr Tile2DContent operator~(Tile2DContent a) {
    return static_cast<Tile2DContent>(~static_cast<int32_t>(a));
}
// Every flag of `flags` is set (true for Empty).
constexpr bool HasAll(Tile2DContent set, Tile2DContent flags) { return (set & flags) == flags; }
constexpr bool SharesAny(Tile2DContent a, Tile2DContent b) { return (a & b) != Tile2DContent::Empty; }

constexpr Tile2D_Direction operator|(Tile2D_Direction a, Tile2D_Direction b) {
    return static_cast<Tile2D_Direction>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr Tile2D_Direction operator&(Tile2D_Direction a, Tile2D_Direction b) {
    return static_cast<Tile2D_Direction>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}
constexpr bool SharesAny(Tile2D_Direction a, Tile2D_Direction b) {
    return (a & b) != Tile2D_Direction::Empty;
}

}  // namespace TesseraFramework::Tilemap2D
