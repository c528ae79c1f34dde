/*
 * Stores a box of cells as a corner and a size, and derives the far corner on each call, so a
 * change to either field moves it. For walking the cells, allPositionsWithin copies both corners
 * into a range whose iterators carry their own copies; changing the box during a loop does not
 * alter the walk.
 */
#pragma once

#include <cstddef>
#include <iterator>

#include "engine/base/MathUtil.h"
#include "engine/base/Vector3.h"
#include "engine/base/Vector3Int.h"

namespace engine {

// An axis-aligned box of whole cells from its minimum corner and its size. Containment is
// half-open: `position` is inside, `position + size` is not, as for RectInt. A box with a size
// of zero (or less) on any axis holds no cell.
struct BoundsInt {
    Vector3Int position;
    Vector3Int size;

    constexpr BoundsInt() = default;
    constexpr BoundsInt(Vector3Int position_, Vector3Int size_) : position(position_), size(size_) {}
    constexpr BoundsInt(int32_t x, int32_t y, int32_t z, int32_t sizeX, int32_t sizeY, int32_t sizeZ)
        : position(x, y, z), size(sizeX, sizeY, sizeZ) {}

    constexpr int32_t x() const { return position.x; }
    constexpr int32_t y() const { return position.y; }
    constexpr int32_t z() const { return position.z; }
    constexpr Vector3Int min() const { return position; }
    constexpr Vector3Int max() const { return position + size; }
    constexpr int32_t xMin() const { return position.x; }
    constexpr int32_t yMin() const { return position.y; }
    constexpr int32_t zMin() const { return position.z; }
    constexpr int32_t xMax() const { return math::WrapAdd(position.x, size.x); }
    constexpr int32_t yMax() const { return math::WrapAdd(position.y, size.y); }
    constexpr int32_t zMax() const { return math::WrapAdd(position.z, size.z); }
    // Halved in float, so an odd size keeps its half cell: position 2 and size 3 give 3.5.
    constexpr Vector3 center() const {
        return {position.x + size.x / 2.0f, position.y + size.y / 2.0f, position.z + size.z / 2.0f};
    }
    // A flat layer still needs a z size of 1; with 0 it holds nothing.
    constexpr bool empty() const { return size.x <= 0 || size.y <= 0 || size.z <= 0; }

    // maxPosition is the first corner outside: (0, 0, 0) to (3, 2, 1) holds six cells, with x from
    // 0 to 2. Swapped corners are stored as a negative size, which empty() reports.
    constexpr void SetMinMax(Vector3Int minPosition, Vector3Int maxPosition) {
        position = minPosition;
        size = maxPosition - minPosition;
    }

    constexpr bool Contains(Vector3Int p) const {
        return p.x >= xMin() && p.y >= yMin() && p.z >= zMin() && p.x < xMax() && p.y < yMax() &&
               p.z < zMax();
    }

    // Every cell inside, x fastest, then y, then z.
    class PositionIterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Vector3Int;
        using difference_type = std::ptrdiff_t;
        using pointer = const Vector3Int*;
        using reference = Vector3Int;

        constexpr PositionIterator() = default;
        constexpr PositionIterator(Vector3Int min, Vector3Int max, Vector3Int current)
            : min_(min), max_(max), current_(current) {}
        constexpr Vector3Int operator*() const { return current_; }
        constexpr PositionIterator& operator++() {
            if (++current_.x < max_.x) return *this;
            current_.x = min_.x;
            if (++current_.y < max_.y) return *this;
            current_.y = min_.y;
            // z has no limit check: the step after the last cell is what lands on end(). From (0,
            // 0, 0) to (2, 2, 1) the walk is (0, 0, 0), (1, 0, 0), (0, 1, 0), (1, 1, 0), then (0,
            // 0, 1).
            ++current_.z;
            return *this;
        }
        constexpr PositionIterator operator++(int) {
            PositionIterator before = *this;
            ++*this;
            return before;
        }
        // Only the current cell is compared, so the answer means something just for iterators of
        // the same range.
        friend constexpr bool operator==(const PositionIterator& a, const PositionIterator& b) {
            return a.current_ == b.current_;
        }

    private:
        Vector3Int min_, max_, current_;
    };

    struct PositionRange {
        Vector3Int min, max;
        bool hasCells = false;
        constexpr PositionIterator begin() const {
            // Without this guard a size of (0, 2, 1) would start short of end() and yield cells
            // the box does not hold.
            return hasCells ? PositionIterator(min, max, min) : end();
        }
        constexpr PositionIterator end() const {
            return PositionIterator(min, max, Vector3Int(min.x, min.y, hasCells ? max.z : min.z));
        }
    };

    constexpr PositionRange allPositionsWithin() const { return {min(), max(), !empty()}; }

    friend constexpr bool operator==(const BoundsInt&, const BoundsInt&) = default;
};

}  // namespace engine
