// The farm scene controller's edit mode: an object picked up, moved, turned, removed, and the move
// accepted or taken back.
#include "core/util/TutorialState.h"
#include "economy/inventory/InventoryDataController.h"
#include "farm/tilemap/FarmDataController.h"
#include "farm/tilemap/FarmObjectBuilder.h"
#include "farm/tilemap/FarmObjectSceneController.h"
#include "farm/tilemap/FarmObjectSceneParts.h"

using TesseraFramework::Tilemap2D::Tile2D;
using TesseraFramework::Tilemap2D::Tilemap2D;
using namespace farm_scene;

// Carries one placed object through a move. A setter files it in the slot for its kind and notes
// the cell it stands on, the move and rotate calls change the farm at once, and AcceptMove or
// CancelMove settles the result. Since a move is applied directly, accepting has nothing left to
// place, while cancelling has to move the object back to the noted cell. Crops, flowers and trees
// are also filed by cell in dictionaries, so their entries must be re-keyed whenever they move. A
// slot has to be filled before its move is asked for; with an empty one the move calls return
// false.
void FarmObjectSceneController::EnterEditMode(FarmObject* object, engine::Ref<FarmObject>& slot,
                                              Cell& start) {
    slot = object;
    selectedFarmObject_ = object;
    start = object->OriginCoord();
    isOnEditorMode_ = true;
    OnEnterEditMode.Invoke();
}

void FarmObjectSceneController::SetHarvestableToMove(FarmObject* crop) {
    EnterEditMode(crop, harvestableToMove, OriginalHarvestablePosition);
}

void FarmObjectSceneController::SetFlowerToMove(FarmObject* flower) {
    // Refreshed before edit mode starts, so listeners of OnEnterEditMode meet the object with its
    // current sprite.
    flower->UpdateGameobjectSprite();
    EnterEditMode(flower, flowerToMove, OriginalFlowerPosition);
}

void FarmObjectSceneController::SetTreeToMove(FarmObject* tree) {
    tree->CalculateMySpriteOffset();
    EnterEditMode(tree, treeToMove, OriginalTreePosition);
}

void FarmObjectSceneController::SetDecorationToMove(FarmObject* decoration) {
    EnterEditMode(decoration, decorationToMove, OriginalDecorationPosition);
}

void FarmObjectSceneController::SetStandToMove(FarmObject* stand) {
    EnterEditMode(stand, standToMove, OriginalStandPosition);
}

// Ends only the mode. The slots and selectedFarmObject_ keep their objects, so a caller that is
// done with the object clears those itself.
void FarmObjectSceneController::ExitEditMode() {
    isOnEditorMode_ = false;
    OnExitEditMode.Invoke();
}

// Lets go of the held object without moving it or repainting tiles. The slots are emptied first,
// so listeners of the exit event find them empty, and the event is raised only if edit mode was
// on.
void FarmObjectSceneController::ClearEditSelection() {
    harvestableToMove.reset();
    flowerToMove.reset();
    treeToMove.reset();
    decorationToMove.reset();
    standToMove.reset();
    selectedFarmObject_.reset();
    if (isOnEditorMode_) ExitEditMode();
}

// Serves both planted slots, flowerToMove first. The dictionary is picked by the object's type and
// not by its slot, because harvestableToMove may hold a flower too; in the wrong dictionary Rekey
// would not find the object's entry.
bool FarmObjectSceneController::MoveFlower(Cell cell) {
    FarmObject* object = flowerToMove ? flowerToMove.get() : harvestableToMove.get();
    if (object == nullptr) return false;
    return MovePlanted(
        object,
        object->FarmObjectType() == FarmObjectDataType::Harvestable ? placedHarvestables_ : placedFlowers_,
        cell);
}

bool FarmObjectSceneController::MoveTree(Cell cell) {
    FarmObject* tree = treeToMove.get();
    if (tree == nullptr) return false;
    return MovePlanted(tree, placedTrees_, cell);
}

