/*
 * Runs a drag on the farm from its first frame to the drop. DraggingUpdate finds the cell under
 * the finger, settles in canPlaceGameobject whether the held object fits, and moves and tints the
 * object to match. PlaceOnValidSpot then either carries out an edit-mode move, where the held
 * object is only a copy, or places the held object itself and takes one piece from the inventory.
 * The scene controller's selection decides between the two. DragAndDropDetector drives this from
 * touch: a long press turns the edited object into a new drag and lifting the finger drops it.
 */
#include "farm/tilemap/FarmObjectBuilder.h"

#include <limits>
#include "economy/inventory/InventoryDataController.h"

#include "core/records/SaleStandData.h"
#include "engine/base/Vector3.h"
#include "engine/input/Gestures.h"
#include "engine/runtime/Time.h"
#include "farm/tilemap/FarmObjectSceneController.h"

using TesseraFramework::Tilemap2D::Tile2D;
using TesseraFramework::Tilemap2D::Tile2DContent;
using TesseraFramework::Tilemap2D::Tilemap2D;
using TesseraFramework::Tilemap2D::Tilemap2D_GO_Direction;
using TesseraFramework::Tilemap2D::Tilemap2D_GO_State;
using DropState = TesseraFramework::Tilemap2D::Tilemap2D_Gameobject::DropObjectState;

namespace {

bool IsDecorationKind(FarmObjectDataType type) {
    // Fences and floors are decorations of their own kinds; they share its drop and edit path.
    return type == FarmObjectDataType::Decoration || type == FarmObjectDataType::Fence ||
           type == FarmObjectDataType::Floor;
}

engine::Vector2Int Flat(engine::Vector3Int cell) { return {cell.x, cell.y}; }

}  // namespace

// Null when there is no builder or the current one is of another type, so callers must check the
// result.
FarmObjectBuilder* FarmObjectBuilder::farmBuilderInstance() {
    return dynamic_cast<FarmObjectBuilder*>(Instance());
}

void FarmObjectBuilder::Awake() { Tilemap2D_Gameobject_Builder::Awake(); }

// Records what the current drag holds. StopDragging returns the held object under this pool key
// and the detector passes it to Drop, so a key left from an earlier drag would name the wrong
// pool.
void FarmObjectBuilder::SetFarmObjectData(const std::string& poolKey, std::shared_ptr<FarmObjectData> data,
                                          TesseraFramework::Tilemap2D::Tilemap2D_InventoryItem* item) {
    myPoolKey = poolKey;
    myFarmObjectData_ = std::move(data);
    myInventoryItem_ = item;
}

bool FarmObjectBuilder::SelectedObjectPosition(engine::Vector3& position) const {
    FarmObjectSceneController* scene = FarmObjectSceneController::Instance();
    FarmObject* selected = scene != nullptr ? scene->SelectedFarmObject() : nullptr;
    // On false the caller's position is left untouched.
    if (selected == nullptr) return false;
    position = selected->transform()->position();
    return true;
}

void FarmObjectBuilder::StopDragging() {
    FarmObject* held = DraggingGameobject();
    // While isPlacingGO is set the drag is left alone, so the held object is not sent to the pool
    // in the middle of a placement.
    if (held == nullptr || isPlacingGO) return;
    OnStopMovingObject.Invoke();
    // The original is restored first because its kind is read from the held copy; only then does
    // the copy go back to its pool and the builder let go of it.
    RestoreEditedObject(held);
    ReturnToPool(myPoolKey, held);
    Forget();
}

// Undoes an edit-mode move: the selected original is shown again and moved to the position
// remembered for its kind. Without a selection there is no original to put back, and the method
// does nothing.
void FarmObjectBuilder::RestoreEditedObject(FarmObject* held) {
    FarmObjectSceneController* scene = FarmObjectSceneController::Instance();
    if (scene == nullptr || scene->SelectedFarmObject() == nullptr) return;
    const FarmObjectDataType type = held->FarmObjectType();
    if (IsDecorationKind(type)) {
        scene->EnableSelectedDecorationObject(true);
        scene->MoveDecoration(scene->OriginalDecorationPosition);
    } else if (type == FarmObjectDataType::Flower || type == FarmObjectDataType::Harvestable) {
        scene->EnableSelectedFarmObject(true);
        scene->MoveFlower(scene->OriginalFlowerPosition);
    } else if (type == FarmObjectDataType::Tree) {
        scene->EnableSelectedTreeObject(true);
        scene->MoveTree(scene->OriginalTreePosition);
    }
}

