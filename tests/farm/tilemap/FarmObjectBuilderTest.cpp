/*
 * Drives the builder through whole drags and checks where an object fits, how it turns, and what a
 * drop or a stop leaves behind. The tests open the farm, start a drag through the fixture, let
 * some frames run so the builder can judge the ground, and then read canPlaceGameobject before
 * dropping. FarmBuilderTest adds cells with a lock state of their own. FarmEditDragTest adds an
 * object that already stands on the farm and is selected for moving, so a drop of the same kind
 * moves that object and leaves the inventory alone.
 */
#include "farm/tilemap/FarmObjectBuilder.h"

#include <gmock/gmock.h>

#include "FarmSceneFixture.h"

namespace farm_scene_test {
namespace {

using ::testing::ElementsAre;

class FarmBuilderTest : public FarmSceneTest {
protected:
    // A cell of its own area, in the given state.
    void SetCellState(engine::Vector2Int cell, TilemapUnlockableState state) {
        // A fresh area for this one cell, so changing its state leaves the neighbours in the area
        // they share. The id comes from x: cell {2, 0} gets "Area_2".
        auto own =
            std::make_shared<TilemapAreaState>(TilemapAreaState{"Area_" + std::to_string(cell.x), state});
        map->GetTile(cell)->TilemapUnlockableBlock = own;
        areas.push_back(own);
    }
    // Index 0 is the one renderer BuildTestObject adds. The object keeps owning it.
    engine::SpriteRenderer* Picture(FarmObject* object) {
        return object->MySortingController()->renderers[0].get();
    }
    // Keeps the areas made by SetCellState alive for the whole test, whatever the tile itself
    // holds.
    std::vector<std::shared_ptr<TilemapAreaState>> areas;
};

TEST_F(FarmBuilderTest, TheDragTintsRedWhereNothingFitsAndSnapsWhereItFits) {
    Open();
    // One bench for the placed one and one for the dragged one, which is why the count ends at 0.
    Inventory().AddDecoration(Ids::Bench, 2);
    Place(Ids::Bench, {3, 3, 0});  // furniture stops furniture, in every direction
    FarmObject* bench = DragFromInventory(Ids::Bench, {3, 3, 0});
    EXPECT_FALSE(builder->canPlaceGameobject);
    EXPECT_EQ(bench->BuildingState(), Tilemap2D_GO_State::Dragging);
    EXPECT_EQ(Picture(bench)->color(), bench->disabledColor);

    // FingerAt rewrites the fixture's single finger, the same one BeginDrag was given, so the
    // running drag follows it without being started again.
    FingerAt({5, 5, 0});
    RunFrames(1);
    EXPECT_TRUE(builder->canPlaceGameobject);
    EXPECT_EQ(bench->BuildingState(), Tilemap2D_GO_State::Positioning);
    EXPECT_EQ(Picture(bench)->color(), engine::Color::white);
    // The finger rests on the cell's centre, and the object must land exactly there in x and y.
    // Depth is left out of the comparison.
    EXPECT_EQ(bench->transform()->position().x, terrain->GetCellCenterWorld({5, 5, 0}).x);
    EXPECT_EQ(bench->transform()->position().y, terrain->GetCellCenterWorld({5, 5, 0}).y);
    builder->Drop(builder->myPoolKey);
    EXPECT_EQ(bench->BuildingState(), Tilemap2D_GO_State::Placed);
    EXPECT_EQ(Inventory().GetDecorationAmount(Ids::Bench), 0);
    EXPECT_EQ(bench->OriginCoord(), (Cell{5, 5, 0}));
}

TEST_F(FarmBuilderTest, ALongObjectTurnsToTheFirstDirectionThatFits) {
    Open();
    // The placed bench uses up this one. The dragged bench has no stock behind it, which doesn't
    // matter here because fitting is judged from the ground and nothing is dropped.
    Inventory().AddDecoration(Ids::Bench, 1);
    Place(Ids::Bench, {3, 4, 0});
    // Facing front-right the bench lies along y and would cover the other; front-left fits.
    FarmObject* bench = DragFromInventory(Ids::Bench, {3, 3, 0}, Dir::FrontRight);
    EXPECT_TRUE(builder->canPlaceGameobject);
    EXPECT_EQ(bench->Direction(), Dir::FrontLeft);
    // Facing front-left the bench runs along x, from {3, 3} to {4, 3}. Facing front-right it would
    // have needed {3, 4}, where the placed bench begins.
    EXPECT_THAT(bench->GetTargetCoords({3, 3, 0}),
                ElementsAre(engine::Vector2Int{3, 3}, engine::Vector2Int{4, 3}));
}

TEST_F(FarmBuilderTest, AFenceOnALockedEdgeTurnsToFaceTheUnlockedLand) {
    Open();
    // Up only: a fence facing front-left turns this frame and fits the next.
    SetCellState({2, 0}, TilemapUnlockableState::Locked);
    SetCellState({3, 0}, TilemapUnlockableState::Locked);
    // The drag is started by hand because DragFromInventory runs three frames, and by then the
    // turn would already be over. Single steps show the frame that turns and the frame that fits.
    builder->BeginDrag(FarmObjectData::DECORATION_POOL_KEY, Record(Ids::Fence, {}, Dir::FrontLeft),
                       FingerAt({2, 0, 0}), nullptr);
    builder->SetFarmObjectData(FarmObjectData::DECORATION_POOL_KEY, Data(Ids::Fence), nullptr);
    FarmObject* fence = builder->DraggingGameobject();
    Step();
    EXPECT_EQ(fence->Direction(), Dir::FrontRight);
    EXPECT_FALSE(builder->canPlaceGameobject);
    Step();
    EXPECT_TRUE(builder->canPlaceGameobject);
    EXPECT_EQ(fence->BuildingState(), Tilemap2D_GO_State::Positioning);
    // Block 3 marks the neighbour above, {2, 1}, which is unlocked. Block 1 marks the one on the
    // right, {3, 0}, which is still locked and so gets no block.
    EXPECT_TRUE(fence->OverlayBlocks()[3]->IsActived());
    EXPECT_FALSE(fence->OverlayBlocks()[1]->IsActived());
    // Ends the drag without placing, so it needs no fence in the inventory.
    builder->StopDragging();

    // Up and right both unlocked: it ends facing front-left, with blocks on both neighbours.
    SetCellState({3, 0}, TilemapUnlockableState::Unlocked);
    Inventory().AddDecoration(Ids::Fence, 1);
    fence = DragFromInventory(Ids::Fence, {2, 0, 0}, Dir::FrontRight);
    EXPECT_TRUE(builder->canPlaceGameobject);
    EXPECT_EQ(fence->Direction(), Dir::FrontLeft);
    EXPECT_TRUE(fence->OverlayBlocks()[1]->IsActived());
    EXPECT_TRUE(fence->OverlayBlocks()[3]->IsActived());
    // The blocks are moved onto the neighbouring cells: block 1 shares its x with {3, 0} and block
    // 3 its y with {2, 1}.
    EXPECT_EQ(fence->OverlayBlocks()[1]->transform()->position().x, terrain->GetCellCenterWorld({3, 0, 0}).x);
    EXPECT_EQ(fence->OverlayBlocks()[3]->transform()->position().y, terrain->GetCellCenterWorld({2, 1, 0}).y);
    // Fences place through the decorations' branch.
    builder->Drop(builder->myPoolKey);
    EXPECT_EQ(fence->BuildingState(), Tilemap2D_GO_State::Placed);
    EXPECT_EQ(Inventory().GetDecorationAmount(Ids::Fence), 0);
    EXPECT_EQ(Farm().CurrentFarmFencesCount, 1);
}

TEST_F(FarmBuilderTest, AFenceOverALockedCellWithContentStaysRed) {
    Open();
    SetCellState({2, 0}, TilemapUnlockableState::Locked);
    // Content is put straight on the map, with no farm object behind it. The right and upper
    // neighbours are unlocked, so without this floor the edge rule would let the fence stand here.
    map->PlaceContent(engine::Vector2Int{2, 0}, Tile2DContent::Floor);
    FarmObject* fence = DragFromInventory(Ids::Fence, {2, 0, 0});
    EXPECT_FALSE(builder->canPlaceGameobject);
    EXPECT_EQ(Picture(fence)->color(), fence->disabledColor);
}

TEST_F(FarmBuilderTest, AValidDropWithNothingLeftInTheInventoryEndsTheDrag) {
    Open();
    int stopped = 0;
    builder->OnStopMovingObject += [&] { ++stopped; };
    FarmObject* bench = DragFromInventory(Ids::Bench, {5, 5, 0});
    // No bench was ever added to the inventory, yet the ground accepts it: stock is not part of
    // this flag and counts at the drop.
    ASSERT_TRUE(builder->canPlaceGameobject);
    builder->Drop(builder->myPoolKey);
    EXPECT_FALSE(builder->IsDraggingObject());
    EXPECT_FALSE(builder->isPlacingGO);
    EXPECT_FALSE(bench->gameObject()->activeSelf());
    EXPECT_TRUE(Farm().Decorations_SaveData.empty());
    EXPECT_EQ(stopped, 1);
    // The cell must stay free as well, or a bench that was never placed would block later ones.
    EXPECT_EQ(map->GetContent(engine::Vector2Int{5, 5}), Tile2DContent::Empty);
}

TEST_F(FarmBuilderTest, EveryDropRaisesTheStopAndAnInvalidOneChangesNothing) {
    Open();
    Inventory().AddDecoration(Ids::Bench, 1);
    int stopped = 0;
    builder->OnStopMovingObject += [&] { ++stopped; };
    builder->Drop(builder->myPoolKey);  // nothing held
    // With nothing held there is no drag to end, so listeners hear nothing.
    EXPECT_EQ(stopped, 0);
    // The farm's cells run from 0 to 7. From {7, 7} a bench along y needs {7, 8} and one along x
    // needs {8, 7}, so turning doesn't help.
    FarmObject* bench = DragFromInventory(Ids::Bench, {7, 7, 0});  // hangs over the edge
    ASSERT_FALSE(builder->canPlaceGameobject);
    builder->Drop(builder->myPoolKey);
    EXPECT_EQ(stopped, 1);
    EXPECT_FALSE(bench->gameObject()->activeSelf());
    EXPECT_EQ(Inventory().GetDecorationAmount(Ids::Bench), 1);
}

// Edit-mode moves through a drop: the original is hidden while its copy is dragged.
class FarmEditDragTest : public FarmBuilderTest {
protected:
    // Adds one to the stock and spends it again by placing, so the inventory ends as it began.
    // Then it selects the placed object for moving and hides it, the state a drag in edit mode
    // starts from. Call it after Open, because placing runs a real drag.
    FarmObject* PlacedDecoration(const std::string& id, Cell at) {
        Inventory().AddDecoration(id, 1);
        FarmObject* object = Place(id, at);
        scene->SetDecorationToMove(object);
        scene->EnableSelectedDecorationObject(false);
        return object;
    }
};

TEST_F(FarmEditDragTest, AnInvalidDropOrAStopBringsTheOriginalBack) {
    Open();
    FarmObject* bench = PlacedDecoration(Ids::Bench, {1, 1, 0});
    FarmObject* copy = DragFromInventory(Ids::Bench, {7, 7, 0});
    ASSERT_FALSE(builder->canPlaceGameobject);
    builder->Drop(builder->myPoolKey);
    EXPECT_TRUE(bench->MyGameobjectRenderer()->enabled());
    EXPECT_EQ(bench->OriginCoord(), (Cell{1, 1, 0}));
    EXPECT_FALSE(copy->gameObject()->activeSelf());

    int stopped = 0;
    builder->OnStopMovingObject += [&] { ++stopped; };
    // The refused drop made the bench visible again, so it is hidden once more. Its selection is
    // used again without another SetDecorationToMove.
    scene->EnableSelectedDecorationObject(false);
    copy = DragFromInventory(Ids::Bench, {5, 5, 0});
    // The copy hangs over free ground here, and a stop still must not place it.
    builder->StopDragging();
    EXPECT_EQ(stopped, 1);
    EXPECT_TRUE(bench->MyGameobjectRenderer()->enabled());
    EXPECT_FALSE(copy->gameObject()->activeSelf());
    EXPECT_FALSE(builder->IsDraggingObject());
}

TEST_F(FarmEditDragTest, AValidDropMovesTheOriginalInTheCopysDirection) {
    Open();
    FarmObject* bench = PlacedDecoration(Ids::Bench, {1, 1, 0});
    // Read after the bench was placed, so it is 0. The move has to work with no stock and must
    // neither spend nor give back a bench.
    const int32_t owned = Inventory().GetDecorationAmount(Ids::Bench);
    DragFromInventory(Ids::Bench, {5, 5, 0}, Dir::FrontLeft);
    builder->Drop(builder->myPoolKey);
    EXPECT_EQ(bench->OriginCoord(), (Cell{5, 5, 0}));
    EXPECT_EQ(bench->Direction(), Dir::FrontLeft);
    // Facing front-left from {5, 5} the bench also covers {6, 5}. Checking this second cell shows
    // that the map got the new direction too, not just the object.
    EXPECT_EQ(map->GetContent(engine::Vector2Int{6, 5}), Tile2DContent::Forniture);
    EXPECT_EQ(map->GetContent(engine::Vector2Int{1, 1}), Tile2DContent::Empty);
    EXPECT_EQ(Inventory().GetDecorationAmount(Ids::Bench), owned);
    EXPECT_TRUE(bench->MyGameobjectRenderer()->enabled());
}

TEST_F(FarmEditDragTest, ARefusedFenceMoveRestoresTheOriginal) {
    Open();
    FarmObject* fence = PlacedDecoration(Ids::Fence, {4, 4, 0});
    SetCellState({2, 0}, TilemapUnlockableState::Locked);
    DragFromInventory(Ids::Fence, {2, 0, 0});
    ASSERT_TRUE(builder->canPlaceGameobject);  // the edge rule lets it stand there...
    builder->Drop(builder->myPoolKey);         // ...but the move's own test refuses it
    EXPECT_EQ(fence->OriginCoord(), (Cell{4, 4, 0}));
    EXPECT_TRUE(fence->MyGameobjectRenderer()->enabled());
    EXPECT_FALSE(builder->IsDraggingObject());
}

TEST_F(FarmEditDragTest, ATreeDroppedWhileADecorationIsEditedIsPlantedFromTheInventory) {
    PlowAt({6, 6});
    Open();
    FarmObject* bench = PlacedDecoration(Ids::Bench, {1, 1, 0});
    Inventory().AddTree(Ids::Tree, 1);
    // The drop goes by the kind being dragged: the tree is planted from its own stock, and the
    // selected bench stays where it was.
    FarmObject* tree = Place(Ids::Tree, {6, 6, 0});
    EXPECT_EQ(tree->BuildingState(), Tilemap2D_GO_State::Placed);
    EXPECT_EQ(Inventory().GetTreesAmount(Ids::Tree), 0);
    EXPECT_EQ(bench->OriginCoord(), (Cell{1, 1, 0}));
}

TEST_F(FarmEditDragTest, ALongPressPicksTheEditedObjectUpAsANewDrag) {
    Open();
    FarmObject* bench = PlacedDecoration(Ids::Bench, {1, 1, 0});
    bench->MySaveData()->ObjectTag("Furniture_1");  // the tutorial's furniture
    auto* detector = map->gameObject()->AddComponent<DragAndDropDetector>();
    Inventory().AddDecoration(Ids::Bench, 1);  // what the kind's own removal gives back
    // The long press removes the placed bench, leaves edit mode, clears the selection and starts a
    // new drag, all within this call.
    detector->OnFingerOld(FingerAt({5, 5, 0}));
    // The cast holds because the fixture's pools hand out TestFarmObject copies.
    EXPECT_EQ(static_cast<TestFarmObject*>(bench)->removals, 1);
    EXPECT_TRUE(Farm().Decorations_SaveData.empty());
    EXPECT_FALSE(scene->isOnEditorMode());
    EXPECT_EQ(scene->SelectedFarmObject(), nullptr);
    ASSERT_TRUE(builder->IsDraggingObject());
    // The builder needs frames to judge the cell under the finger before the release drops the
    // bench there.
    RunFrames(2);
    detector->OnFingerDeselect();
    EXPECT_FALSE(builder->IsDraggingObject());
    // An assertion, because the lines below index the first entry.
    ASSERT_EQ(Farm().Decorations_SaveData.size(), 1u);
    EXPECT_EQ(Farm().Decorations_SaveData[0]->OriginCoord(), (Cell{5, 5, 0}));
    EXPECT_EQ(Farm().Decorations_SaveData[0]->ObjectTag(), "Furniture_1") << "the tutorial still knows it";
    EXPECT_EQ(Inventory().GetDecorationAmount(Ids::Bench), 0);
}

TEST_F(FarmEditDragTest, ALongPressThatStartedOverTheInterfaceLeavesTheEditedObject) {
    Open();
    FarmObject* bench = PlacedDecoration(Ids::Bench, {1, 1, 0});
    auto* detector = map->gameObject()->AddComponent<DragAndDropDetector>();
    engine::input::Finger* finger = FingerAt({5, 5, 0});
    // Set after FingerAt, which writes the position and the set flag and leaves this one alone.
    finger->startedOverGui = true;  // held on the edit window's button
    detector->OnFingerOld(finger);
    EXPECT_EQ(static_cast<TestFarmObject*>(bench)->removals, 0);
    EXPECT_FALSE(builder->IsDraggingObject());
    EXPECT_EQ(scene->SelectedFarmObject(), bench);
    // The record must stay too: removing it without a new drag would lose the bench.
    EXPECT_EQ(Farm().Decorations_SaveData.size(), 1u);
}

}  // namespace
}  // namespace farm_scene_test