// The refusal test comes before any effect or change, so a false result leaves object, dictionary
// and tiles as they were. After it the order is move, re-file, repaint, and last anchor the window
// to the object in its new place.
bool FarmObjectSceneController::MovePlanted(FarmObject* object, PlacedMap& placed, Cell cell) {
    // Tested for what the object puts on the cells, as the drag that offered the cell tested it:
    // a crop, flower or tree goes on a free plot. (The furniture rule refuses every plot, and its
    // pass on bare ground left the object standing on a cell that recorded nothing.)
    if (!object->CanBeMoveOnPosition(object->GetCoordsByPosition(cell), object->TileContent())) return false;
    PlayAt(moveFurniFeedback, cell);
    object->EnableHarvestableObject(true);
    // Read before the move, because Rekey has to know the old key: for a crop going from (2, 3, 0)
    // to (4, 3, 0), `from` must still be (2, 3, 0).
    const Cell from = object->OriginCoord();
    object->MovePosition(cell, myTilemap2D.get());
    Rekey(placed, object, from);
    ShowEmptyLand();
    SetTileBase(cell, normalGrassTile);
    object->CalculateMySpriteOffset();
    AnchorEditWindow(object);
    return true;
}

bool FarmObjectSceneController::MoveDecoration(Cell cell) {
    FarmObject* decoration = decorationToMove.get();
    Tilemap2D* map = myTilemap2D.get();
    if (decoration == nullptr || map == nullptr) return false;
    // The drag turns a copy of the record; the direction it fitted in comes back with the move.
    const auto start = decoration->Direction();
    auto direction = start;
    FarmObjectBuilder* builder = FarmObjectBuilder::farmBuilderInstance();
    // Only a copy separate from the decoration itself can bring a new direction. With no builder
    // or no such copy the piece keeps the direction it has.
    if (FarmObject* copy = builder != nullptr ? builder->DraggingGameobject() : nullptr;
        copy != nullptr && copy != decoration)
        direction = copy->Direction();
    // The new direction is set just long enough to ask which cells the piece would cover, then the
    // old one is put back. A refusal therefore leaves the decoration unturned.
    decoration->Direction(direction);
    const auto cells = decoration->GetCoordsByPosition(cell);
    decoration->Direction(start);
    if (!map->CanPlaceContent(cells, Content::Forniture)) return false;
    PlayAt(moveFurniFeedback, cell);
    if (direction == start) {
        decoration->MovePosition(cell, map);
    } else {
        // A turned piece is lifted and placed anew instead of shifted. Its content comes off the
        // map while it still has the old direction; turning it first could clear the wrong cells
        // and leave the old ones marked.
        map->RemoveContent(decoration->MyCoords(), decoration->TileContent());
        decoration->Direction(direction);
        decoration->SetState(TesseraFramework::Tilemap2D::Tilemap2D_GO_State::None);
        decoration->Place(cell, map,
                          TesseraFramework::Tilemap2D::Tilemap2D_Gameobject::DropObjectState::ByMoving);
        decoration->UpdateGameobjectSprite();
    }
    decoration->SetVisible(true);
    ShowEmptyLand();
    // Painted after ShowEmptyLand, so the target cell ends as plain grass even if a highlight pass
    // had marked it.
    SetTileBase(cell, normalGrassTile);
    decoration->CalculateMySpriteOffset();
    // Until the tutorial is finished, a piece on the right spot is accepted at once, with no
    // separate confirmation. AcceptMove empties the slot, hence the return before the edit window
    // would be anchored.
    if (!tutorial_state::IsFinished() && decoration->IsFurniInTheCorrectPlaceForTutorial()) {
        GoBackOneWindow();
        AcceptMove();
        FarmDataController::Instance()->Sync();
        return true;
    }
    AnchorEditWindow(decoration);
    FarmDataController::Instance()->Sync();
    return true;
}

// Looks at the slots in the same order as MoveFlower, so both act on the same object.
void FarmObjectSceneController::EnableSelectedFarmObject(bool on) {
    FarmObject* object = flowerToMove ? flowerToMove.get() : harvestableToMove.get();
    if (object != nullptr) object->EnableHarvestableObject(on);
}

void FarmObjectSceneController::EnableSelectedTreeObject(bool on) {
    if (FarmObject* tree = treeToMove.get()) tree->EnableHarvestableObject(on);
}

void FarmObjectSceneController::EnableSelectedDecorationObject(bool on) {
    if (FarmObject* decoration = decorationToMove.get()) decoration->SetVisible(on);
}

