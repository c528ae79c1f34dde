/*
 * Fills the store's offer buttons from an item record and passes the tapped item to the buy
 * dialog. A setter such as SetCropData stores the record first, because the steps after it
 * (labels, picture loads, tap state, check mark) read that record. The base class does the shared
 * work and asks the derived button for its item, its name label and whether the item was
 * discovered. Despawn ends the round: it releases the pictures and returns the object to the pool
 * named by poolKey.
 */
#include "economy/stores/MainStoreBuyButtons.h"

#include "core/catalogue/AddressablesManager.h"
#include "economy/inventory/InventoryDataController.h"
#include "economy/stores/MainStoreBuyItemUI.h"
#include "economy/stores/SeedStoreManager.h"
#include "engine/render/Sprite.h"
#include "presentation/localisation/Localization.h"
#include "presentation/pools/PoolManager.h"
#include "presentation/windows/MenuController.h"
#include "progression/tutorial/SunnyAcreTutorial.h"

using TesseraFramework::MenuController;

namespace {
InventoryDataEntity& Inventory() { return InventoryDataController::Instance()->MyInventoryData(); }
}  // namespace

void MainStoreBuyButtonBase::OnEnable() {
    // The first-seed state may have changed while the button was disabled, so it is read again
    // here. A button that has no item yet returns early and is handled by its setter.
    SetInteractable();
    // Subscribing names the item at once; a change of language names it again.
    if (Lexicana::Localization::HasInstance()) Lexicana::Localization::Instance()->AddOnLocalizeEvent(this);
}

void MainStoreBuyButtonBase::OnDisable() {
    if (Lexicana::Localization::HasInstance())
        Lexicana::Localization::Instance()->RemoveOnLocalizeEvent(this);
}

void MainStoreBuyButtonBase::OnLocalize() {
    // Enabling a button can lead here before a setter has run; without an item the label keeps its
    // text.
    const FarmObjectData* item = Item();
    if (engine::ui::Text* label = NameLabel(); label != nullptr && item != nullptr)
        label->SetText(item->DisplayName());
}

void MainStoreBuyButtonBase::LoadPicture(const engine::AssetReference& reference,
                                         engine::Ref<engine::ui::Image> image) {
    pictures_.LoadInto(this, reference, std::move(image));
}

void MainStoreBuyButtonBase::ReleaseSprites() { pictures_.ReleaseAll(); }

void MainStoreBuyButtonBase::Despawn() {
    // Pictures and item are dropped before the object is handed back, because the pool may give it
    // out again.
    ReleaseSprites();
    ForgetItem();
    if (PoolManager* pools = PoolManager::Instance(); pools && pools->Pools.Contains(poolKey)) {
        pools->GetTemplatePool(poolKey).Despawn(gameObject());
    } else {
        // With no pool under poolKey there is nowhere to return the button, so it is only hidden.
        gameObject()->SetActive(false);
    }
}

void MainStoreBuyButtonBase::UpdateCheckMark() {
    // The item test has to come before IsDiscovered, which reads the record's ID without a null
    // check of its own.
    if (unlockedCheckmark && Item() != nullptr) unlockedCheckmark->SetActive(IsDiscovered());
}

// Leaves the tap state alone when there is no canvas group, no item or no gating. Otherwise it
// enables the button once a first seed was bought, and before that only if this item is the
// store's first seed.
void MainStoreBuyButtonBase::SetInteractable() {
    if (!canvasGroup || !GatedByFirstSeed()) return;
    const FarmObjectData* item = Item();
    if (item == nullptr) return;
    if (SunnyAcreTutorial::HasBoughtFirstSeed()) {
        canvasGroup->SetInteractable(true);
        return;
    }
    const SeedStoreManager* store = SeedStoreManager::instance();
    // Without a store or its data there is no first seed to compare with, and a gated button stays
    // disabled until the first purchase.
    const HarvestableData* first =
        store && store->storeData ? store->storeData->firstSeed.get().get() : nullptr;
    canvasGroup->SetInteractable(first != nullptr && first->ID() == item->ID());
}

