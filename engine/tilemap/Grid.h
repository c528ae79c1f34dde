#pragma once

#include "engine/tilemap/GridLayout.h"

// The layout of the farm's cells. Tile maps on child objects use this grid's cell size, gap,
// layout and swizzle with their own transform.
namespace engine::tilemap {

class Grid : public GridLayout {
public:
    Grid() = default;

    Vector3 cellSize() const override { return cellSize_; }
    Vector3 cellGap() const override { return cellGap_; }
    CellLayout cellLayout() const override { return cellLayout_; }
    CellSwizzle cellSwizzle() const override { return cellSwizzle_; }

    // Sizes and gaps must be finite; a size below zero is an ArgumentException. A gap may be
    // negative (overlapping cells) as long as size + gap stays zero or above.
    void SetCellSize(Vector3 size);
    void SetCellGap(Vector3 gap);
    void SetCellLayout(CellLayout layout) { cellLayout_ = layout; }
    void SetCellSwizzle(CellSwizzle swizzle) { cellSwizzle_ = swizzle; }

private:
    Vector3 cellSize_{1.0f, 1.0f, 0.0f};
    Vector3 cellGap_{0.0f, 0.0f, 0.0f};
    CellLayout cellLayout_ = CellLayout::Rectangle;
    CellSwizzle cellSwizzle_ = CellSwizzle::XYZ;
};

}  // namespace engine::tilemap
