/*
 * Carries the behaviour that farm objects of different kinds share: finding their definition,
 * reacting to building states, tinting and removal. The definition is looked up through the save
 * data on each query, so the kind and tile content follow the record the object holds. A state
 * change passes through HandleStateChange to the derived class's effect, then the sprite, then the
 * inventory cell. Removal ends at the builder.
 */
#include "farm/tilemap/FarmObject.h"

#include "economy/inventory/InventoryFarmObjectItem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Transform.h"
#include "farm/objects/FarmObjectWindows.h"
#include "farm/tilemap/FarmObjectBuilder.h"

FarmObjectDataType FarmObject::FarmObjectType() const {
    std::shared_ptr<FarmObjectData> data = FarmData();
    return data ? data->DataType() : FarmObjectDataType::FarmObject;
}

// Null has two causes: no save data yet, or a definition that is not a FarmObjectData.
// FarmObjectType and TileContent turn that null into their fallback values.
std::shared_ptr<FarmObjectData> FarmObject::FarmData() const {
    if (!MySaveData()) return nullptr;
    return std::dynamic_pointer_cast<FarmObjectData>(MySaveData()->GameobjectData());
}

FarmObject::Tile2DContent FarmObject::TileContent() const {
    std::shared_ptr<FarmObjectData> data = FarmData();
    return data ? data->tileContent : Tile2DContent::Empty;
}

void FarmObject::SetInventoryItem(TesseraFramework::Tilemap2D::Tilemap2D_InventoryItem* item) {
    // Farm objects come out of the farm inventory's cells only; any other item links nothing.
    myInventoryItem = dynamic_cast<InventoryFarmObjectItem*>(item);
}

void FarmObject::UpdateInventoryItem() {
    using State = TesseraFramework::Tilemap2D::Tilemap2D_GO_State;
    TesseraFramework::Tilemap2D::Tilemap2D_InventoryItem* item = InventoryItem();
    if (item == nullptr) return;
    switch (BuildingState()) {
        case State::Dragging:
            item->SetDraggableVisible(true);
            break;
        case State::Positioning:
            item->SetDraggableVisible(false);
            break;
        // Placing ends the link, so a later state change finds no item and returns early.
        case State::Placed:
            item->SetDraggableVisible(true);
            myInventoryItem.reset();
            break;
        default:
            break;
    }
}

void FarmObject::HandleStateChange(TesseraFramework::Tilemap2D::Tilemap2D_GO_State newState) {
    if (newState == TesseraFramework::Tilemap2D::Tilemap2D_GO_State::None) return;
    ApplyStateEffect();
    UpdateGameobjectSprite();
    UpdateInventoryItem();
}

void FarmObject::SetSpritesColor(engine::Color color) {
    // The drag asks for a tint on every frame; comparing with the last colour avoids touching the
    // renderers when nothing changed.
    if (color == currentDraggingColor) return;
    currentDraggingColor = color;
    if (TesseraFramework::Utility::SortingController* sorting = MySortingController()) {
        for (const auto& ref : sorting->renderers)
            if (engine::SpriteRenderer* renderer = ref.get()) renderer->SetColor(color);
    }
}

void FarmObject::Remove() {
    Tilemap2D_Gameobject::Remove();
    std::shared_ptr<FarmObjectData> data = FarmData();
    // Handing the object to the builder comes last, because it goes back to the pool there. An
    // unknown definition gives an empty pool key.
    if (FarmObjectBuilder* builder = FarmObjectBuilder::farmBuilderInstance())
        builder->Remove(data ? data->MyPoolKey() : std::string(), this);
}

void FarmObject::RemoveWithFeedback() {
    engine::Ref<engine::GameObject> effect = FarmObjectWindows::SpawnRemoveFeedback(transform()->position());
    StartRoutine(RemoveAfterFeedback(effect));
}

engine::Routine FarmObject::RemoveAfterFeedback(engine::Ref<engine::GameObject> effect) {
    co_await engine::WaitForSeconds{0.1f};
    FarmObjectWindows::PlayEffect(effect.get(), transform()->position());
    // The qualified call runs this class's removal even when a derived class overrides Remove.
    FarmObject::Remove();
}

bool FarmObject::CanBeMoveOnPosition(std::span<const engine::Vector2Int> cells, Tile2DContent content) const {
    const TesseraFramework::Tilemap2D::Tilemap2D* tilemap = MyTilemap();
    // Without a tilemap no move is allowed.
    return tilemap != nullptr && tilemap->CanPlaceContent(cells, content);
}

engine::Vector3 FarmObject::SpriteOffsetPoint() const { return transform()->position(); }
