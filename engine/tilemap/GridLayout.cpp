#include "engine/tilemap/GridLayout.h"

#include <array>
#include <cfloat>
#include <cmath>

#include "engine/base/Mathf.h"
#include "engine/runtime/Transform.h"

namespace engine::tilemap {
namespace {

// Cell axis feeding local x, y and z for each swizzle.
constexpr std::array<std::array<int, 3>, 6> kAxes{{
    {0, 1, 2},  // XYZ
    {0, 2, 1},  // XZY
    {1, 0, 2},  // YXZ
    {1, 2, 0},  // YZX
    {2, 0, 1},  // ZXY
    {2, 1, 0},  // ZYX
}};

struct Pitch {
    double x, y, z;
};

Pitch PitchOf(const GridLayout::Shape& g) {
    const Vector3 s = g.size;
    const Vector3 gap = g.gap;
    return {static_cast<double>(s.x) + gap.x, static_cast<double>(s.y) + gap.y,
            static_cast<double>(s.z) + gap.z};
}

Pitch SizeOf(const GridLayout::Shape& g) {
    const Vector3 s = g.size;
    return {s.x, s.y, s.z};
}

// A zero pitch (a flat grid's z) maps every point to cell 0 on that axis.
double Over(double v, double pitch) { return pitch != 0.0 ? v / pitch : 0.0; }

// The layout's linear map from cell coordinates to (unswizzled) local ones.
void Layout(CellLayout layout, Pitch p, double x, double y, double z, double& gx, double& gy, double& gz) {
    switch (layout) {
        case CellLayout::Rectangle:
            gx = x * p.x;
            gy = y * p.y;
            gz = z * p.z;
            return;
        case CellLayout::Isometric:
            gx = (x - y) * p.x / 2.0;
            gy = (x + y) * p.y / 2.0;
            gz = z * p.z;
            return;
        case CellLayout::IsometricZAsY:
            gx = (x - y) * p.x / 2.0;
            gy = (x + y) * p.y / 2.0 + z * p.z;
            gz = 0.0;
            return;
    }
    gx = gy = gz = 0.0;
}

// Floor that takes values within `tolerance` below a whole number as that number: the way
// there (CellToLocal, the transform) rounds in float, and a cell's own corner must come back
// as that cell.
int32_t SnapFloor(double v, double tolerance) {
    const double nearest = std::nearbyint(v);
    if (std::fabs(v - nearest) <= tolerance) v = nearest;
    return Mathf::FloorToInt(static_cast<float>(std::floor(v)));
}

double MaxAbs(Vector3 v) { return std::fmax(std::fabs(v.x), std::fmax(std::fabs(v.y), std::fabs(v.z))); }

// How far a float point of this size may be off after a few roundings.
double Slack(double magnitude) { return 16.0 * FLT_EPSILON * std::fmax(1.0, magnitude); }

}  // namespace

GridLayout::Shape GridLayout::shape() const {
    return {cellSize(), cellGap(), cellLayout(), cellSwizzle(), cellAnchor()};
}

Vector3 GridLayout::Swizzle(CellSwizzle swizzle, Vector3 v) {
    const auto& axes = kAxes[static_cast<size_t>(swizzle)];
    return {v[axes[0]], v[axes[1]], v[axes[2]]};
}

Vector3 GridLayout::InverseSwizzle(CellSwizzle swizzle, Vector3 v) {
    const auto& axes = kAxes[static_cast<size_t>(swizzle)];
    Vector3 out;
    out[axes[0]] = v.x;
    out[axes[1]] = v.y;
    out[axes[2]] = v.z;
    return out;
}

Vector3 GridLayout::CellToLocalInterpolated(Vector3 cell) const {
    return CellToLocalInterpolated(shape(), cell);
}

Vector3 GridLayout::CellToLocalInterpolated(const Shape& shape, Vector3 cell) {
    double gx, gy, gz;
    Layout(shape.layout, PitchOf(shape), cell.x, cell.y, cell.z, gx, gy, gz);
    return Swizzle(shape.swizzle,
                   Vector3(static_cast<float>(gx), static_cast<float>(gy), static_cast<float>(gz)));
}

Vector3 GridLayout::LocalToCellInterpolated(Vector3 local) const {
    const Shape shape = this->shape();
    const Pitch p = PitchOf(shape);
    const Vector3 g = InverseSwizzle(shape.swizzle, local);
    const double gx = g.x, gy = g.y, gz = g.z;
    double x = 0, y = 0, z = 0;
    switch (shape.layout) {
        case CellLayout::Rectangle:
            x = Over(gx, p.x);
            y = Over(gy, p.y);
            z = Over(gz, p.z);
            break;
        case CellLayout::Isometric:
        case CellLayout::IsometricZAsY: {
            // a = x - y, b = x + y.
            const double a = Over(gx * 2.0, p.x);
            const double b = Over(gy * 2.0, p.y);
            x = (a + b) / 2.0;
            y = (b - a) / 2.0;
            // A lifted point cannot tell its height from its place: it is read at height 0.
            z = shape.layout == CellLayout::Isometric ? Over(gz, p.z) : 0.0;
            break;
        }
    }
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

Vector3 GridLayout::CellToLocal(Vector3Int cell) const {
    return CellToLocalInterpolated(
        Vector3(static_cast<float>(cell.x), static_cast<float>(cell.y), static_cast<float>(cell.z)));
}

Vector3Int GridLayout::LocalToCell(Vector3 local) const {
    return LocalToCellWithin(shape(), local, Slack(MaxAbs(local)));
}

Vector3Int GridLayout::LocalToCellWithin(const Shape& shape, Vector3 local, double slack) {
    // The same inverse as LocalToCellInterpolated, kept in double until the floor; `slack` is
    // how far off the local point may be, turned into cells per axis.
    const Pitch p = PitchOf(shape);
    const Vector3 g = InverseSwizzle(shape.swizzle, local);
    const double gx = g.x, gy = g.y, gz = g.z;
    const double tz = Over(slack, p.z) + Slack(0.0);
    switch (shape.layout) {
        case CellLayout::Rectangle:
            return {SnapFloor(Over(gx, p.x), Over(slack, p.x) + Slack(0.0)),
                    SnapFloor(Over(gy, p.y), Over(slack, p.y) + Slack(0.0)), SnapFloor(Over(gz, p.z), tz)};
        case CellLayout::Isometric:
        case CellLayout::IsometricZAsY: {
            const double a = Over(gx * 2.0, p.x);
            const double b = Over(gy * 2.0, p.y);
            const double t = Over(slack, p.x) + Over(slack, p.y) + Slack(0.0);
            const int32_t z = shape.layout == CellLayout::Isometric ? SnapFloor(Over(gz, p.z), tz) : 0;
            return {SnapFloor((a + b) / 2.0, t), SnapFloor((b - a) / 2.0, t), z};
        }
    }
    return {};
}

Vector3 GridLayout::LocalToWorld(Vector3 local) const { return transform()->TransformPoint(local); }
Vector3 GridLayout::WorldToLocal(Vector3 world) const { return transform()->InverseTransformPoint(world); }
Vector3 GridLayout::CellToWorld(Vector3Int cell) const { return LocalToWorld(CellToLocal(cell)); }
Vector3Int GridLayout::WorldToCell(Vector3 world) const {
    // The world point carries the rounding of its own size; in local units that grows by the
    // inverse of the transform's scale.
    const Vector3 local = WorldToLocal(world);
    const Vector3 scale = transform()->lossyScale();
    const double smallest = std::fmin(std::fabs(scale.x), std::fabs(scale.y));
    const double slack = Slack(MaxAbs(world)) / (smallest > 0.0 ? smallest : 1.0) + Slack(MaxAbs(local));
    return LocalToCellWithin(shape(), local, slack);
}

Vector3 GridLayout::GetCellCenterLocal(Vector3Int cell) const { return GetCellCenterLocal(shape(), cell); }

Vector3 GridLayout::GetCellCenterLocal(const Shape& shape, Vector3Int cell) {
    // The cell's corner plus the anchor across the cell itself (not its gap).
    const Vector3 a = shape.anchor;
    double cx, cy, cz, ax, ay, az;
    Layout(shape.layout, PitchOf(shape), cell.x, cell.y, cell.z, cx, cy, cz);
    Layout(shape.layout, SizeOf(shape), a.x, a.y, a.z, ax, ay, az);
    return Swizzle(shape.swizzle, Vector3(static_cast<float>(cx + ax), static_cast<float>(cy + ay),
                                          static_cast<float>(cz + az)));
}

Vector3 GridLayout::GetCellCenterWorld(Vector3Int cell) const {
    return LocalToWorld(GetCellCenterLocal(cell));
}

Bounds GridLayout::GetBoundsLocal(Vector3Int cell) const {
    const Vector3 c(static_cast<float>(cell.x), static_cast<float>(cell.y), static_cast<float>(cell.z));
    const Shape shape = this->shape();
    Bounds b(CellToLocalInterpolated(shape, c), Vector3::zero);
    b.Encapsulate(CellToLocalInterpolated(shape, c + Vector3(1, 0, 0)));
    b.Encapsulate(CellToLocalInterpolated(shape, c + Vector3(0, 1, 0)));
    b.Encapsulate(CellToLocalInterpolated(shape, c + Vector3(1, 1, 0)));
    b.Encapsulate(CellToLocalInterpolated(shape, c + Vector3(0, 0, 1)));
    b.Encapsulate(CellToLocalInterpolated(shape, c + Vector3(1, 1, 1)));
    return b;
}

}  // namespace engine::tilemap