// True means the drop is finished and the builder has let go of the held object, even if a move
// was refused and the original was put back. False means nothing was moved, placed or taken from
// stock, and the held object is still with the builder.
bool FarmObjectBuilder::PlaceOnValidSpot(const std::string& poolKey, FarmObject* held,
                                         engine::Vector3Int coord) {
    FarmObjectSceneController* scene = FarmObjectSceneController::Instance();
    InventoryDataController* owner = InventoryDataController::Instance();
    InventoryDataEntity& inventory = owner->MyInventoryData();
    const std::string id = held->MySaveData()->DataId();
    const FarmObjectDataType type = held->FarmObjectType();
    Tilemap2D* tilemap = myTilemap2D.get();

    if (IsDecorationKind(type)) {
        // The edit-mode move is decided before any stock check. The piece already stands on the
        // farm, so moving it must work even when the inventory holds none, and it must not cost
        // one.
        if (scene != nullptr && scene->SelectedFarmObject() != nullptr) {
            // A refused move (a fence over a locked cell) puts the original back as an invalid
            // drop does, so it never stays hidden.
            if (!scene->MoveDecoration(coord)) RestoreEditedObject(held);
            ReturnToPool(poolKey, held);
            Forget();
            return true;
        }
        // Checking first keeps the amount from going below zero: with 1 left the drop places it,
        // and the next drop returns false.
        if (inventory.GetDecorationAmount(id) < 1) return false;
        held->Place(coord, tilemap, DropState::FirstTime);
        // In this branch the event goes out before the deduction, so a listener that reads the
        // stock still sees the piece that was just placed.
        OnGameobjectPlaced.Invoke(held);
        inventory.AddDecoration(id, -1);
        owner->Sync();
        Forget();
        return true;
    }
    if (type == FarmObjectDataType::SaleStand) {
        // A stand is placed from stock without asking for a selection.
        if (inventory.GetFunctionalDecorationAmount(id) < 1) return false;
        held->Place(coord, tilemap, DropState::FirstTime);
        OnGameobjectPlaced.Invoke(held);
        inventory.AddFunctionalDecoration(id, -1);
        owner->Sync();
        Forget();
        return true;
    }
    if (type == FarmObjectDataType::Harvestable || type == FarmObjectDataType::Flower) {
        if (scene != nullptr && scene->SelectedFarmObject() != nullptr) {
            if (!scene->MoveFlower(coord)) RestoreEditedObject(held);
            ReturnToPool(poolKey, held);
            Forget();
            return true;
        }
        const bool crop = type == FarmObjectDataType::Harvestable;
        // Crops and flowers share the move above, but each kind is checked against its own amount.
        if ((crop ? inventory.GetSeedCropsAmount(id) : inventory.GetFlowersAmount(id)) < 1) return false;
        held->Place(coord, tilemap, DropState::FirstTime);
        if (crop)
            inventory.AddCrops(id, -1);
        else
            inventory.AddFlower(id, -1);
        // Here the event follows the deduction, unlike in the decoration, stand and tree branches;
        // keep this in mind when a listener reads the inventory.
        OnGameobjectPlaced.Invoke(held);
        owner->SendProductsUpdateEvent(nullptr);
        owner->Sync();
        Forget();
        return true;
    }
    if (type == FarmObjectDataType::Tree) {
        // The move needs a selected tree, not merely edit mode: with another kind selected the
        // tree slot is empty.
        if (scene != nullptr && scene->treeToMove) {
            if (!scene->MoveTree(coord)) RestoreEditedObject(held);
            ReturnToPool(poolKey, held);
            Forget();
            return true;
        }
        if (inventory.GetTreesAmount(id) < 1) return false;
        held->Place(coord, tilemap, DropState::FirstTime);
        OnGameobjectPlaced.Invoke(held);
        inventory.AddTree(id, -1);
        owner->SendProductsUpdateEvent(nullptr);
        owner->Sync();
        Forget();
        return true;
    }
    // A kind without a branch above is never placed, and the held object stays with the builder.
    return false;
}

