/*
 * Describes axis-aligned boxes in float and integer form, stored as a corner plus a size, so the
 * far edges are computed on each call. The edge setters rewrite corner and size together, while
 * position and size can also be set on their own. In Rect a negative size passes through
 * unchanged, and the edges are put in order just for the queries given allowInverse. RectInt
 * orders its edges in the accessors themselves, so its containment and overlap tests handle
 * negative sizes without a flag.
 */
#pragma once

#include <cstdint>

#include "engine/base/MathUtil.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector2Int.h"
#include "engine/base/Vector3.h"

namespace engine {

// Axis-aligned rectangle from its minimum corner (x, y) and its size. Containment is
// half-open, as the engine's: the min edges are inside, the max edges are not. == is exact.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_)
        : x(x_), y(y_), width(width_), height(height_) {}
    constexpr Rect(Vector2 position, Vector2 size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static constexpr Rect zero() { return {}; }
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        // The arguments are not sorted: xmin 5 with xmax 2 gives x 5 and width -3, an inverted
        // rectangle.
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }

    // Moving one edge keeps the opposite edge where it was.
    constexpr void SetXMin(float v) {
        // The far edge is derived from x, so it must be read before x changes. With x 2 and width
        // 6, SetXMin(5) keeps the edge at 8 and leaves width 3.
        float oldMax = xMax();
        x = v;
        width = oldMax - x;
    }
    constexpr void SetYMin(float v) {
        float oldMax = yMax();
        y = v;
        height = oldMax - y;
    }
    // The corner stays put, so a value below x makes the width negative.
    constexpr void SetXMax(float v) { width = v - x; }
    constexpr void SetYMax(float v) { height = v - y; }
    constexpr void SetMin(Vector2 v) {
        SetXMin(v.x);
        SetYMin(v.y);
    }
    constexpr void SetMax(Vector2 v) {
        SetXMax(v.x);
        SetYMax(v.y);
    }
    constexpr void SetPosition(Vector2 v) {
        x = v.x;
        y = v.y;
    }
    constexpr void SetSize(Vector2 v) {
        // The minimum corner stays fixed, so resizing moves the center.
        width = v.x;
        height = v.y;
    }
    constexpr void SetCenter(Vector2 c) {
        // Uses the current size, so when both change, set the size first.
        x = c.x - width / 2.0f;
        y = c.y - height / 2.0f;
    }
    constexpr void Set(float x_, float y_, float width_, float height_) {
        *this = Rect(x_, y_, width_, height_);
    }

    constexpr bool Contains(Vector2 point) const {
        // With a negative or zero size no point can pass both tests on that axis, so the answer is
        // false.
        return point.x >= xMin() && point.x < xMax() && point.y >= yMin() && point.y < yMax();
    }
    constexpr bool Contains(Vector3 point) const { return Contains(Vector2(point.x, point.y)); }
    // allowInverse accepts rectangles with a negative width or height.
    constexpr bool Contains(Vector3 point, bool allowInverse) const {
        if (!allowInverse) return Contains(point);
        return OrderMinMax(*this).Contains(point);
    }
    constexpr bool Overlaps(const Rect& other) const {
        // The comparisons are strict, so rectangles that only share an edge, such as 0 to 2 and 2
        // to 4, do not overlap.
        return other.xMax() > xMin() && other.xMin() < xMax() && other.yMax() > yMin() &&
               other.yMin() < yMax();
    }
    constexpr bool Overlaps(const Rect& other, bool allowInverse) const {
        if (!allowInverse) return Overlaps(other);
        return OrderMinMax(*this).Overlaps(OrderMinMax(other));
    }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;

private:
    // Works on a copy and leaves the caller's rectangle as it was. For x 10 and width -4 the edges
    // are 10 and 6: t keeps 10, SetXMin(6) gives width 0, and SetXMax(10) gives width 4.
    static constexpr Rect OrderMinMax(Rect r) {
        if (r.xMin() > r.xMax()) {
            float t = r.xMin();
            r.SetXMin(r.xMax());
            r.SetXMax(t);
        }
        if (r.yMin() > r.yMax()) {
            float t = r.yMin();
            r.SetYMin(r.yMax());
            r.SetYMax(t);
        }
        return r;
    }
};

// Integer rectangle of cells or pixels; containment is half-open like Rect's.
struct RectInt {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    constexpr RectInt() = default;
    constexpr RectInt(int32_t x_, int32_t y_, int32_t width_, int32_t height_)
        : x(x_), y(y_), width(width_), height(height_) {}
    constexpr RectInt(Vector2Int position, Vector2Int size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    // With x 5 and width -3 the edges are 2 and 5, whereas position() still returns the stored x
    // of 5.
    constexpr int32_t xMin() const { return Mathf::Min(x, xMaxRaw()); }
    constexpr int32_t yMin() const { return Mathf::Min(y, yMaxRaw()); }
    constexpr int32_t xMax() const { return Mathf::Max(x, xMaxRaw()); }
    constexpr int32_t yMax() const { return Mathf::Max(y, yMaxRaw()); }
    constexpr Vector2Int position() const { return {x, y}; }
    constexpr Vector2Int size() const { return {width, height}; }
    constexpr Vector2Int min() const { return {xMin(), yMin()}; }
    constexpr Vector2Int max() const { return {xMax(), yMax()}; }
    constexpr Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }

    constexpr bool Contains(Vector2Int p) const {
        return p.x >= xMin() && p.y >= yMin() && p.x < xMax() && p.y < yMax();
    }
    constexpr bool Overlaps(const RectInt& other) const {
        return other.xMin() < xMax() && other.xMax() > xMin() && other.yMin() < yMax() &&
               other.yMax() > yMin();
    }

    // Compares the stored fields, so x 5 with width -3 differs from x 2 with width 3 although both
    // cover the same cells.
    friend constexpr bool operator==(const RectInt&, const RectInt&) = default;

private:
    // The edge opposite x, which lies below x when the width is negative; the public accessors
    // sort the two.
    constexpr int32_t xMaxRaw() const { return math::WrapAdd(x, width); }
    constexpr int32_t yMaxRaw() const { return math::WrapAdd(y, height); }
};

}  // namespace engine
