/*
 * Defines the common base of placed objects and the hooks through which each kind supplies its
 * content, picture, inventory and finger handling. A caller runs Initialize first, since most
 * methods read the record it stores without testing it. Place then writes the object's content
 * into the cell model, and Remove, MovePosition and TurnRight take it out again or shift it. The
 * building state ties these together: a change of it reaches the derived kind through
 * HandleStateChange and decides whether the overlay blocks are visible.
 */
#pragma once

#include <memory>
#include <vector>

#include "engine/base/Vector2.h"
#include "engine/base/Vector2Int.h"
#include "engine/base/Vector3.h"
#include "engine/base/Vector3Int.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/storage/Addressables.h"
#include "engine/storage/AssetReference.h"
#include "farm/tilemap/SortingController.h"
#include "farm/tilemap/Tilemap2D.h"
#include "farm/tilemap/Tilemap2D_GO_OverlayBlock.h"
#include "farm/tilemap/Tilemap2D_GO_SaveData.h"

namespace engine::input {
class Finger;
}

namespace TesseraFramework::Tilemap2D {

// Overlay blocks show only in Positioning, while their validity flag is updated in Dragging and
// Positioning. None also serves as the step between two placements when an object moves.
enum class Tilemap2D_GO_State : int32_t { None = 0, Dragging = 1, Positioning = 2, Placed = 3 };

class Tilemap2D_InventoryItem;

// Base of every placed object of the farm (plots excepted): its saved record, its cells on the
// cell model, its building state, the overlay blocks shown while it is positioned, and the
// asynchronous loading of its picture.
class Tilemap2D_Gameobject : public engine::MonoBehaviour {
public:
    // Why Place is called.
    enum class DropObjectState : int32_t { None = 0, BySaveData = 1, FirstTime = 2, ByMoving = 3 };

    // Corner points run left, top, right, bottom. This diamond is 1 wide and 0.6 high, centred on
    // the object's origin.
    static inline const std::vector<engine::Vector2> ColliderPoints1x1{
        {-0.5f, 0.0f}, {0.0f, 0.3f}, {0.5f, 0.0f}, {0.0f, -0.3f}};
    // Not symmetrical about the origin: x runs from -0.5 to 1.0.
    static inline const std::vector<engine::Vector2> ColliderPoints2x1{
        {-0.5f, 0.0f}, {0.54f, 0.55f}, {1.0f, 0.32f}, {0.0f, -0.26f}};
    // 1.8 wide and 1.04 high, centred at (0, 0.29), so it sits above the origin.
    static inline const std::vector<engine::Vector2> ColliderPoints2x2{
        {-0.9f, 0.29f}, {0.0f, 0.81f}, {0.9f, 0.29f}, {0.0f, -0.23f}};

    DropObjectState dropObjectState = DropObjectState::None;
    engine::AssetReferenceSprite currentSpriteReference;
    // The two scales differ only in the sign of x, which mirrors the object. The base class
    // applies neither.
    engine::Vector3 facingRightScale{1.0f, 1.0f, 1.0f};
    engine::Vector3 facingLeftScale{-1.0f, 1.0f, 1.0f};
    // The last validity reported; UpdateGameobjectValidOverlayBlocks returns early when the new
    // value equals it.
    bool isOnValidPlace = false;

    // Scene-set parts of the object.
    std::vector<engine::Ref<Tilemap2D_GO_OverlayBlock>> _overlayBlocks;
    engine::Ref<engine::SpriteRenderer> _myGameobjectRenderer;
    engine::Ref<Utility::SortingController> _mySortingController;
    engine::Ref<engine::physics::PolygonCollider2D> _myCollider2D;

    Tilemap2D* MyTilemap() const { return _myTilemap.get(); }
    const std::shared_ptr<Tilemap2D_GO_SaveData>& MySaveData() const { return _mySaveData; }
    Tilemap2D_GO_State BuildingState() const { return _buildingState; }
    bool IsPlaced() const { return _isPlaced; }
    const std::vector<engine::Ref<Tilemap2D_GO_OverlayBlock>>& OverlayBlocks() const {
        return _overlayBlocks;
    }
    engine::SpriteRenderer* MyGameobjectRenderer() const { return _myGameobjectRenderer.get(); }
    Utility::SortingController* MySortingController() const { return _mySortingController.get(); }
    engine::physics::PolygonCollider2D* MyCollider2D() const { return _myCollider2D.get(); }
    const engine::AsyncOperationHandle<engine::Sprite>& myLoadSpriteOperation() const {
        return loadSpriteOperation_;
    }

