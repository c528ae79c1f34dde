/*
 * Keeps a box as centre and half-size and derives its corners when they are needed. Changes to a
 * corner or to the enclosed volume go through SetMinMax, which turns two corners back into the
 * stored form. The distance query builds on the nearest-point query, which clamps a point to the
 * corners axis by axis.
 */
#pragma once

#include "engine/base/Vector3.h"

namespace engine {

// Axis-aligned box from its centre and half-size. Unlike Rect, containment and intersection
// include the faces.
struct Bounds {
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    constexpr Bounds(Vector3 center_, Vector3 size) : center(center_), extents(size * 0.5f) {}

    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    constexpr void SetSize(Vector3 size) { extents = size * 0.5f; }
    // The opposite corner is read as an argument, before SetMinMax overwrites the fields it is
    // computed from.
    constexpr void SetMin(Vector3 v) { SetMinMax(v, max()); }
    constexpr void SetMax(Vector3 v) { SetMinMax(min(), v); }
    constexpr void SetMinMax(Vector3 minPoint, Vector3 maxPoint) {
        extents = (maxPoint - minPoint) * 0.5f;
        // Uses the extents just assigned, so this order matters: corners 0 and 5 give extents 2.5,
        // then centre 2.5.
        center = minPoint + extents;
    }

    constexpr bool Contains(Vector3 p) const {
        Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    constexpr bool Intersects(const Bounds& o) const {
        Vector3 lo = min(), hi = max(), olo = o.min(), ohi = o.max();
        // Boxes overlap only if their ranges overlap on all three axes; one gap is enough to
        // separate them.
        return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z &&
               hi.z >= olo.z;
    }
    constexpr void Encapsulate(Vector3 point) {
        SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
    }
    constexpr void Encapsulate(const Bounds& o) {
        // Two opposite corners are enough, since they carry the other box's lowest and highest
        // value on each axis.
        Encapsulate(o.center - o.extents);
        Encapsulate(o.center + o.extents);
    }
    // Grows the size (not the extents) by amount on every axis.
    constexpr void Expand(float amount) {
        float half = amount * 0.5f;
        extents += Vector3(half, half, half);
    }
    constexpr void Expand(Vector3 amount) { extents += amount * 0.5f; }
    // The point itself when inside, else the nearest point on the box.
    constexpr Vector3 ClosestPoint(Vector3 p) const {
        Vector3 lo = min(), hi = max();
        return {Mathf::Clamp(p.x, lo.x, hi.x), Mathf::Clamp(p.y, lo.y, hi.y), Mathf::Clamp(p.z, lo.z, hi.z)};
    }
    // Zero for a point inside or on a face, because the nearest point is then the point itself.
    constexpr float SqrDistance(Vector3 p) const { return (ClosestPoint(p) - p).sqrMagnitude(); }

    friend constexpr bool operator==(const Bounds& a, const Bounds& b) {
        return a.center == b.center && a.extents == b.extents;
    }
};

}  // namespace engine