void MainStoreBuyButtonBase::OpenBuyDialog(const std::shared_ptr<FarmObjectData>& item, bool isFirstFurni) {
    // A furniture button back in its pool has no record, so a tap on it ends here.
    if (!item) return;
    MenuController* menus = MenuController::Instance();
    // The dialog is filled before it is shown, so it opens on this item with an amount of 1.
    if (auto* dialog = dynamic_cast<MainStoreBuyItemUI*>(menus->GetWindowByID(MainStoreBuyItemUI::kWindowId)))
        dialog->SetData(item, item->tileContent, isFirstFurni);
    menus->ShowWindow(MainStoreBuyItemUI::kWindowId, false, -1, -1.0f);
}

// ---- crops ----
void MainStoreCropBuyButton::SetCropData(std::shared_ptr<HarvestableData> data) {
    cropData = std::move(data);
    UpdateCropData();
    SetInteractable();
    UpdateCheckMark();
}

void MainStoreCropBuyButton::UpdateCropData() {
    // A null record leaves the labels and pictures as they were.
    if (!cropData) return;
    if (price) price->SetText(std::to_string(cropData->buyPrice));
    if (cropName) cropName->SetText(cropData->DisplayName());
    LoadPicture(cropData->ripeningSprite, cropImage);
}

bool MainStoreCropBuyButton::IsDiscovered() const { return Inventory().IsSeedCropDiscovered(cropData->ID()); }

// ---- flowers ----
void MainStoreFlowerBuyButton::SetFlowerData(std::shared_ptr<FlowerData> data) {
    flowerData = std::move(data);
    UpdateFlowerData();
    SetInteractable();
    UpdateCheckMark();
}

void MainStoreFlowerBuyButton::UpdateFlowerData() {
    if (!flowerData) return;
    if (price) price->SetText(std::to_string(flowerData->buyPrice));
    if (flowername) flowername->SetText(flowerData->DisplayName());
    LoadPicture(flowerData->ripeningSprite, flowerImage);
    LoadPicture(flowerData->baseSprite, flowerBase);
}

bool MainStoreFlowerBuyButton::IsDiscovered() const {
    return Inventory().IsSeedFlowerDiscoverd(flowerData->ID());
}

// ---- trees ----
void MainStoreTreeBuyButton::SetTreeData(std::shared_ptr<TreeData> data) {
    treeData = std::move(data);
    UpdateTreeData();
    SetInteractable();
    UpdateCheckMark();
}

void MainStoreTreeBuyButton::UpdateTreeData() {
    if (!treeData) return;
    if (price) price->SetText(std::to_string(treeData->buyPrice));
    if (cropName) cropName->SetText(treeData->DisplayName());
    // A tree is drawn from four layered images, each with its own load.
    LoadPicture(treeData->ripeningCropTreeSprite, fruitImage);
    LoadPicture(treeData->grownBushSprite, bushImage);
    LoadPicture(treeData->grownTrunkSprite, trunkImage);
    LoadPicture(treeData->baseTree, baseImage);
}

bool MainStoreTreeBuyButton::IsDiscovered() const { return Inventory().IsSeedTreeDiscoverd(treeData->ID()); }

// ---- furniture ----
void MainStoreFurniBuyButton::SetFurniData(std::shared_ptr<DecorationData> data, bool firstFurni) {
    decorationData = std::move(data);
    // There is no SetInteractable call here, unlike the seed setters: furniture is not gated, so
    // it would return without doing anything.
    UpdateFurniData();
    UpdateCheckMark();
    isFirstFurni = firstFurni;
}

void MainStoreFurniBuyButton::UpdateFurniData() {
    if (!decorationData) return;
    price->SetText(std::to_string(decorationData->buyPrice));
    furniName->SetText(decorationData->DisplayName());
    LoadPicture(decorationData->gameFrontSprite, furniImage);
}

bool MainStoreFurniBuyButton::IsDiscovered() const {
    return Inventory().IsDecorationDiscovered(decorationData->ID());
}
