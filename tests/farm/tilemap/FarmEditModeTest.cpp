/*
 * Checks the edit mode in which placed farm objects are moved, turned, taken back, accepted or
 * undone. Objects are placed through the inventory, chosen with a call that depends on their kind
 * (decoration, tree or stand), and then changed through the scene controller. The results are read
 * from several places that must agree: the object's origin, the map's content, the terrain tile,
 * the dictionary of placed trees and the saved records.
 */
#include <gmock/gmock.h>

#include "FarmSceneFixture.h"
#include "farm/tilemap/FarmObjectSceneController.h"

namespace farm_scene_test {
namespace {

class FarmEditModeTest : public FarmSceneTest {
protected:
    void SetUp() override {
        FarmSceneTest::SetUp();
        BuildWindows();
        scene->OnExitEditMode += [this] { ++exits; };
    }
    // Stocks the id as decoration, tree and functional decoration alike, so a caller can place an
    // object without saying which kind it is.
    FarmObject* Placed(const std::string& id, Cell at) {
        Inventory().AddDecoration(id, 1);
        Inventory().AddTree(id, 1);
        Inventory().AddFunctionalDecoration(id, 1);
        return Place(id, at);
    }
    int exits = 0;
};

TEST_F(FarmEditModeTest, AcceptingEndsEditModeUnlessTheInventoryIsOpen) {
    Open();
    FarmObject* bench = Placed(Ids::Bench, {1, 1, 0});
    scene->SetDecorationToMove(bench);
    EXPECT_TRUE(scene->isOnEditorMode());
    scene->AcceptMove();
    EXPECT_FALSE(scene->isOnEditorMode());
    EXPECT_EQ(exits, 2);  // once by the highlights, once by the accept itself
    EXPECT_EQ(scene->SelectedFarmObject(), nullptr);

    menus->ShowWindow("Inventory", true);
    Step();
    scene->SetDecorationToMove(bench);
    scene->AcceptMove();
    // With the inventory window open, accepting lets go of the object but stays in edit mode.
    EXPECT_TRUE(scene->isOnEditorMode());
    EXPECT_EQ(scene->decorationToMove.get(), nullptr);
}

TEST_F(FarmEditModeTest, UndoingPutsTheObjectBackAndRepaintsItsStartCell) {
    PlowAt({2, 2});
    PlowAt({5, 5});  // a tree goes from plot to plot
    Open();
    FarmObject* tree = Placed(Ids::Tree, {2, 2, 0});
    scene->SetTreeToMove(tree);
    // Painted as a plot by hand, so that the undo has something visible to change back to grass.
    terrain->SetTile({2, 2, 0}, plot);
    scene->MoveTree({5, 5, 0});
    EXPECT_EQ(tree->OriginCoord(), (Cell{5, 5, 0}));
    // The dictionary is keyed by cell, so both the move and the undo have to shift the entry; a
    // stale key would leave a tree listed where none stands.
    EXPECT_EQ(scene->PlacedTreesDictionary().count({5, 5, 0}), 1u);
    scene->CancelMove();
    EXPECT_EQ(tree->OriginCoord(), (Cell{2, 2, 0}));
    EXPECT_EQ(terrain->GetTile({2, 2, 0}), grass);
    EXPECT_EQ(scene->PlacedTreesDictionary().count({2, 2, 0}), 1u);
    EXPECT_EQ(scene->PlacedTreesDictionary().count({5, 5, 0}), 0u);

    FarmObject* fence = Placed(Ids::Fence, {0, 6, 0});
    scene->SetDecorationToMove(fence);
    scene->MoveDecoration({6, 6, 0});
    // The old cell is freed by the move itself, before it is accepted, so the undo has to claim it
    // again.
    EXPECT_EQ(map->GetContent(engine::Vector2Int{0, 6}), Tile2DContent::Empty);
    scene->CancelMove();
    EXPECT_EQ(fence->OriginCoord(), (Cell{0, 6, 0}));
    EXPECT_EQ(map->GetContent(engine::Vector2Int{6, 6}), Tile2DContent::Empty);
    EXPECT_FALSE(scene->isOnEditorMode() && scene->SelectedFarmObject() != nullptr);
}

TEST_F(FarmEditModeTest, TurningOnUnlockedLandTurnsBothAndALockedCellStopsBoth) {
    Open();
    FarmObject* bench = Placed(Ids::Bench, {1, 1, 0});
    FarmObject* stand = Placed(Ids::Stand, {5, 1, 0});
    scene->SetDecorationToMove(bench);
    scene->SetStandToMove(stand);
    // One call turns the chosen decoration and the chosen stand together.
    scene->RotateFurni();
    EXPECT_EQ(bench->Direction(), Dir::FrontLeft);
    EXPECT_EQ(stand->Direction(), Dir::FrontLeft);

    auto locked =
        std::make_shared<TilemapAreaState>(TilemapAreaState{"Locked", TilemapUnlockableState::Locked});
    // Only the bench's cell is locked, yet the stand must not turn either: the turn applies to
    // both or to neither.
    map->GetTile({1, 1})->TilemapUnlockableBlock = locked;
    scene->RotateFurni();
    EXPECT_EQ(bench->Direction(), Dir::FrontLeft);
    EXPECT_EQ(stand->Direction(), Dir::FrontLeft);
    EXPECT_EQ(map->GetContent(engine::Vector2Int{2, 1}), Tile2DContent::Forniture);
}

TEST_F(FarmEditModeTest, TakingBackRemovesDecorationsFencesAndFloorsButNotStands) {
    Open();
    int inventorySaves = 0;
    InventoryDataController::Instance()->OnUpdateInventoryData += [&] { ++inventorySaves; };
    for (const char* id : {Ids::Bench, Ids::Fence, Ids::Floor}) {
        SCOPED_TRACE(id);
        FarmObject* object = Placed(id, {3, 3, 0});
        scene->SetDecorationToMove(object);
        const int saves = inventorySaves;
        // Taken anew in each pass, since a reused copy keeps the count from earlier passes.
        const int removals = static_cast<TestFarmObject*>(object)->removals;  // pooled copies are reused
        scene->RemoveSelectedFarmObject();
        EXPECT_EQ(static_cast<TestFarmObject*>(object)->removals, removals + 1);
        EXPECT_TRUE(Farm().Decorations_SaveData.empty());
        EXPECT_GT(inventorySaves, saves);
        // Finishes this object's edit before the next pass places another on the same cell.
        scene->AcceptMove();
    }
    FarmObject* stand = Placed(Ids::Stand, {3, 3, 0});
    scene->SetStandToMove(stand);
    const int removals = static_cast<TestFarmObject*>(stand)->removals;
    scene->RemoveSelectedFarmObject();
    EXPECT_EQ(static_cast<TestFarmObject*>(stand)->removals, removals);
    // The stand's record stays in the farm, as the request to take it back is ignored.
    EXPECT_EQ(Farm().FunctionalDecorations_SaveData.size(), 1u);
}

// The target cell holds a fence, so the move reports false, the bench keeps its cell and edit mode
// goes on, leaving another cell to be tried.
TEST_F(FarmEditModeTest, ARefusedMoveChangesNothing) {
    Open();
    FarmObject* bench = Placed(Ids::Bench, {1, 1, 0});
    Placed(Ids::Fence, {5, 5, 0});
    scene->SetDecorationToMove(bench);
    EXPECT_FALSE(scene->MoveDecoration({5, 5, 0}));
    EXPECT_EQ(bench->OriginCoord(), (Cell{1, 1, 0}));
    EXPECT_TRUE(scene->isOnEditorMode());
}

}  // namespace
}  // namespace farm_scene_test
