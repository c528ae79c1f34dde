/*
 * Draws a planted crop or flower as two separately loaded pictures, the pot and the growth stage
 * on it. State changes lead to UpdateGameobjectSprite, which chooses the stage picture by building
 * state; once that picture arrives, the window anchors are worked out again from the renderer's
 * bounds. Removal runs the other way: it ends the timers, credits the inventory and then hands
 * over to the shared removal.
 */
#include "farm/objects/FlowerObject.h"

#include "core/catalogue/AddressablesManager.h"
#include "economy/inventory/InventoryDataController.h"
#include "engine/base/Debug.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Transform.h"
#include "farm/objects/FarmObjectWindows.h"

using TesseraFramework::Tilemap2D::Tilemap2D_GO_SaveData;

void FlowerObject::Initialize(std::shared_ptr<Tilemap2D_GO_SaveData> saveData, State initialState) {
    HarvestableObject::Initialize(std::move(saveData), initialState);
}

void FlowerObject::HandleStateChange(State newState) {
    // None causes neither a redraw nor an inventory update.
    if (newState == State::None) return;
    UpdateGameobjectSprite();
    UpdateInventoryItem();
}

void FlowerObject::UpdateInventoryItem() { HarvestableObject::UpdateInventoryItem(); }

void FlowerObject::LoadFlowerpot(const engine::AssetReferenceSprite& reference) {
    // The previous handle is released before a new load starts, so at most one pot load is held.
    // An invalid reference leaves the handle empty and the picture already in the renderer as it
    // is.
    if (loadingFlowerpotOperation.IsValid()) engine::Addressables::Release(loadingFlowerpotOperation);
    loadingFlowerpotOperation = {};
    if (!reference.RuntimeKeyIsValid()) return;
    // The callback holds its own reference to the renderer instead of reaching through this
    // object, and tests it when the sprite arrives.
    engine::Ref<engine::SpriteRenderer> pot = _flowerpotSpriteRenderer;
    loadingFlowerpotOperation = AddressablesManager::LoadAddressableAsset<engine::Sprite>(
        reference, [pot](std::shared_ptr<engine::Sprite> sprite) {
            if (pot && sprite) pot->SetSprite(std::move(sprite));
        });
}

void FlowerObject::CleanLoadOperation() {
    if (loadingFlowerpotOperation.IsValid()) engine::Addressables::Release(loadingFlowerpotOperation);
    // Emptying the handle keeps a second call from releasing the same load twice.
    loadingFlowerpotOperation = {};
    HarvestableObject::CleanLoadOperation();
}

void FlowerObject::UpdateGameobjectSprite() {
    const std::shared_ptr<HarvestableData> d = Data();
    if (!d) return;
    switch (BuildingState()) {
        // While it is being moved, the plant is drawn as a seedling whatever its stage. The
        // comparison avoids loading the seedling again when it is already the current picture.
        case State::Dragging:
        case State::Positioning:
            LoadFlowerpot(d->baseSprite);
            if (d->seedlingSprite.RuntimeKeyIsValid() && !(d->seedlingSprite == currentSpriteReference))
                LoadGameobjectSprite(d->seedlingSprite);
            return;
        case State::Placed:
            break;
        default:
            return;
    }
    const engine::AssetReferenceSprite* reference = StageSprite(*d);
    if (reference == nullptr) {
        engine::Debug::LogError("For a placed flower, flower state should not be None");
        return;
    }
    // The stage has not changed, so nothing is released or loaded; the object only has to be
    // visible.
    if (*reference == currentSpriteReference) {
        SetVisible(true);
        return;
    }
    // This releases both the pot's and the stage's load, so it must come before the two new loads;
    // after them it would drop the handles just obtained.
    CleanLoadOperation();
    SetVisible(true);
    LoadFlowerpot(d->baseSprite);
    LoadGameobjectSprite(*reference);
}

void FlowerObject::OnCompleteLoadingSpriteOperation(std::shared_ptr<engine::Sprite> sprite) {
    HarvestableObject::OnCompleteLoadingSpriteOperation(std::move(sprite));
    // The anchors depend on the renderer's bounds, so they are recalculated only after the base
    // class has handled the new sprite.
    CalculateMySpriteOffset();
}

void FlowerObject::CalculateMySpriteOffset() {
    // Read, never written into the definition: every flower of that kind shares it.
    engine::SpriteRenderer* renderer = MyGameobjectRenderer();
    if (renderer == nullptr) return;
    const engine::Bounds b = renderer->bounds();
    // With a centre y of 2 and a half height of 1, the status anchor is at 2 + 1 + 0.5 = 3.5, the
    // rearrange anchor at 3.35 and coordOffset at 1.65. Each window anchor is held in three fields
    // that must stay equal.
    posStatUI = {b.center.x, b.center.y + b.extents.y + kWindowHeight, b.center.z};
    posStatsUI = posStatUI;
    PositionStatUI = posStatUI;
    posRearrangeUI = {b.center.x, b.center.y + b.extents.y + kWindowHeight - 0.15f, b.center.z};
    posRearrengeUI = posRearrangeUI;
    PositionReaUI = posRearrangeUI;
    coordOffset = {b.center.x, b.center.y - 0.35f, b.center.z};
}

void FlowerObject::RemoveFlowerFromGrass() {
    if (removeFeedback) removeFeedback->PlayFeedbacks(transform()->position());
}

void FlowerObject::Remove() {
    // Taken back from the farm (the edit's Remove, a long press) as from a harvest: the poll
    // ends and its ripe moment leaves the table, or the pooled object ripens on unseen and is
    // counted as grown.
    CleanTimers();
    const std::shared_ptr<HarvestableData> d = Data();
    if (InventoryDataController* inventory = InventoryDataController::Instance();
        inventory && d && MySaveData()) {
        const std::string& id = MySaveData()->DataId();
        switch (d->harvestType) {
            case HarvestableConstants::HarvestType::Flower:
                inventory->MyInventoryData().AddFlower(id, 1);
                break;
            case HarvestableConstants::HarvestType::Crop:
                inventory->MyInventoryData().AddCrops(id, 1);
                break;
            // Other harvest types credit nothing, yet the update event and the save below still
            // follow.
            default:
                break;
        }
        inventory->SendProductsUpdateEvent(std::dynamic_pointer_cast<FlowerData>(d) ? d.get() : nullptr);
        // The seed is back in the inventory: save it now, or a quit before the next save loses it.
        inventory->Sync();
    }
    // Runs even without an inventory, definition or save data; only the credit is skipped then.
    RemoveWithFeedback();
}
