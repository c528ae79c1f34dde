/*
 * Exercises the rules that decide which content fits on which cell, and the bookkeeping they rely
 * on. Tests build a small map from a rule list with MakeMap, change cells through PlaceContent,
 * RemoveContent or TileAt, then query the map or read tiles back. Placing stores content flags and
 * the steps between the cells of one call, and the placement test depends on both. Placing does
 * not ask the rules, so a setup can create states that CanPlaceContent would refuse.
 */
#include "farm/tilemap/Tilemap2D.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>

#include "TilemapFixture.h"

namespace farm_test {
namespace {

using engine::Vector2Int;
using TesseraFramework::Tilemap2D::Tile2D_Direction;
using TesseraFramework::Tilemap2D::Tile2DConnectionCollision;
using TesseraFramework::Tilemap2D::Tile2DContentNeightbor;
using TesseraFramework::Tilemap2D::Tilemap2DExtentions;
using ::testing::ElementsAre;
using C = Tile2DContent;

// The second argument of Rule is what may not already be on the cell, the third what must be
// there. A floor needs a plot above or to the left; one of the two is enough.
std::vector<Tilemap2DContentRule> FarmRules() {
    auto floor = Rule(C::Floor, C::CantPlacePlot);
    floor.neededNeighbors = {{Tile2D_Direction::Up | Tile2D_Direction::Left, C::Plot}};
    auto fence = Rule(C::FenceHor, C::FenceHor);
    // A horizontal run may not cross a cell where a vertical run goes up.
    fence.connectionCollitions = {
        {Tile2D_Direction::Right | Tile2D_Direction::Left, Tile2D_Direction::Up, C::FenceVert}};
    return {Rule(C::Plot, C::CantPlacePlot),
            Rule(C::Harvestable, C::CantPlantCrop, C::Plot),
            Rule(C::Forniture, C::CantPlaceCharacter),
            floor,
            fence,
            Rule(C::FenceVert, C::FenceVert)};
}

TEST_F(TilemapTest, PlacementTestFollowsTheRuleOfTheContent) {
    struct Case {
        const char* name;
        std::function<void(TilemapTest&)> setup;
        std::vector<Vector2Int> cells;
        C content;
        bool fits;
    };
    auto place = [](std::vector<Vector2Int> cells, C content) {
        // Copies cells and content, since the setup runs later, when the arguments of place are
        // gone. It uses map_, so it has to run after MakeMap.
        return [=](TilemapTest& t) { t.map_->PlaceContent(cells, content); };
    };
    auto nothing = [](TilemapTest&) {};
    // One refused cell refuses the whole set: (3, 0) is on the 4 by 4 map but (4, 0) is not. The
    // fence cases turn on stored steps: a vertical run over (1, 0) and (1, 1) gives (1, 0) a step
    // up, which blocks a horizontal run through it. If either fence is a single piece it has no
    // step, and the two may share the cell.
    const Case cases[] = {
        {"outside the map", nothing, {{9, 9}}, C::Plot, false},
        {"one cell outside", nothing, {{3, 0}, {4, 0}}, C::Plot, false},
        {"cell of no area",
         [](TilemapTest& t) { t.TileAt(1, 1).TilemapUnlockableBlock = nullptr; },
         {{1, 1}},
         C::Plot,
         false},
        {"area still locked",
         [](TilemapTest& t) {
             t.TileAt(1, 1).TilemapUnlockableBlock =
                 std::make_shared<TilemapAreaState>(TilemapAreaState{"B", TilemapUnlockableState::Claimable});
         },
         {{1, 1}},
         C::Plot,
         false},
        {"plot on bare ground", nothing, {{1, 1}}, C::Plot, true},
        {"plot on a floor (CantPlacePlot)", place({{1, 1}}, C::Floor), {{1, 1}}, C::Plot, false},
        {"plot under a fence", place({{1, 1}}, C::FenceHor), {{1, 1}}, C::Plot, true},
        {"crop without a plot (required)", nothing, {{1, 1}}, C::Harvestable, false},
        {"crop on a plot", place({{1, 1}}, C::Plot), {{1, 1}}, C::Harvestable, true},
        {"crop on a sown plot (CantPlantCrop)",
         place({{1, 1}}, C::Plot | C::Harvestable),
         {{1, 1}},
         C::Harvestable,
         false},
        {"furniture on a floor", place({{1, 1}}, C::Floor), {{1, 1}}, C::Forniture, true},
        {"furniture on a plot (CantPlaceCharacter)",
         place({{2, 1}}, C::Plot),
         {{1, 1}, {2, 1}},
         C::Forniture,
         false},
        {"floor with a plot above", place({{1, 2}}, C::Plot), {{1, 1}}, C::Floor, true},
        {"floor with a plot to the left", place({{0, 1}}, C::Plot), {{1, 1}}, C::Floor, true},
        {"floor with a plot only below", place({{1, 0}}, C::Plot), {{1, 1}}, C::Floor, false},
        {"floor on the top row: no up neighbour", place({{1, 3}}, C::Plot), {{1, 3}}, C::Floor, false},
        {"horizontal run across a vertical run",
         place({{1, 0}, {1, 1}}, C::FenceVert),
         {{0, 0}, {1, 0}},
         C::FenceHor,
         false},
        {"single horizontal piece beside it",
         place({{1, 0}, {1, 1}}, C::FenceVert),
         {{1, 0}},
         C::FenceHor,
         true},
        {"horizontal run across a lone vertical piece",
         place({{1, 0}}, C::FenceVert),
         {{0, 0}, {1, 0}},
         C::FenceHor,
         true},
        {"empty set", nothing, {}, C::Plot, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh map per case keeps the content of one setup from changing the next answer.
        MakeMap(4, 4, FarmRules());
        c.setup(*this);
        EXPECT_EQ(map_->CanPlaceContent(c.cells, c.content), c.fits);
    }
}

// Each cell stores the step to its partner, so (0, 0) holds (1, 0) and (1, 0) holds (-1, 0).
// Placing the bench twice stores each step twice but sets the same flag again; the first removal
// clears the flag and one step, the second removal the last step.
TEST_F(TilemapTest, PlacingRecordsConnectionsAndRemovingForgetsOneCopy) {
    MakeMap(4, 4, FarmRules());
    int updates = 0;
    map_->OnTilemapContentUpdate += [&] { ++updates; };
    const std::vector<Vector2Int> bench{{0, 0}, {1, 0}};
    map_->PlaceContent(bench, C::Forniture);
    EXPECT_THAT(TileAt(0, 0).TileConnections, ElementsAre(Vector2Int(1, 0)));
    EXPECT_THAT(TileAt(1, 0).TileConnections, ElementsAre(Vector2Int(-1, 0)));

    map_->PlaceContent(bench, C::Forniture);
    map_->RemoveContent(bench, C::Forniture);
    // Flags are not counted; connections are.
    EXPECT_EQ(TileAt(0, 0).Content, C::Empty);
    EXPECT_THAT(TileAt(0, 0).TileConnections, ElementsAre(Vector2Int(1, 0)));
    map_->RemoveContent(bench, C::Forniture);
    EXPECT_TRUE(TileAt(0, 0).TileConnections.empty());
    EXPECT_TRUE(TileAt(1, 0).TileConnections.empty());
    // Two placements and two removals: one event per call, not per cell.
    EXPECT_EQ(updates, 4);
}

TEST_F(TilemapTest, CellsOutsideTheMapAreLoggedAndSkipped) {
    MakeMap(2, 2, FarmRules());
    int updates = 0;
    map_->OnTilemapContentUpdate += [&] { ++updates; };
    // A bad coordinate does not cancel the call: (1, 1) is still written and the event raised
    // once.
    map_->PlaceContent(std::vector<Vector2Int>{{1, 1}, {5, -2}}, C::Plot);
    ExpectLog("Cant place content at coord: (5, -2)", engine::LogType::Error);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(TileAt(1, 1).Content, C::Plot);

    map_->RemoveContent(std::vector<Vector2Int>{{7, 7}}, C::Plot);
    ExpectLog("Cant remove content at coord: (7, 7)", engine::LogType::Error);
    // The event fires even though this removal touched no cell.
    EXPECT_EQ(updates, 2);

    EXPECT_TRUE(map_->HasContent(Vector2Int(0, 0), C::Empty));
    // Off the map is not the same as empty: asking for Empty there gives false and an error.
    EXPECT_FALSE(map_->HasContent(Vector2Int(3, 0), C::Empty));
    ExpectLog("Cant validate content at coord: (3, 0)", engine::LogType::Error);
    EXPECT_EQ(map_->GetContent(std::vector<Vector2Int>{{1, 1}, {3, 3}}), C::Plot);
    EXPECT_FALSE(map_->HasContent(std::vector<Vector2Int>{{1, 1}, {0, 0}}, C::Plot));
}

// Two questions about different cells leave one log entry, so the message is limited per content,
// not per cell. Content that has a rule is unaffected.
TEST_F(TilemapTest, ContentWithoutARuleNeverFitsAndIsLoggedOnce) {
    MakeMap(2, 2, {Rule(C::Plot, C::CantPlacePlot)});
    EXPECT_FALSE(map_->CanPlaceContent(std::vector<Vector2Int>{{0, 0}}, C::Floor));
    EXPECT_FALSE(map_->CanPlaceContent(std::vector<Vector2Int>{{1, 1}}, C::Floor));
    EXPECT_EQ(CountLog("No placement rule for content: 16"), 1);
    EXPECT_TRUE(map_->CanPlaceContent(std::vector<Vector2Int>{{0, 0}}, C::Plot));
}

// The rule asks for nothing but Empty above, yet a missing cell must not pass as an empty one.
// Cell (0, 0) has a real empty neighbour at (0, 1) and fits.
TEST_F(TilemapTest, NeighbourFlaggedButMissingDoesNotFitAndIsLoggedOnce) {
    auto rule = Rule(C::Floor, C::Empty);
    rule.neededNeighbors = {{Tile2D_Direction::Up, C::Empty}};
    MakeMap(2, 2, {rule});
    TileAt(0, 1).HasUpNeighbor = true;  // authored wrongly: (0, 2) is not a cell
    EXPECT_FALSE(map_->CanPlaceContent(std::vector<Vector2Int>{{0, 1}}, C::Floor));
    EXPECT_FALSE(map_->CanPlaceContent(std::vector<Vector2Int>{{0, 1}}, C::Floor));
    EXPECT_EQ(CountLog("flags a neighbour missing from the map: (0, 2)"), 1);
    EXPECT_TRUE(map_->CanPlaceContent(std::vector<Vector2Int>{{0, 0}}, C::Floor));
}

TEST_F(TilemapTest, CharactersStandOnFreeFloorsAndFencesOfUnlockedCells) {
    MakeMap(3, 2, FarmRules());
    map_->PlaceContent(Vector2Int(0, 0), C::Plot);
    map_->PlaceContent(Vector2Int(1, 0), C::Floor);
    map_->PlaceContent(Vector2Int(2, 0), C::FenceHor | C::FenceVert);
    map_->PlaceContent(Vector2Int(0, 1), C::Forniture);
    map_->PlaceContent(Vector2Int(1, 1), C::Harvestable);
    TileAt(2, 1).TilemapUnlockableBlock = nullptr;
    // Plot, furniture and crop rule out three of the six cells and the missing area rules out (2,
    // 1). The unlocked count ignores content: 6 - 1 = 5.
    EXPECT_THAT(map_->CharacterSpacesAvailable(), ElementsAre(Vector2Int(1, 0), Vector2Int(2, 0)));
    EXPECT_EQ(map_->UnlockedTilemapTiles().size(), 5u);
}

TEST_F(TilemapTest, DirectionsAndStepsConvertBothWays) {
    // The repeated step (1, 0) sets the same bit again, so duplicates vanish and input order is
    // lost.
    EXPECT_EQ(Tilemap2DExtentions::ToDirectionEnum({{0, -1}, {1, 0}, {1, 0}}),
              Tile2D_Direction::Right | Tile2D_Direction::Down);
    // 15 sets all four direction bits; the list comes out in the order up, right, down, left.
    EXPECT_THAT(Tilemap2DExtentions::ToList(static_cast<Tile2D_Direction>(15)),
                ElementsAre(Vector2Int(0, 1), Vector2Int(1, 0), Vector2Int(0, -1), Vector2Int(-1, 0)));
    Tile2D tile({-3, 12}, C::Empty);
    EXPECT_EQ(tile.Tittle, "Coord (\t-3 \t,\t12)");
}

}  // namespace
}  // namespace farm_test