void FarmObjectBuilder::DraggingUpdate() {
    FarmObject* held = DraggingGameobject();
    Tilemap2D* tilemap = myTilemap2D.get();
    if (held == nullptr || tilemap == nullptr) return;
    engine::tilemap::Tilemap* terrain = tilemap->myTerrainTilemap.get();
    if (terrain == nullptr) return;
    const engine::Vector2 screen =
        m_DraggingFinger != nullptr ? m_DraggingFinger->screenPosition : engine::Vector2{};
    const engine::Vector3 target = GetDraggingTargetPosition(screen, 0.0f);
    const engine::Vector3Int cell = terrain->WorldToCell(target);
    draggingTargetCoord = cell;
    // Tested afresh on each frame for the direction the object faces now. The fence and turning
    // steps below can only change a false to true, never the reverse.
    canPlaceGameobject = tilemap->CanPlaceContent(held->GetTargetCoords(cell), held->TileContent());
    // Outside the map the target cell and the verdict are already stored, but the object is
    // neither moved nor tinted until the finger comes back over the map.
    if (!tilemap->ExistCoordInsideTilemap(Flat(cell))) return;

    // The fence rule goes first: once it accepts the cell, the general turning is skipped and
    // cannot turn the fence away from the open land.
    const FenceEdge edge = FitFenceOnAreaEdge(*held, *tilemap, cell);
    if (!canPlaceGameobject) TurnToAFittingDirection(*held, *tilemap, cell);
    FollowTheFinger(*held, *terrain, cell, target);
    held->UpdateSorting();
    // The markers come after FollowTheFinger because they show only in the Positioning state,
    // which that call sets.
    if (edge.onEdge) {
        ShowFenceEdgeMarkers(*held, *terrain, edge);
    } else {
        held->UpdateGameobjectActivatedOverlayBlocks();
        held->UpdateGameobjectValidOverlayBlocks(canPlaceGameobject);
    }
}

FarmObjectBuilder::FenceEdge FarmObjectBuilder::FitFenceOnAreaEdge(FarmObject& held, Tilemap2D& tilemap,
                                                                   engine::Vector3Int cell) {
    // A fence held over a locked cell may still stand on the edge of the open land beside it,
    // turned to face that land.
    FenceEdge edge;
    Tile2D* tile = tilemap.GetTile(Flat(cell));
    // The rule applies only when the ordinary test has failed, so a fence over open land that
    // already fits is never turned here.
    edge.onEdge = !canPlaceGameobject && tile != nullptr &&
                  tile->UnlockState() == TilemapUnlockableState::Locked &&
                  held.FarmObjectType() == FarmObjectDataType::Fence;
    if (!edge.onEdge) return edge;
    auto& record = *held.MySaveData();
    // A neighbour stays null when the cell has none on that side, and the checks below treat that
    // as no open land.
    if (tile->HasUpNeighbor) edge.up = tilemap.GetTile(tile->UpCellPosition);
    if (tile->HasRightNeighbor) edge.right = tilemap.GetTile(tile->RightCellPosition);
    const bool bare = tile->Content == Tile2DContent::Empty;
    // Open land above needs a fence facing FrontRight. One that already does is accepted at once;
    // one facing FrontLeft is only turned on this pass and is accepted through this side when a
    // later pass finds it FrontRight.
    if (edge.up != nullptr && bare && edge.up->UnlockState() == TilemapUnlockableState::Unlocked) {
        if (record.Direction() == Tilemap2D_GO_Direction::FrontRight) {
            canPlaceGameobject = true;
        } else if (record.Direction() == Tilemap2D_GO_Direction::FrontLeft) {
            record.TurnRigh();
            record.Direction(Tilemap2D_GO_Direction::FrontRight);
            held.UpdateGameobjectSprite();
        }
        edge.upUsed = true;
    }
    // Open land on the right needs FrontLeft, and here the turn and the acceptance happen in the
    // same pass. This runs after the upper side, so with open land on both sides the fence ends up
    // FrontLeft and both neighbours are marked as used.
    if (edge.right != nullptr && bare && edge.right->UnlockState() == TilemapUnlockableState::Unlocked) {
        if (record.Direction() == Tilemap2D_GO_Direction::FrontRight) {
            record.TurnRigh();
            record.Direction(Tilemap2D_GO_Direction::FrontLeft);
        }
        if (record.Direction() == Tilemap2D_GO_Direction::FrontLeft) {
            canPlaceGameobject = true;
            held.UpdateGameobjectSprite();
            edge.rightUsed = true;
        }
    }
    return edge;
}

