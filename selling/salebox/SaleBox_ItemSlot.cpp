/*
 * Draws one slot of the box in one of two looks, filled or empty, and passes its clicks on. Init
 * stores the product and calls UpdateUI, which picks the look and, for a filled slot, starts an
 * icon load that finishes in OnFinishLoadingSprite.
 */
#include "selling/salebox/SaleBox_ItemSlot.h"

#include "core/catalogue/AddressablesManager.h"
#include "core/records/HarvestableData.h"

// The slot must be marked as used before this call, or the product is stored but the empty look is
// drawn.
void SaleBox_ItemSlot::Init(std::shared_ptr<FarmObjectInventorySaveData> productSaveData) {
    mySaveData = std::move(productSaveData);
    UpdateUI();
}

void SaleBox_ItemSlot::UpdateUI() {
    // Both are required: a slot marked as used without a product, or holding a product without the
    // mark, is drawn as empty.
    if (isUsingSlot && mySaveData) {
        if (counterText) counterText->SetText("x" + std::to_string(mySaveData->Quantity()));
        if (backgroundImage) backgroundImage->SetColor(usedBackgroundColor);
        if (usingSlotIcon) usingSlotIcon->SetActive(true);
        auto product = std::dynamic_pointer_cast<HarvestableData>(mySaveData->ItemData());
        if (product && product->uiSpriteIcon().RuntimeKeyIsValid()) {
            engine::Ref<SaleBox_ItemSlot> self(this);
            std::string forId = Id();
            AddressablesManager::LoadAddressableAsset<engine::Sprite>(
                product->uiSpriteIcon(), [self, forId](std::shared_ptr<engine::Sprite> sprite) {
                    // A slot emptied or refilled meanwhile keeps what it shows now.
                    SaleBox_ItemSlot* slot = self.get();
                    // The id alone is not enough, since an emptied slot may still hold its old
                    // save data; the used flag tells the two apart.
                    if (slot != nullptr && slot->IsUsingSlot() && slot->Id() == forId)
                        slot->OnFinishLoadingSprite(std::move(sprite));
                });
        }
        return;
    }
    if (counterText) counterText->SetText("");
    if (backgroundImage) backgroundImage->SetColor(availableBackgroundColor);
    if (usingSlotIcon) usingSlotIcon->SetActive(false);
    // The empty look puts its own sprite back at once, replacing the last product's icon without
    // any load.
    if (productImage) productImage->SetSprite(availableIconSprite);
}

void SaleBox_ItemSlot::OnClick() { OnClickItemEvent.Invoke(this); }

void SaleBox_ItemSlot::OnFinishLoadingSprite(std::shared_ptr<engine::Sprite> sprite) {
    if (sprite && productImage) productImage->SetSprite(std::move(sprite));
}
