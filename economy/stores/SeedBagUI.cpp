/*
 * Fills a seed bag from a seed record, sells one seed per press and lifts a selected bag above its
 * neighbours. SetBagData stores the record and its ID, and the other methods use that ID to look
 * up the unlock state, the owned amount and the badge. BuySeed checks the lock and the coins,
 * passes the sale to SeedStoreManager, then updates the bag and the SeedStoreUI tally.
 * EnableSelectedFrame restores the bought count from that tally.
 */
#include "economy/stores/SeedBagUI.h"

#include "core/catalogue/AddressablesManager.h"
#include "economy/inventory/InventoryDataController.h"
#include "economy/stores/BuyAmountParticle.h"
#include "economy/stores/BuySeedUI.h"
#include "economy/stores/SeedStoreCoinsUI.h"
#include "economy/stores/SeedStoreManager.h"
#include "economy/stores/SeedStoreUI.h"
#include "economy/wallet/CurrencyManager.h"
#include "farm/objects/CropTypeSpriteController.h"
#include "presentation/windows/InGameNotificationsManager.h"
#include "presentation/windows/MenuController.h"
#include "progression/levels/LevelUnlockableManager.h"

namespace {

void SetShown(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

void SeedBagUI::InitData() {
    // Looks the components up only when they are not already set, so repeated calls from
    // SetBagData keep the existing references.
    if (!buyButton) buyButton = GetComponent<engine::ui::Button>();
    if (!canvasGroup) canvasGroup = GetComponent<engine::ui::CanvasGroup>();
}

void SeedBagUI::SetBagData(std::shared_ptr<HarvestableData> seed) {
    SetShown(selectedFrame, false);
    InitData();
    // A bag can be given another seed, so the previous picture is let go before the record
    // changes. A null seed stops after this, and BuySeed then does nothing.
    ReleasePicture();
    cropData = std::move(seed);
    if (!cropData) return;
    if (seedPrice) seedPrice->SetText("$" + std::to_string(cropData->buyPrice));
    cropID = cropData->ID();

    LevelUnlockableManager* unlocks = LevelUnlockableManager::Instance();
    // One answer drives the lock, the buy button, the price and the info button, so they cannot
    // disagree. A locked seed with unlock level 7 shows "Lv.7", and an unlocked one shows no level
    // text.
    const bool unlocked = unlocks->IsHarvestableUnlocked(cropID);
    SetShown(lockImage, !unlocked);
    if (buyButton) buyButton->SetInteractable(unlocked);
    SetShown(coinsContainer, unlocked);
    SetShown(informationButton, unlocked);
    if (levelToUnlockText)
        levelToUnlockText->SetText(
            unlocked ? std::string() : "Lv." + std::to_string(unlocks->GetHarvestableUnlockLevel(cropID)));

    // The badge uses the seed's ID, the same one SetNotification deletes after a purchase.
    if (inGameNotification) inGameNotification->SetNotificationID(cropID);
    SetSeedsAmount();
    if (categoryImage) {
        if (CropTypeSpriteController* icons = CropTypeSpriteController::instance())
            categoryImage->SetSprite(icons->GetSeedCategoryIconByType(cropData->productType));
    }
    pictures_.Load(this, cropData->uiMiniSpriteIcon(),
                   [this](std::shared_ptr<engine::Sprite> sprite) { OnCropSpriteLoad(std::move(sprite)); });
}

void SeedBagUI::ReleasePicture() {
    pictures_.Forget();
    // Releases only when a picture was really set by OnCropSpriteLoad. Clearing the flag
    // afterwards keeps a second call from releasing the same picture twice.
    if (loadedPicture_ && cropImage) AddressablesManager::Release(cropImage.get());
    loadedPicture_ = false;
}

void SeedBagUI::OnCropSpriteLoad(std::shared_ptr<engine::Sprite> sprite) {
    // A failed load leaves the flag false, so there is nothing to release later.
    if (!sprite || !cropImage) return;
    cropImage->SetSprite(std::move(sprite));
    loadedPicture_ = true;
}

void SeedBagUI::SetSeedsAmount() {
    if (!cropData) return;
    InventoryDataEntity& inventory = InventoryDataController::Instance()->MyInventoryData();
    int32_t owned = 0;
    // Trees, flowers and crops are counted separately in the inventory, so the record's type picks
    // the counter. Any other type counts as 0, which hides the amount badge.
    switch (cropData->DataType()) {
        case FarmObjectDataType::Tree:
            owned = inventory.GetTreesAmount(cropID);
            break;
        case FarmObjectDataType::Flower:
            owned = inventory.GetFlowersAmount(cropID);
            break;
        case FarmObjectDataType::Harvestable:
            owned = inventory.GetSeedCropsAmount(cropID);
            break;
        default:
            break;
    }
    SetShown(amountParentObject, owned > 0);
    if (currentAmountText) currentAmountText->SetText(std::to_string(owned));
}

void SeedBagUI::EnableBag(bool isEnabled) {
    gameObject()->SetActive(isEnabled);
    UpdateBagPrice();
}

void SeedBagUI::UpdateSeedBagAmount(int32_t) {
    if (seedPrice && cropData) seedPrice->SetText("$" + std::to_string(cropData->buyPrice));
}

void SeedBagUI::EnableSelectedFrame() {
    SeedStoreUI* window = SeedStoreUI::instance();
    // A missing window counts as nothing bought, which hides the frame and the count.
    const int32_t bought = window != nullptr ? window->GetCurrentBoughtAmount(cropID) : 0;
    if (bought <= 0) {
        SetShown(selectedFrame, false);
        SetShown(currentBoughtObject, false);
        if (currentBoughtAmount) currentBoughtAmount->SetText("");
        return;
    }
    SetShown(selectedFrame, true);
    SetShown(currentBoughtObject, true);
    // BuySeed counts on from this value: if the window reports 3, the next purchase shows 4.
    currentSeedsBought = bought;
    if (currentBoughtAmount) currentBoughtAmount->SetText(std::to_string(bought));
}

void SeedBagUI::SetNotification() {
    InGameNotificationsManager* badges = InGameNotificationsManager::Instance();
    // Sync runs only after a badge was really deleted.
    if (badges == nullptr || !badges->ExistNotification(cropID)) return;
    badges->DeleteNotification(cropID);
    badges->Sync();
}

void SeedBagUI::SpawnCropsAmount(int32_t amount) { SpawnBuyAmountParticle(transform(), amount); }

void SeedBagUI::OnSeedBought(const std::string& boughtID) {
    // Purchases of other seeds are ignored, so only the matching bag reads its owned amount again.
    if (boughtID == cropID) SetSeedsAmount();
}

void SeedBagUI::BuySeed() {
    if (!cropData) return;
    // A locked seed cannot be bought, whatever calls this.
    if (!LevelUnlockableManager::Instance()->IsHarvestableUnlocked(cropID)) return;
    // The exact price is enough: at a price of 50, 49 coins are refused and 50 pass.
    if (CurrencyManager::Instance()->RealCoins() < cropData->buyPrice) {
        if (SeedStoreCoinsUI* counters = SeedStoreCoinsUI::instance()) counters->PlayNotEnoughCoinsFeedback();
        return;
    }
    SeedStoreManager* store = SeedStoreManager::instance();
    // Checked before any feedback, so without a store the count and the frame stay as they were.
    if (store == nullptr) return;
    store->BuySeedStoreObject(cropID, 1, cropData->buyPrice, BUY_METHOD_1_NAME);
    SpawnCropsAmount(1);
    SetNotification();
    SetShown(selectedFrame, true);
    SetShown(currentBoughtObject, true);
    ++currentSeedsBought;
    if (currentBoughtAmount) currentBoughtAmount->SetText(std::to_string(currentSeedsBought));
    // Keeps the window's tally in step with the bag, since EnableSelectedFrame later reads the
    // count from there.
    if (SeedStoreUI* window = SeedStoreUI::instance()) window->AddHarvestBought(cropID);
    // The owned count shows the purchase at once.
    SetSeedsAmount();
}

void SeedBagUI::OpenSeedInfoScreen() {
    TesseraFramework::MenuController* menus = TesseraFramework::MenuController::Instance();
    // The dialog gets its picture and record before the button click below. The cast gives null if
    // the window is absent or of another type, and the click still happens.
    if (auto* dialog = dynamic_cast<BuySeedUI*>(menus->GetWindowByID(BuySeedUI::kWindowId)))
        dialog->SetData(cropImage ? cropImage->sprite() : nullptr, cropData);
    if (menuButton) menuButton->OnButtonClick();
}

void SeedBagSortController::Select() {
    // Without a canvas the bag is never marked as selected, so OnDisable has nothing to undo.
    if (!bagCanvas) return;
    selected_ = true;
    bagCanvas->SetOverrideSorting(true);
    bagCanvas->SetSortingLayerName("UI");
    bagCanvas->SetSortingOrder(100);
    transform()->SetLocalScale(liftedScale);
}

void SeedBagSortController::Deselect() {
    if (!bagCanvas) return;
    selected_ = false;
    bagCanvas->SetSortingLayerName("Default");
    bagCanvas->SetSortingOrder(13);
    // Among its window's pieces again: on its own at that order it would cover the popups.
    bagCanvas->SetOverrideSorting(false);
    transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
}

void SeedBagSortController::OnDisable() {
    // The check leaves the canvas and scale of an unselected bag untouched when it is hidden.
    if (selected_) Deselect();
}
