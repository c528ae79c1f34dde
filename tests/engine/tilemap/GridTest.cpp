/*
 * Checks the mapping between cells and points in both directions: which local or world point a
 * cell starts at, and which cell owns a given point. The fixture builds a grid on a fresh object,
 * and each test then adds the gap, swizzle or child tilemap it needs. The isometric suite takes
 * cell corners out to world space and back over a block of cells for several sizes and positions,
 * while the other tests compare hand-worked numbers for gaps, axis swizzles, a scaled tilemap
 * layer and refused sizes.
 */
#include "engine/tilemap/Grid.h"

#include <gtest/gtest.h>

#include "engine/base/Exceptions.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "engine/testing/EngineTest.h"
#include "engine/tilemap/Tilemap.h"

using engine::GameObject;
using engine::Vector3;
using engine::Vector3Int;
using engine::tilemap::CellLayout;
using engine::tilemap::CellSwizzle;
using engine::tilemap::Grid;
using engine::tilemap::Tilemap;

namespace {

class GridTest : public engine::testing::EngineTest {
protected:
    // Gap and swizzle keep their defaults here, so a test that needs others must set them on the
    // returned grid. The position goes on the object's transform and therefore shifts world
    // results only; CellToLocal and LocalToCell do not see it.
    Grid* MakeGrid(CellLayout layout, Vector3 cellSize, Vector3 position = {}) {
        GameObject* go = GameObject::Create("Grid");
        go->transform()->SetPosition(position);
        Grid* grid = go->AddComponent<Grid>();
        grid->SetCellLayout(layout);
        grid->SetCellSize(cellSize);
        return grid;
    }
};

struct IsoCase {
    const char* name;
    Vector3 cellSize;
    Vector3 gridPosition;
};

// GridTest already brings in the test base class, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second copy of that base.
class IsometricRoundTrip : public GridTest, public ::testing::WithParamInterface<IsoCase> {};

// Every cell's corner (a point on four cell edges), its centre, points just inside its four
// corners and points on its edges come back as the cell, negative cells included; the sizes
// are ones whose halves and thirds do not fit a float exactly.
TEST_P(IsometricRoundTrip, CellsComeBackFromTheirCornersCentresAndEdges) {
    const IsoCase& c = GetParam();
    Grid* grid = MakeGrid(CellLayout::Isometric, c.cellSize, c.gridPosition);
    for (int x = -12; x <= 12; ++x) {
        for (int y = -12; y <= 12; ++y) {
            const Vector3Int cell(x, y, 0);
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            SCOPED_TRACE(testing::Message() << "cell (" << x << ", " << y << ")");
            const Vector3 corner = grid->CellToWorld(cell);
            // With size (1, 0.5) and the grid at the origin, cell (2, 1) has its corner at x = (2
            // - 1) * 1 / 2 = 0.5 and y = (2 + 1) * 0.5 / 2 = 0.75. Raising x moves a cell right
            // and up, raising y moves it left and up.
            EXPECT_FLOAT_EQ(corner.x, c.gridPosition.x + (fx - fy) * c.cellSize.x / 2.0f);
            EXPECT_FLOAT_EQ(corner.y, c.gridPosition.y + (fx + fy) * c.cellSize.y / 2.0f);
            // The corner is the hardest point: it touches four cells, and a rounding error in
            // either direction would floor it into a neighbour.
            EXPECT_EQ(grid->WorldToCell(corner), cell);
            EXPECT_EQ(grid->WorldToCell(grid->GetCellCenterWorld(cell)), cell);
            // The lower-left and lower-right edges belong to this cell, the upper ones to the
            // neighbours above.
            EXPECT_EQ(
                grid->WorldToCell(grid->LocalToWorld(grid->CellToLocalInterpolated({fx + 0.5f, fy, 0}))),
                cell);
            EXPECT_EQ(
                grid->WorldToCell(grid->LocalToWorld(grid->CellToLocalInterpolated({fx, fy + 0.5f, 0}))),
                cell);
            // Cells are half-open, so a point at fx + 1 is already the start of the next cell.
            // Were both sides to claim a shared edge, the answer would depend on rounding.
            EXPECT_EQ(grid->WorldToCell(
                          grid->LocalToWorld(grid->CellToLocalInterpolated({fx + 1.0f, fy + 0.5f, 0}))),
                      Vector3Int(x + 1, y, 0));
            EXPECT_EQ(grid->WorldToCell(
                          grid->LocalToWorld(grid->CellToLocalInterpolated({fx + 0.5f, fy + 1.0f, 0}))),
                      Vector3Int(x, y + 1, 0));
            // Insets of 0.02 lie clearly inside the cell, so these fail on a wrong formula or on a
            // rounding tolerance so wide that it swallows part of the neighbour.
            for (auto [dx, dy] : {std::pair{0.02f, 0.02f}, {0.98f, 0.02f}, {0.02f, 0.98f}, {0.98f, 0.98f}}) {
                EXPECT_EQ(grid->WorldToCell(
                              grid->LocalToWorld(grid->CellToLocalInterpolated({fx + dx, fy + dy, 0}))),
                          cell);
            }
        }
    }
}

// The name of each case becomes part of its test name, so it must be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Sizes, IsometricRoundTrip,
                         ::testing::Values(IsoCase{"HalfHeight", {1.0f, 0.5f, 1.0f}, {}},
                                           IsoCase{"FarmCells", {1.0f, 0.577f, 1.0f}, {0.3f, -7.1f, 0.0f}},
                                           IsoCase{"Pixels", {1.28f, 0.64f, 0.0f}, {-100.25f, 40.5f, 0.0f}},
                                           IsoCase{"Thirds", {1.0f / 3.0f, 0.2f, 1.0f}, {1.0f, 1.0f, 0.0f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridTest, RectangleCellsWithGapsFloorAndTheGapBelongsToTheCellBefore) {
    Grid* grid = MakeGrid(CellLayout::Rectangle, {2.0f, 1.0f, 0.0f});
    grid->SetCellGap({0.5f, 0.0f, 0.0f});
    // The step from one cell to the next is size plus gap: 3 * (2 + 0.5) = 7.5 along x, and -2 * 1
    // = -2 along y where there is no gap.
    EXPECT_EQ(grid->CellToLocal({3, -2, 0}), Vector3(7.5f, -2.0f, 0.0f));
    EXPECT_EQ(grid->WorldToCell({7.5f, -2.0f, 0.0f}), Vector3Int(3, -2, 0));
    // Just below zero must floor to -1; truncating towards zero would make cell 0 twice as wide as
    // the others.
    EXPECT_EQ(grid->WorldToCell({-0.01f, -0.01f, 0.0f}), Vector3Int(-1, -1, 0));
    EXPECT_EQ(grid->WorldToCell({2.2f, 0.5f, 0.0f}), Vector3Int(0, 0, 0));  // in the gap after cell 0
    // A flat grid (cell size z 0) answers z 0 whatever the point's depth.
    EXPECT_EQ(grid->WorldToCell({1.0f, 0.5f, 7.0f}).z, 0);
    // The centre is half the cell size, 2 / 2 = 1, and leaves the gap out; half the step would
    // give 1.25.
    EXPECT_EQ(grid->GetCellCenterLocal({0, 0, 0}), Vector3(1.0f, 0.5f, 0.0f));
}

TEST_F(GridTest, SwizzleMovesCellAxesOntoOtherLocalAxes) {
    Grid* grid = MakeGrid(CellLayout::Rectangle, {1.0f, 2.0f, 3.0f});
    grid->SetCellSwizzle(CellSwizzle::XZY);
    // Before the swizzle the cell lies at (1 * 1, 2 * 2, 3 * 3) = (1, 4, 9). XZY then exchanges
    // the last two axes, giving (1, 9, 4), and LocalToCell has to undo the exchange before it
    // divides by the sizes.
    EXPECT_EQ(grid->CellToLocal({1, 2, 3}), Vector3(1.0f, 9.0f, 4.0f));
    EXPECT_EQ(grid->LocalToCell({1.5f, 9.5f, 4.5f}), Vector3Int(1, 2, 3));
}

TEST_F(GridTest, TilemapUsesItsGridsLayoutWithItsOwnTransform) {
    Grid* grid = MakeGrid(CellLayout::Isometric, {1.0f, 0.5f, 1.0f}, {10.0f, 0.0f, 0.0f});
    GameObject* layer = GameObject::Create("Terrain", grid->transform());
    layer->transform()->SetLocalPosition({0.0f, 1.0f, 0.0f});
    layer->transform()->SetLocalScale({2.0f, 2.0f, 1.0f});
    Tilemap* map = layer->AddComponent<Tilemap>();

    EXPECT_EQ(map->layoutGrid(), grid);
    EXPECT_EQ(map->cellLayout(), CellLayout::Isometric);
    // Local centre of (1, 0): ((1 - 0) * 0.5, (1 + 0 + 1) * 0.25) = (0.5, 0.5), scaled by 2 and
    // moved by the layer and the grid.
    EXPECT_EQ(map->GetCellCenterWorld({1, 0, 0}), Vector3(11.0f, 2.0f, 0.0f));
    EXPECT_EQ(map->WorldToCell({11.0f, 2.0f, 0.0f}), Vector3Int(1, 0, 0));
    // Relative to the grid the point is (1, 2), so x - y = 1 / 0.5 = 2 and x + y = 2 / 0.25 = 8,
    // which gives cell (5, 3).
    EXPECT_EQ(grid->WorldToCell({11.0f, 2.0f, 0.0f}), Vector3Int(5, 3, 0));  // the grid itself is not scaled
}

TEST_F(GridTest, BadCellSizesAreRefusedAndChangeNothing) {
    Grid* grid = MakeGrid(CellLayout::Rectangle, {1.0f, 1.0f, 0.0f});
    EXPECT_THROW(grid->SetCellSize({-1.0f, 1.0f, 0.0f}), engine::ArgumentException);
    // NaN compares false with everything, so a plain "less than zero" check would let it through.
    EXPECT_THROW(grid->SetCellSize({std::nanf(""), 1.0f, 0.0f}), engine::ArgumentException);
    // A gap may not outweigh the cell: 1 - 2 would make the step -1 and run the cells backwards.
    EXPECT_THROW(grid->SetCellGap({-2.0f, 0.0f, 0.0f}), engine::ArgumentException);
    EXPECT_EQ(grid->cellSize(), Vector3(1.0f, 1.0f, 0.0f));
    EXPECT_EQ(grid->cellGap(), Vector3::zero);
}

}  // namespace