    // These shortcuts read the record directly and need Initialize to have run.
    Tilemap2D_GO_Direction Direction() const { return _mySaveData->Direction(); }
    // Changes the record only. On a placed object the filled cells would no longer match MyCoords;
    // TurnRight keeps them in step and also refreshes picture and sorting.
    void Direction(Tilemap2D_GO_Direction value) { _mySaveData->Direction(value); }
    engine::Vector3Int OriginCoord() const { return _mySaveData->OriginCoord(); }
    engine::Vector2Int DynamicSize() const { return _mySaveData->DynamicSize(); }
    // Computed afresh from the record at each call, so take the cells before changing origin or
    // direction if the old ones are still needed.
    std::vector<engine::Vector2Int> MyCoords() const { return GetCoordsByPosition(OriginCoord()); }

    virtual void Initialize(std::shared_ptr<Tilemap2D_GO_SaveData> saveData, Tilemap2D_GO_State initialState);
    virtual void Place(engine::Vector3Int coord, Tilemap2D* tilemap, DropObjectState state);
    virtual void Remove();
    virtual void MovePosition(engine::Vector3Int coord, Tilemap2D* tilemap);
    virtual void TurnRight();
    virtual void UpdateGameobjectActivatedOverlayBlocks();
    virtual void UpdateGameobjectSprite() = 0;
    virtual void SetInventoryItem(Tilemap2D_InventoryItem* item) = 0;
    virtual void UpdateInventoryItem() = 0;
    virtual void UpdateSorting();
    virtual void SelectByFinger(engine::input::Finger* finger) = 0;
    // Asked both when cells are filled and when they are cleared, so the answer must stay the same
    // while the object is placed.
    virtual Tile2DContent TileContent() const = 0;
    // Called by SetState only when the state really changes, after the new state is stored.
    virtual void HandleStateChange(Tilemap2D_GO_State newState) = 0;
    // Runs before each new load and on disable, so an override must still release the handle.
    virtual void CleanLoadOperation();
    virtual void OnCompleteLoadingSpriteOperation(std::shared_ptr<engine::Sprite> sprite) = 0;
    virtual void HandleFingerSelect(engine::input::Finger* finger) = 0;

    void SetState(Tilemap2D_GO_State state);
    void SetVisible(bool visible);
    // The footprint cells at that origin in the current direction, origin first.
    std::vector<engine::Vector2Int> GetCoordsByPosition(engine::Vector3Int origin) const;
    std::vector<engine::Vector2Int> GetTargetCoords(engine::Vector3Int origin) const {
        return GetCoordsByPosition(origin);
    }
    void DeactivateOverlayBlocks();
    void UpdateGameobjectValidOverlayBlocks(bool valid);
    void SetOverlayBlocksSorting(int32_t order);

    static const std::vector<engine::Vector2>& CalculateColliderPoints(engine::Vector2Int size);

protected:
    // Releases the handle of a finished load too, and the base does not load the picture again on
    // enabling.
    void OnDisable() override { CleanLoadOperation(); }

    // Starts loading a picture (releasing the one in progress); OnCompleteLoadingSpriteOperation
    // gets it, or none when it failed.
    void LoadGameobjectSprite(const engine::AssetReferenceSprite& reference);

private:
    bool IsInsideFootprint(const Tilemap2D_GO_OverlayBlock& block) const;

    // Set by Place and kept by Remove, so _isPlaced, not this reference, tells whether the object
    // counts as placed.
    engine::Ref<Tilemap2D> _myTilemap;
    // Null until Initialize; GetCoordsByPosition then assumes a single cell.
    std::shared_ptr<Tilemap2D_GO_SaveData> _mySaveData;
    Tilemap2D_GO_State _buildingState = Tilemap2D_GO_State::None;
    bool _isPlaced = false;
    engine::AsyncOperationHandle<engine::Sprite> loadSpriteOperation_;
};

}  // namespace TesseraFramework::Tilemap2D
