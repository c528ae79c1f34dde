#pragma once

#include <span>

#include "core/records/FarmObjectData.h"
#include "engine/base/Color.h"
#include "engine/base/Vector2Int.h"
#include "engine/base/Vector3.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Routine.h"
#include "farm/tilemap/Tilemap2D_Gameobject.h"
#include "farm/tilemap/Tilemap2D_InventoryItem.h"

// Base of every object placed on the farm: crops and flowers, trees, decorations (with fences
// and floors) and sale stands. It adds the tint of a drag, the anchors of the windows opened
// over the object and the inventory cell it was dragged out of.
class FarmObject : public TesseraFramework::Tilemap2D::Tilemap2D_Gameobject {
public:
    using Tile2DContent = TesseraFramework::Tilemap2D::Tile2DContent;

    engine::Vector3 PositionReaUI{};
    engine::Vector3 PositionStatUI{};
    engine::Color disabledColor{1.0f, 0.0f, 0.0f, 1.0f};
    engine::Color normalColor = engine::Color::white;
    engine::Color positioningColor = engine::Color::white;
    engine::Color currentDraggingColor = engine::Color::white;

    // The kind of the definition; FarmObject when the definition is unknown.
    FarmObjectDataType FarmObjectType() const;
    // The definition as a farm object definition, or null.
    std::shared_ptr<FarmObjectData> FarmData() const;
    Tile2DContent TileContent() const override;

    TesseraFramework::Tilemap2D::Tilemap2D_InventoryItem* InventoryItem() const {
        return myInventoryItem.get();
    }
    // Keeps the item only when it is a cell of the farm inventory, else links none.
    void SetInventoryItem(TesseraFramework::Tilemap2D::Tilemap2D_InventoryItem* item) override;
    // The cell's copy hides while the object is positioned and shows otherwise; once the object
    // is placed it lets go of the cell.
    void UpdateInventoryItem() override;
    // Re-tints, re-sprites and updates the inventory cell; None changes nothing.
    void HandleStateChange(TesseraFramework::Tilemap2D::Tilemap2D_GO_State newState) override;

    // Tints every renderer under the sorting controller; the same colour again changes nothing.
    void SetSpritesColor(engine::Color color);

    // The cells lose the object's content, then the builder raises its removal and takes the
    // object back into the pool of its definition.
    void Remove() override;

    virtual void CalculateMySpriteOffset() = 0;
    virtual void ApplyStateEffect() = 0;

    // What edit mode asks of each kind. The defaults suit a kind without anything of its own;
    // crops, flowers, trees and decorations give their own answers.
    // Shows or hides the object while a copy of it is dragged.
    virtual void EnableHarvestableObject(bool on) { SetVisible(on); }
    // Whether the object may move onto those cells with that content.
    virtual bool CanBeMoveOnPosition(std::span<const engine::Vector2Int> cells, Tile2DContent content) const;
    virtual void WaterPlant() {}
    virtual void WaterTree() {}
    virtual bool IsFurniInTheCorrectPlaceForTutorial() const { return false; }
    virtual void CalculateFenceSpriteOffset() { CalculateMySpriteOffset(); }
    // The point the confirm feedback of an edit plays at.
    virtual engine::Vector3 SpriteOffsetPoint() const;

protected:
    // Plays the removal puff where the object stands and removes the object a moment later.
    void RemoveWithFeedback();

    engine::Ref<TesseraFramework::Tilemap2D::Tilemap2D_InventoryItem> myInventoryItem;

private:
    engine::Routine RemoveAfterFeedback(engine::Ref<engine::GameObject> effect);
};
