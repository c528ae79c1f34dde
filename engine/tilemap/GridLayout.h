#pragma once

#include "engine/base/Bounds.h"
#include "engine/base/Vector3.h"
#include "engine/base/Vector3Int.h"
#include "engine/runtime/Behaviour.h"

// The cell arithmetic shared by a Grid and the tile maps laid out on it: cells to points and
// back, in the component's own space (local) or the world's (through its transform).
//
//   Rectangle      CellToLocal(x, y, z) = (x * px, y * py, z * pz)
//   Isometric      CellToLocal(x, y, z) = ((x - y) * px / 2, (x + y) * py / 2, z * pz)
//   IsometricZAsY  as Isometric, with z lifting the cell by z * pz in y instead of in z
//
// where (px, py, pz) = cellSize + cellGap. A cell's point is its corner (the bottom corner of an
// isometric diamond); the centre is GetCellCenterLocal. LocalToCell floors the inverse, so a
// point on an edge belongs to the cell above it on that axis; points within a few float steps
// of an edge (of the point's own size) are taken as on it, so CellToWorld followed by
// WorldToCell gives the cell back. A cell's centre is its corner plus half the cell, not
// counting the gap.
namespace engine::tilemap {

enum class CellLayout { Rectangle, Isometric, IsometricZAsY };
// Which local axis each cell axis goes to: XZY lays a rectangle grid flat on x and z.
enum class CellSwizzle { XYZ, XZY, YXZ, YZX, ZXY, ZYX };

class GridLayout : public Behaviour {
public:
    virtual Vector3 cellSize() const = 0;
    virtual Vector3 cellGap() const = 0;
    virtual CellLayout cellLayout() const = 0;
    virtual CellSwizzle cellSwizzle() const = 0;

    // Everything the cell arithmetic reads, taken at once: a tile map finds its grid once for
    // it instead of once for each of these, and a caller working out many cells takes it once.
    struct Shape {
        Vector3 size;
        Vector3 gap;
        CellLayout layout = CellLayout::Rectangle;
        CellSwizzle swizzle = CellSwizzle::XYZ;
        Vector3 anchor;
    };
    virtual Shape shape() const;

    Vector3 CellToLocal(Vector3Int cell) const;
    Vector3Int LocalToCell(Vector3 local) const;
    // Fractional cells: CellToLocalInterpolated((0.5, 0.5, 0)) is the centre of cell 0.
    Vector3 CellToLocalInterpolated(Vector3 cell) const;
    static Vector3 CellToLocalInterpolated(const Shape& shape, Vector3 cell);
    Vector3 LocalToCellInterpolated(Vector3 local) const;

    Vector3 CellToWorld(Vector3Int cell) const;
    Vector3Int WorldToCell(Vector3 world) const;
    Vector3 LocalToWorld(Vector3 local) const;
    Vector3 WorldToLocal(Vector3 world) const;

    Vector3 GetCellCenterLocal(Vector3Int cell) const;
    static Vector3 GetCellCenterLocal(const Shape& shape, Vector3Int cell);
    Vector3 GetCellCenterWorld(Vector3Int cell) const;
    // The local box around the cell (for isometric cells, the box around the diamond).
    Bounds GetBoundsLocal(Vector3Int cell) const;

    static Vector3 Swizzle(CellSwizzle swizzle, Vector3 v);
    static Vector3 InverseSwizzle(CellSwizzle swizzle, Vector3 v);

protected:
    GridLayout() = default;
    // LocalToCell for a point that may be `slack` local units off.
    static Vector3Int LocalToCellWithin(const Shape& shape, Vector3 local, double slack);
    // Where in a cell its centre lies, in cell units; tile maps move it with tileAnchor.
    virtual Vector3 cellAnchor() const { return {0.5f, 0.5f, 0.0f}; }
};

}  // namespace engine::tilemap
