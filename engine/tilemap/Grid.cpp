/*
 * Keeps cell size plus gap, the step from cell to cell, at zero or above on each axis. Each setter
 * checks against the other's stored value, so the order can matter when both change; a throw
 * leaves the grid as it was.
 */
#include "engine/tilemap/Grid.h"

#include <cmath>

#include "engine/base/Exceptions.h"

namespace engine::tilemap {
namespace {

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

void Grid::SetCellSize(Vector3 size) {
    // NaN needs the explicit test, as every less-than comparison with it is false.
    if (!Finite(size) || size.x < 0.0f || size.y < 0.0f || size.z < 0.0f) {
        throw ArgumentException("A grid's cell size must be finite and not negative");
    }
    if (size.x + cellGap_.x < 0.0f || size.y + cellGap_.y < 0.0f || size.z + cellGap_.z < 0.0f) {
        throw ArgumentException("A grid's cell size plus its gap must not be negative");
    }
    cellSize_ = size;
}

void Grid::SetCellGap(Vector3 gap) {
    if (!Finite(gap)) throw ArgumentException("A grid's cell gap must be finite");
    if (cellSize_.x + gap.x < 0.0f || cellSize_.y + gap.y < 0.0f || cellSize_.z + gap.z < 0.0f) {
        throw ArgumentException("A grid's cell size plus its gap must not be negative");
    }
    cellGap_ = gap;
}

}  // namespace engine::tilemap