// Tries the other directions until one fits, and leaves the object turned that way. For a kind
// with two directions, the first turn tests the other one and the second is back at the start and
// ends the loop.
void FarmObjectBuilder::TurnToAFittingDirection(FarmObject& held, Tilemap2D& tilemap,
                                                engine::Vector3Int cell) {
    // Each other direction once, in turning order. The number of tries is bounded: a record
    // facing a direction outside its kind's turning cycle would otherwise never come back.
    auto& record = *held.MySaveData();
    const Tilemap2D_GO_Direction start = record.Direction();
    for (int tries = 0; tries < 4; ++tries) {
        record.TurnRigh();
        if (record.Direction() == start) break;
        // The target cells are asked for again after every turn, as a turned object may cover
        // different ones.
        if (tilemap.CanPlaceContent(held.GetTargetCoords(cell), held.TileContent())) {
            canPlaceGameobject = true;
            held.UpdateGameobjectSprite();
            return;
        }
    }
    // Nothing fitted, so the direction goes back to the one the player last saw; the sprite was
    // not updated during the tries and needs no change.
    record.Direction(start);
}

void FarmObjectBuilder::FollowTheFinger(FarmObject& held, engine::tilemap::Tilemap& terrain,
                                        engine::Vector3Int cell, engine::Vector3 target) {
    // Where it fits the object snaps to the cell; elsewhere it trails the finger, tinted.
    engine::Transform* moved = held.transform();
    if (canPlaceGameobject) {
        moved->SetPosition(terrain.GetCellCenterWorld(cell));
        held.SetState(Tilemap2D_GO_State::Positioning);
        held.SetSpritesColor(engine::Color::white);
    } else {
        // SmoothDamp keeps its speed in followVelocity from one frame to the next, so that value
        // has to outlive the call. The infinite limit leaves the speed uncapped, and
        // followSmoothTime sets how closely the object trails the finger.
        moved->SetPosition(
            engine::Vector3::SmoothDamp(moved->position(), target, followVelocity, followSmoothTime,
                                        std::numeric_limits<float>::infinity(), engine::Time::deltaTime()));
        held.SetState(Tilemap2D_GO_State::Dragging);
        held.SetSpritesColor(held.disabledColor);
    }
}

void FarmObjectBuilder::ShowFenceEdgeMarkers(FarmObject& held, engine::tilemap::Tilemap& terrain,
                                             const FenceEdge& edge) {
    const auto& blocks = held.OverlayBlocks();
    // All blocks are switched off first, so a marker from the previous cell does not stay lit when
    // its side is no longer used.
    for (const auto& ref : blocks)
        if (auto* block = ref.get()) block->IsActived(false);
    const bool positioning = held.BuildingState() == Tilemap2D_GO_State::Positioning;
    auto showAt = [&](size_t index, Tile2D* neighbour) {
        // Kinds may have fewer blocks than the indices used below: with three blocks, index 3 is
        // out of range and is skipped.
        if (index >= blocks.size() || blocks[index].get() == nullptr || neighbour == nullptr) return;
        blocks[index]->transform()->SetPosition(
            terrain.GetCellCenterWorld({neighbour->CellPosition.x, neighbour->CellPosition.y, 0}));
        blocks[index]->IsActived(positioning);
    };
    // Block 1 marks the right neighbour and block 3 the upper one, so the order of the overlay
    // blocks matters here.
    if (edge.rightUsed) showAt(1, edge.right);
    if (edge.upUsed) showAt(3, edge.up);
}

