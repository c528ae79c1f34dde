#pragma once

#include <memory>
#include <string>

#include "core/records/FarmObjectData.h"
#include "engine/base/Vector3.h"
#include "farm/tilemap/FarmObject.h"
#include "farm/tilemap/Tilemap2D_Gameobject_Builder.h"

// The farm's builder: every frame of a drag it tests the cells under the finger, turns the object
// to a direction that fits, tints it red where it cannot go; on a drop it places the object from
// the inventory or carries out the edit-mode move.
class FarmObjectBuilder : public TesseraFramework::Tilemap2D::Tilemap2D_Gameobject_Builder<FarmObject> {
public:
    static FarmObjectBuilder* farmBuilderInstance();

    engine::Vector3 followVelocity{};
    float followSmoothTime = 0.07f;
    std::string myPoolKey;

    // What is being placed: its definition and the inventory cell it came from (none for an
    // edit-mode move of a placed object that has no cell).
    const std::shared_ptr<FarmObjectData>& myFarmObjectData() const { return myFarmObjectData_; }
    TesseraFramework::Tilemap2D::Tilemap2D_InventoryItem* myInventoryItem() const {
        return myInventoryItem_.get();
    }

    void SetFarmObjectData(const std::string& poolKey, std::shared_ptr<FarmObjectData> data,
                           TesseraFramework::Tilemap2D::Tilemap2D_InventoryItem* item);
    bool IsDraggingObject() const { return DraggingGameobject() != nullptr; }
    // Ends a drag from outside (a tutorial dialog): the copy goes back to its pool and an edited
    // original back to where it stood, as an invalid drop would.
    void StopDragging();
    void DraggingUpdate() override;

protected:
    void Awake() override;
    bool SelectedObjectPosition(engine::Vector3& position) const override;
    bool PlaceOnValidSpot(const std::string& poolKey, FarmObject* held, engine::Vector3Int coord) override;
    void RestoreEditedObject(FarmObject* held) override;

private:
    // The open cells beside a locked one a held fence can face, and which of them it uses.
    struct FenceEdge {
        bool onEdge = false;
        TesseraFramework::Tilemap2D::Tile2D* up = nullptr;
        TesseraFramework::Tilemap2D::Tile2D* right = nullptr;
        bool upUsed = false;
        bool rightUsed = false;
    };
    FenceEdge FitFenceOnAreaEdge(FarmObject& held, TesseraFramework::Tilemap2D::Tilemap2D& tilemap,
                                 engine::Vector3Int cell);
    void TurnToAFittingDirection(FarmObject& held, TesseraFramework::Tilemap2D::Tilemap2D& tilemap,
                                 engine::Vector3Int cell);
    void FollowTheFinger(FarmObject& held, engine::tilemap::Tilemap& terrain, engine::Vector3Int cell,
                         engine::Vector3 target);
    void ShowFenceEdgeMarkers(FarmObject& held, engine::tilemap::Tilemap& terrain, const FenceEdge& edge);

    std::shared_ptr<FarmObjectData> myFarmObjectData_;
    engine::Ref<TesseraFramework::Tilemap2D::Tilemap2D_InventoryItem> myInventoryItem_;
};

// Long press and release in edit mode: the edited object is picked up as a new drag.
class DragAndDropDetector : public engine::MonoBehaviour {
public:
    void OnFingerOld(engine::input::Finger* finger);
    void OnFingerDeselect();
    void OnFingerUp(engine::input::Finger* finger);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool dragStarted_ = false;
};
