/*
 * Moves a placed object through its life on the grid: initialised from a record, dragged or
 * positioned, placed, turned, moved and removed. The record holds origin and direction, and the
 * covered cells are computed from it on demand. Any change of either while the object is placed
 * must therefore clear the old cells first and write the new ones afterwards. State changes go
 * through SetState, which calls the derived kind's hook, and the overlay blocks follow that state.
 * Picture loading runs separately, with one handle held at a time.
 */
#include "farm/tilemap/Tilemap2D_Gameobject.h"

#include "core/catalogue/AddressablesManager.h"
#include "engine/base/Debug.h"
#include "engine/runtime/Transform.h"

namespace TesseraFramework::Tilemap2D {

void Tilemap2D_Gameobject::Initialize(std::shared_ptr<Tilemap2D_GO_SaveData> saveData,
                                      Tilemap2D_GO_State initialState) {
    // The record is stored first because the state hook and the picture update below may read it.
    _mySaveData = std::move(saveData);
    SetState(initialState);
    SetVisible(false);
    UpdateGameobjectSprite();
}

void Tilemap2D_Gameobject::SetState(Tilemap2D_GO_State state) {
    // Setting the current state again does not call the hook. The field is written before the
    // call, so the hook already sees the new state in BuildingState().
    if (state == _buildingState) return;
    _buildingState = state;
    HandleStateChange(state);
}

void Tilemap2D_Gameobject::SetVisible(bool visible) {
    if (engine::SpriteRenderer* renderer = _myGameobjectRenderer.get()) renderer->SetEnabled(visible);
}

std::vector<engine::Vector2Int> Tilemap2D_Gameobject::GetCoordsByPosition(engine::Vector3Int origin) const {
    const engine::Vector2Int size = _mySaveData ? _mySaveData->DynamicSize() : engine::Vector2Int(1, 1);
    std::vector<engine::Vector2Int> cells;
    // The test keeps a negative size from turning into a huge unsigned capacity; such a size
    // yields no cells.
    if (size.x > 0 && size.y > 0) cells.reserve(static_cast<size_t>(size.x) * static_cast<size_t>(size.y));
    // From origin (4, 7), a footprint of (2, 1) gives (4, 7) and (5, 7).
    for (int32_t i = 0; i < size.x; ++i)
        for (int32_t j = 0; j < size.y; ++j) cells.emplace_back(origin.x + i, origin.y + j);
    return cells;
}

void Tilemap2D_Gameobject::Place(engine::Vector3Int coord, Tilemap2D* tilemap, DropObjectState /*state*/) {
    // Needs a record from Initialize. The origin is written before MyCoords, which reads it back.
    // With a null tilemap no cell is filled and the object does not move, yet it still becomes
    // Placed.
    _mySaveData->OriginCoord(coord);
    _myTilemap = tilemap;
    const auto cells = MyCoords();
    if (tilemap != nullptr) {
        tilemap->PlaceContent(cells, TileContent());
        if (engine::tilemap::Tilemap* terrain = tilemap->myTerrainTilemap.get())
            transform()->SetPosition(terrain->GetCellCenterWorld(coord));
    }
    UpdateSorting();
    SetState(Tilemap2D_GO_State::Placed);
    _isPlaced = true;
    // Runs after the state change: blocks show only while Positioning, so this hides them.
    UpdateGameobjectActivatedOverlayBlocks();
}

void Tilemap2D_Gameobject::Remove() {
    // Uses the record's present origin and direction, so neither may have changed since the cells
    // were filled.
    if (Tilemap2D* tilemap = _myTilemap.get()) tilemap->RemoveContent(MyCoords(), TileContent());
    SetState(Tilemap2D_GO_State::None);
    _isPlaced = false;
}

void Tilemap2D_Gameobject::MovePosition(engine::Vector3Int coord, Tilemap2D* tilemap) {
    // The old cells are cleared before Place overwrites the origin they are computed from. Whether
    // the new spot is free is not tested here.
    if (Tilemap2D* current = _myTilemap.get()) current->RemoveContent(MyCoords(), TileContent());
    // Leaving Placed first makes the SetState in Place a real change, so the hook runs again.
    SetState(Tilemap2D_GO_State::None);
    Place(coord, tilemap, DropObjectState::ByMoving);
}

void Tilemap2D_Gameobject::TurnRight() {
    Tilemap2D* tilemap = _myTilemap.get();
    if (_isPlaced && tilemap != nullptr) {
        // The object's own content is taken off first, or it could block its own turn.
        tilemap->RemoveContent(MyCoords(), TileContent());
        const Tilemap2D_GO_Direction start = _mySaveData->Direction();
        bool fits = false;
        // At most one full turn; no direction fitting leaves the object as it was.
        for (size_t step = 0; step < Tilemap2D_GO_Data::FrontAndBackDirections.size(); ++step) {
            _mySaveData->TurnRigh();
            if (tilemap->CanPlaceContent(MyCoords(), TileContent())) {
                fits = true;
                break;
            }
            // Kinds with fewer directions are back at the start before the loop runs out.
            if (_mySaveData->Direction() == start) break;
        }
        if (!fits) _mySaveData->Direction(start);
        tilemap->PlaceContent(MyCoords(), TileContent());
    } else {
        // Off the grid there are no cells to test, so the turn is taken unconditionally.
        _mySaveData->TurnRigh();
    }
    UpdateGameobjectSprite();
    UpdateSorting();
}

bool Tilemap2D_Gameobject::IsInsideFootprint(const Tilemap2D_GO_OverlayBlock& block) const {
    const engine::Vector2Int size = DynamicSize();
    // Offsets count from 0: with a footprint of (2, 1), block (1, 0) is inside and (0, 1) is
    // outside.
    return block.Coord.x < static_cast<float>(size.x) && block.Coord.y < static_cast<float>(size.y);
}

void Tilemap2D_Gameobject::UpdateGameobjectActivatedOverlayBlocks() {
    for (const auto& ref : _overlayBlocks) {
        if (Tilemap2D_GO_OverlayBlock* block = ref.get())
            block->IsActived(IsInsideFootprint(*block) && _buildingState == Tilemap2D_GO_State::Positioning);
    }
}

void Tilemap2D_Gameobject::DeactivateOverlayBlocks() {
    for (const auto& ref : _overlayBlocks) {
        Tilemap2D_GO_OverlayBlock* block = ref.get();
        if (block == nullptr) continue;
        // This pass only hides blocks; it never shows one.
        if (!IsInsideFootprint(*block) || _buildingState == Tilemap2D_GO_State::Dragging)
            block->IsActived(false);
    }
}

void Tilemap2D_Gameobject::UpdateGameobjectValidOverlayBlocks(bool valid) {
    if (valid == isOnValidPlace) return;
    isOnValidPlace = valid;
    if (_buildingState != Tilemap2D_GO_State::Dragging && _buildingState != Tilemap2D_GO_State::Positioning)
        return;
    for (const auto& ref : _overlayBlocks)
        if (Tilemap2D_GO_OverlayBlock* block = ref.get()) block->IsValidPos(valid);
}

void Tilemap2D_Gameobject::SetOverlayBlocksSorting(int32_t order) {
    for (const auto& ref : _overlayBlocks) {
        if (Tilemap2D_GO_OverlayBlock* block = ref.get()) {
            block->sortingOrder = order;
            block->UpdateSorting();
        }
    }
}

void Tilemap2D_Gameobject::UpdateSorting() {
    Utility::SortingController* sorting = _mySortingController.get();
    if (sorting == nullptr) {
        engine::Debug::LogError("Cant update sorting because sorting controller doesnt exist");
        return;
    }
    const Tile2DContent content = TileContent();
    // Pivot and rotation depend on the direction, so both are refreshed before the controller
    // sorts.
    sorting->PivotOffset(_mySaveData->GetPivotOffset(content));
    sorting->IsometricRotation(_mySaveData->CalculateIsometricRotation(content));
    sorting->UpdateSorting();
}

void Tilemap2D_Gameobject::CleanLoadOperation() {
    if (loadSpriteOperation_.IsValid()) engine::Addressables::Release(loadSpriteOperation_);
    // The handle is emptied after its release so that a second call does not release it again.
    loadSpriteOperation_ = {};
    currentSpriteReference = {};
}

void Tilemap2D_Gameobject::LoadGameobjectSprite(const engine::AssetReferenceSprite& reference) {
    CleanLoadOperation();
    // Set after the clean-up, which empties this field.
    currentSpriteReference = reference;
    loadSpriteOperation_ = AddressablesManager::LoadAddressableAsset<engine::Sprite>(
        reference, [this](std::shared_ptr<engine::Sprite> sprite) {
            OnCompleteLoadingSpriteOperation(std::move(sprite));
        });
}

const std::vector<engine::Vector2>& Tilemap2D_Gameobject::CalculateColliderPoints(engine::Vector2Int size) {
    // Both orientations of a two-cell object share one outline, and a size not listed, such as (3,
    // 1), gets the single-cell one.
    if (size == engine::Vector2Int(2, 2)) return ColliderPoints2x2;
    if (size == engine::Vector2Int(2, 1) || size == engine::Vector2Int(1, 2)) return ColliderPoints2x1;
    return ColliderPoints1x1;
}

}  // namespace TesseraFramework::Tilemap2D