// Each subscription made here has its match in OnDisable; a handler added to one list must be
// added to the other, or a disabled detector would still react to touches.
void DragAndDropDetector::OnEnable() {
    engine::input::Gestures::OnFingerOld +=
        engine::Delegate<void(engine::input::Finger*)>::Bind<&DragAndDropDetector::OnFingerOld>(this);
    engine::input::Gestures::OnFingerUp +=
        engine::Delegate<void(engine::input::Finger*)>::Bind<&DragAndDropDetector::OnFingerUp>(this);
}

void DragAndDropDetector::OnDisable() {
    engine::input::Gestures::OnFingerOld -=
        engine::Delegate<void(engine::input::Finger*)>::Bind<&DragAndDropDetector::OnFingerOld>(this);
    engine::input::Gestures::OnFingerUp -=
        engine::Delegate<void(engine::input::Finger*)>::Bind<&DragAndDropDetector::OnFingerUp>(this);
}

// Turns the edited object into a fresh drag. The placed object is removed for good and a new
// record is built from its definition, so of the old record only the tag is carried over by hand.
void DragAndDropDetector::OnFingerOld(engine::input::Finger* finger) {
    FarmObjectSceneController* scene = FarmObjectSceneController::Instance();
    FarmObjectBuilder* builder = FarmObjectBuilder::farmBuilderInstance();
    if (scene == nullptr || builder == nullptr || !scene->isOnEditorMode()) return;
    // A finger held on the edit window's buttons (or any other piece of the interface) means
    // them, not the object under them.
    if (finger == nullptr || finger->StartedOverGui()) return;
    FarmObject* edited = scene->SelectedFarmObject();
    if (edited == nullptr || builder->IsDraggingObject()) return;
    // The item and the definition are fetched before Remove, which ends the link with the placed
    // object and returns it to its pool.
    TesseraFramework::Tilemap2D::Tilemap2D_InventoryItem* item = edited->InventoryItem();
    std::shared_ptr<FarmObjectData> data = edited->FarmData();
    if (!data) return;
    // The tag goes with the object: the tutorial knows its furniture by it.
    const std::string tag = edited->MySaveData() ? edited->MySaveData()->ObjectTag() : std::string();
    edited->Remove();
    // The removed object is no longer edited: the selection and edit mode end before the new
    // drag, whose drop then places from the inventory like any other.
    scene->ClearEditSelection();
    auto record = std::make_shared<TesseraFramework::Tilemap2D::Tilemap2D_GO_SaveData>(data);
    record->ObjectTag(tag);
    builder->BeginDrag(data->MyPoolKey(), record, finger, item);
    builder->SetFarmObjectData(data->MyPoolKey(), data, item);
    // The flag follows the builder's own answer, so a drag that did not start leaves the detector
    // idle.
    dragStarted_ = builder->IsDraggingObject();
}

void DragAndDropDetector::OnFingerUp(engine::input::Finger* /*finger*/) { OnFingerDeselect(); }

void DragAndDropDetector::OnFingerDeselect() {
    FarmObjectBuilder* builder = FarmObjectBuilder::farmBuilderInstance();
    FarmObjectSceneController* scene = FarmObjectSceneController::Instance();
    if (builder == nullptr || !builder->IsDraggingObject()) return;
    // Starting a drag here also ends edit mode, so the mode alone cannot tell that the drop
    // belongs to this detector; dragStarted_ remembers it. A drag begun elsewhere outside edit
    // mode is not dropped from here.
    if (!dragStarted_ && (scene == nullptr || !scene->isOnEditorMode())) return;
    // Cleared before the drop, so the flag never carries over into the next drag.
    dragStarted_ = false;
    builder->Drop(builder->myPoolKey);
}
