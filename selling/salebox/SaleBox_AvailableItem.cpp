/*
 * Draws one stored product as a list entry and passes its clicks on. Init stores the product and
 * redraws through UpdateUI, which starts an icon load that ends later in OnFinishLoadingSprite.
 */
#include "selling/salebox/SaleBox_AvailableItem.h"

#include "core/catalogue/AddressablesManager.h"
#include "core/records/HarvestableData.h"

namespace {

// The product's icon, loaded for the item; a load that ends after the item moved on to another
// product is dropped.
template <class Item>
void LoadIcon(Item* item) {
    // An entry without save data, or one whose record is not a HarvestableData, gives null here
    // and keeps the picture it already has.
    auto product =
        item->mySaveData ? std::dynamic_pointer_cast<HarvestableData>(item->mySaveData->ItemData()) : nullptr;
    if (!product || !product->uiSpriteIcon().RuntimeKeyIsValid()) return;
    // The callback holds a Ref and a copy of the id, not the raw pointer, because the item may be
    // gone by the time the load ends.
    engine::Ref<Item> self(item);
    std::string forId = item->Id();
    AddressablesManager::LoadAddressableAsset<engine::Sprite>(
        product->uiSpriteIcon(), [self, forId](std::shared_ptr<engine::Sprite> sprite) {
            if (Item* target = self.get(); target != nullptr && target->Id() == forId)
                target->OnFinishLoadingSprite(std::move(sprite));
        });
}

}  // namespace

// The selected flag is not touched, so a reused entry is drawn with the selection it last had
// unless the caller sets it first.
void SaleBox_AvailableItem::Init(std::shared_ptr<FarmObjectInventorySaveData> productSaveData) {
    mySaveData = std::move(productSaveData);
    UpdateUI();
}

void SaleBox_AvailableItem::UpdateUI() {
    if (counterText) counterText->SetText("x" + std::to_string(mySaveData ? mySaveData->Quantity() : 0));
    if (backgroundImage)
        backgroundImage->SetColor(isSelected ? selectedBackgroundColor : unselectedBackgroundColor);
    if (selectedIcon) selectedIcon->SetActive(isSelected);
    LoadIcon(this);
}

void SaleBox_AvailableItem::OnClick() { OnClickItemEvent.Invoke(this); }

void SaleBox_AvailableItem::OnFinishLoadingSprite(std::shared_ptr<engine::Sprite> sprite) {
    if (sprite && productImage) productImage->SetSprite(std::move(sprite));
}