// The highlights are taken down before a turn and painted again after it, so they follow the cells
// that are free once the piece has turned.
void FarmObjectSceneController::RotateFurni() {
    FarmDataController* owner = FarmDataController::Instance();
    Tilemap2D* map = myTilemap2D.get();
    if (FarmObject* decoration = decorationToMove.get()) {
        HideEmptyLand();
        owner->Sync();
        // A missing map or tile counts as Locked, which ends the call before the stand is looked
        // at. Ground that is Unlocking or Claimable only skips the turn.
        const Tile2D* tile = map != nullptr ? map->GetTile(Flat(decoration->OriginCoord())) : nullptr;
        const TilemapUnlockableState state =
            tile != nullptr ? tile->UnlockState() : TilemapUnlockableState::Locked;
        if (state == TilemapUnlockableState::Locked) return;
        if (state == TilemapUnlockableState::Unlocked) {
            decoration->TurnRight();
            owner->Sync();
            ShowEmptyLand();
        }
    }
    if (FarmObject* stand = standToMove.get()) {
        HideEmptyLand();
        owner->Sync();
        stand->TurnRight();
        owner->Sync();
        ShowEmptyLand();
    }
}

// The selected object's type chooses the slot, and what is removed is the object in that slot, so
// nothing goes if the slot is empty. Types outside the switch leave the pointer null and reach
// only the inventory sync.
void FarmObjectSceneController::RemoveSelectedFarmObject() {
    FarmObject* selected = selectedFarmObject_.get();
    if (selected == nullptr) return;
    engine::Ref<FarmObject>* slot = nullptr;
    switch (selected->FarmObjectType()) {
        case FarmObjectDataType::Decoration:
        case FarmObjectDataType::Fence:
        case FarmObjectDataType::Floor:
            slot = &decorationToMove;
            break;
        case FarmObjectDataType::Flower:
        case FarmObjectDataType::Harvestable:
            slot = &flowerToMove;
            break;
        case FarmObjectDataType::Tree:
            slot = &treeToMove;
            break;
        default:
            break;
    }
    if (slot != nullptr && *slot) {
        FarmObject* removed = slot->get();
        // The kind's own removal gives the item back and ends its timers.
        removed->Remove();
        // Cleared after Remove, so the slot and the selection still name the object while its own
        // removal runs.
        slot->reset();
        selectedFarmObject_.reset();
    }
    InventoryDataController::Instance()->Sync();
}

// Ends a running drag by dropping under the pool key of the object's record, or under the
// builder's current key when there is no record.
void FarmObjectSceneController::OnDeselectEvent() {
    FarmObject* selected = selectedFarmObject_.get();
    FarmObjectBuilder* builder = FarmObjectBuilder::farmBuilderInstance();
    if (selected == nullptr || builder == nullptr || !builder->IsDraggingObject()) return;
    std::shared_ptr<FarmObjectData> data = selected->FarmData();
    builder->Drop(data ? data->MyPoolKey() : builder->myPoolKey);
}

