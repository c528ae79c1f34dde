/*
 * Shows one stored product as a row with icon, name, description and amount. InitItem binds the
 * row to a product, and the icon arrives through a callback that may come late, so harvestID tells
 * whether the row still shows the product asked for. OpenDiscardScreen hands the product to the
 * discard window, and Despawn returns the row to its pool.
 */
#include "economy/storage/StorageItemUI.h"

#include "core/catalogue/AddressablesManager.h"
#include "core/records/HarvestableData.h"
#include "economy/inventory/InventoryDataController.h"
#include "economy/storage/DiscardCropUI.h"
#include "presentation/pools/PoolKeys.h"
#include "presentation/pools/PoolManager.h"
#include "presentation/windows/MenuController.h"

using TesseraFramework::MenuController;

void StorageItemUI::InitItem(std::shared_ptr<HarvestableData> data) {
    cropData = std::move(data);
    if (!cropData) return;
    harvestID = cropData->ID();
    // Trees answer their own small icon through the same call.
    const engine::AssetReferenceSprite& icon = cropData->uiMiniSpriteIcon();
    if (icon.RuntimeKeyIsValid()) {
        engine::Ref<StorageItemUI> self(this);
        std::string forId = harvestID;
        AddressablesManager::LoadAddressableAsset<engine::Sprite>(
            icon, [self, forId](std::shared_ptr<engine::Sprite> sprite) {
                HandleSpriteLoaded(self, forId, std::move(sprite));
            });
    }
    // In the player's language: the data hold the texts' keys.
    if (cropName) cropName->SetText(cropData->DisplayName());
    if (cropDescription) cropDescription->SetText(cropData->DisplayDescription());
    UpdateUI();
}

void StorageItemUI::HandleSpriteLoaded(engine::Ref<StorageItemUI> row, std::string forId,
                                       std::shared_ptr<engine::Sprite> sprite) {
    // A row despawned or reused meanwhile keeps what it shows now.
    StorageItemUI* item = row.get();
    // If the icon of A arrives after the row was bound to B, the ids differ and the row keeps B's
    // icon.
    if (item == nullptr || !sprite || item->harvestID != forId || !item->cropImage) return;
    item->cropImage->SetSprite(std::move(sprite));
}

void StorageItemUI::UpdateUI() {
    if (cropAmountText) {
        cropAmountText->SetText(std::to_string(
            InventoryDataController::Instance()->MyInventoryData().GetProductAmount(harvestID)));
    }
}

void StorageItemUI::OpenDiscardScreen() {
    // Read afresh, because the amount on the label may be out of date; with none left the discard
    // window does not open.
    const int32_t amount = InventoryDataController::Instance()->MyInventoryData().GetProductAmount(harvestID);
    if (amount <= 0) return;
    MenuController* menus = MenuController::Instance();
    if (auto* discard = dynamic_cast<DiscardCropUI*>(menus->GetWindowByID(DiscardCropUI::kWindowId))) {
        // Filled before the window is shown, so it does not open on the former product.
        discard->SetCropData(harvestID, amount, cropImage ? cropImage->sprite() : nullptr);
    }
    menus->ShowWindow(DiscardCropUI::kWindowId, true);
}

void StorageItemUI::Despawn() {
    PoolManager::Instance()->Pools[PoolKeys::UIStorageItemPoolKey].Despawn(gameObject());
    if (cropImage) AddressablesManager::Release(cropImage.get());
    cropData.reset();
    // With the id cleared, an icon still on its way fails the comparison in HandleSpriteLoaded.
    harvestID.clear();
}