// The object already stands on its new cell, so accepting plays the confirmation there, empties
// the slots and syncs. A missing feedback player skips the effect but not the emptying of the
// slot.
void FarmObjectSceneController::AcceptMove() {
    if (FarmObject* crop = harvestableToMove.get()) {
        if (engine::anim::FeedbackPlayer* feedback = confirmMoveCropFeedback.get()) {
            crop->CalculateMySpriteOffset();
            feedback->transform()->SetPosition(crop->SpriteOffsetPoint());
            feedback->PlayFeedbacks();
        }
    }
    harvestableToMove.reset();
    engine::anim::FeedbackPlayer* confirm = confirmMoveFurniFeedback.get();
    if (FarmObject* flower = flowerToMove.get(); flower != nullptr && confirm != nullptr) {
        confirm->transform()->SetPosition(flower->transform()->position());
        confirm->PlayFeedbacks();
    }
    flowerToMove.reset();
    if (FarmObject* tree = treeToMove.get(); tree != nullptr && confirm != nullptr) {
        tree->CalculateMySpriteOffset();
        confirm->transform()->SetPosition(tree->SpriteOffsetPoint());
        confirm->PlayFeedbacks();
    }
    treeToMove.reset();
    if (FarmObject* decoration = decorationToMove.get(); decoration != nullptr && confirm != nullptr) {
        // Fences have an offset calculation of their own. Either one runs before SpriteOffsetPoint
        // is read to place the effect.
        if (decoration->FarmObjectType() == FarmObjectDataType::Fence)
            decoration->CalculateFenceSpriteOffset();
        else
            decoration->CalculateMySpriteOffset();
        confirm->transform()->SetPosition(decoration->SpriteOffsetPoint());
        confirm->PlayFeedbacks();
    }
    decorationToMove.reset();
    if (FarmObject* stand = standToMove.get(); stand != nullptr && confirm != nullptr) {
        stand->CalculateMySpriteOffset();
        confirm->transform()->SetPosition(stand->SpriteOffsetPoint());
        confirm->PlayFeedbacks();
    }
    standToMove.reset();
    // While the inventory is showing, edit mode and the highlights stay on; the slots are empty
    // either way.
    if (!InventoryShowing()) {
        HideEmptyLand();
        isOnEditorMode_ = false;
        OnExitEditMode.Invoke();
    }
    selectedFarmObject_.reset();
    FarmDataController::Instance()->Sync();
}

void FarmObjectSceneController::CancelMove() {
    Tilemap2D* map = myTilemap2D.get();
    // Returns an object to its starting cell and re-files it from the cell it holds now. A tree
    // picked up at (2, 3) and since moved to (5, 3) is keyed under (5, 3), so that is `from`, and
    // Rekey files it under (2, 3) again. Decorations and stands pass null, having no dictionary
    // here.
    auto back = [&](FarmObject* object, Cell start, PlacedMap* keyed) {
        const Cell from = object->OriginCoord();
        object->MovePosition(start, map);
        if (keyed != nullptr) Rekey(*keyed, object, from);
    };
    if (FarmObject* flower = flowerToMove.get()) {
        back(flower, OriginalFlowerPosition,
             flower->FarmObjectType() == FarmObjectDataType::Harvestable ? &placedHarvestables_
                                                                         : &placedFlowers_);
        SetTileBase(OriginalFlowerPosition, normalGrassTile);
        flowerToMove.reset();
        HideEmptyLand();
    }
    if (FarmObject* crop = harvestableToMove.get()) {
        // This slot can hold a crop or a flower, and the type decides the dictionary, the tile
        // painted on the starting cell (plot or grass) and which highlights are taken down.
        if (crop->FarmObjectType() == FarmObjectDataType::Harvestable) {
            back(crop, OriginalHarvestablePosition, &placedHarvestables_);
            SetTileBase(OriginalHarvestablePosition, plotTile);
            harvestableToMove.reset();
            HidePlowableLand();
        } else if (crop->FarmObjectType() == FarmObjectDataType::Flower) {
            back(crop, OriginalHarvestablePosition, &placedFlowers_);
            SetTileBase(OriginalHarvestablePosition, normalGrassTile);
            harvestableToMove.reset();
            HideEmptyLand();
        }
    }
    if (FarmObject* tree = treeToMove.get()) {
        back(tree, OriginalTreePosition, &placedTrees_);
        SetTileBase(OriginalTreePosition, normalGrassTile);
        treeToMove.reset();
        HideEmptyLand();
    }
    if (FarmObject* decoration = decorationToMove.get()) {
        back(decoration, OriginalDecorationPosition, nullptr);
        if (decoration->FarmObjectType() != FarmObjectDataType::Fence)
            SetTileBase(OriginalDecorationPosition, normalGrassTile);
        decorationToMove.reset();
        HideEmptyLand();
    }
    if (FarmObject* stand = standToMove.get()) {
        back(stand, OriginalStandPosition, nullptr);
        SetTileBase(OriginalStandPosition, normalGrassTile);
        standToMove.reset();
        HideEmptyLand();
    }
    // Goes back only if this window is up, so a cancel made without it leaves other windows alone.
    if (WindowShowing("Rearrange")) GoBackOneWindow();
    selectedFarmObject_.reset();
    FarmDataController::Instance()->Sync();
}
