/*
 * Keeps a store entry in step with its stand record and carries out the purchase. UpdateUI shows
 * the lock, price and level, then starts the picture load, whose callback fills both images.
 * SetLockedFrame decides through canBeBought whether BuyStand may go ahead, so a refresh has to
 * come before the first purchase. A purchase takes the coins, adds the stand to the inventory,
 * syncs, refreshes the entry and then reports the event.
 */
#include "selling/stands/SaleStandUI_Item.h"

#include <algorithm>

#include "core/catalogue/AddressablesManager.h"
#include "economy/inventory/InventoryDataController.h"
#include "economy/stores/BuyAmountParticle.h"
#include "economy/stores/SeedStoreCoinsUI.h"
#include "economy/wallet/CurrencyManager.h"
#include "progression/levels/LevelUnlockableManager.h"
#include "services/analytics/AnalyticsManager.h"

using Category = HarvestableConstants::ProductCategory;

namespace {

void SetShown(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

// Spice, Nuts, Tree and Other have no event of their own and share the default name, so their
// purchases are still reported.
const char* SaleStandUI_Item::EventNameFor(Category category) {
    switch (category) {
        case Category::Vegetable:
            return BUY_VEGETABLE_STAND;
        case Category::Fruit:
            return BUY_FRUIT_STAND;
        case Category::Cereal:
            return BUY_CEREAL_STAND;
        case Category::Flower:
            return BUY_FLOWER_STAND;
        default:
            return BUY_NOT_FOUND_STAND;
    }
}

// Clears the images before another picture is loaded. loadedPicture_ tells a sprite set by
// OnFinishSpriteLoad, which goes back through AddressablesManager, from one that was there
// already, which is only taken off the image.
void SaleStandUI_Item::ReleasePicture() {
    pictures_.Forget();
    if (standImage && standImage->sprite()) standImage->SetSprite(nullptr);
    // Both images show the one loaded sprite: it is given back once.
    if (unlockedImage && unlockedImage->sprite()) {
        if (loadedPicture_) {
            AddressablesManager::Release(unlockedImage.get());
        } else {
            unlockedImage->SetSprite(nullptr);
        }
    }
    loadedPicture_ = false;
}

void SaleStandUI_Item::UpdateUI() {
    if (!myStandData) return;
    ReleasePicture();
    LevelUnlockableManager* unlocks = LevelUnlockableManager::Instance();
    SetShown(blockedContainer, !unlocks->IsStandUnlocked(myStandData->ID()));
    if (priceText) priceText->SetText("$" + std::to_string(myStandData->Price()));
    if (levelToUnlockText)
        levelToUnlockText->SetText("Lv. " + std::to_string(unlocks->GetStandUnlockLevel(myStandData->ID())));
    SetLockedFrame();
    pictures_.Load(this, myStandData->gameFrontSprite,
                   [this](std::shared_ptr<engine::Sprite> sprite) { OnFinishSpriteLoad(std::move(sprite)); });
}

void SaleStandUI_Item::SetLockedFrame() {
    const bool unlocked =
        myStandData && LevelUnlockableManager::Instance()->IsStandUnlocked(myStandData->ID());
    SetShown(lockedFrame, !unlocked);
    SetShown(coinsContainer, unlocked);
    canBeBought = unlocked;
}

// A null sprite leaves loadedPicture_ false, so the next ReleasePicture hands nothing back to
// AddressablesManager.
void SaleStandUI_Item::OnFinishSpriteLoad(std::shared_ptr<engine::Sprite> standSprite) {
    if (!standSprite) return;
    if (standImage) standImage->SetSprite(standSprite);
    if (unlockedImage) unlockedImage->SetSprite(standSprite);
    loadedPicture_ = true;
}

void SaleStandUI_Item::BuyStand() {
    if (!myStandData || !canBeBought) return;
    const int32_t price = myStandData->Price();
    CurrencyManager* wallet = CurrencyManager::Instance();
    // Having exactly the price is enough: 100 coins buy a stand at 100, while 99 only play the
    // feedback.
    if (wallet->RealCoins() < price) {
        if (SeedStoreCoinsUI* counters = SeedStoreCoinsUI::instance()) counters->PlayNotEnoughCoinsFeedback();
        return;
    }
    wallet->UpdateCoins(-price);
    InventoryDataController* inventory = InventoryDataController::Instance();
    InventoryDataEntity& data = inventory->MyInventoryData();
    data.AddFunctionalDecoration(myStandData->ID(), 1);
    inventory->Sync();
    UpdateUI();
    // The total is read after the stand was added, so it includes this purchase.
    AnalyticsManager::SendCustomEvent(
        EventNameFor(myStandData->acceptedProdcuts),
        nlohmann::ordered_json{
            {ITEM_ID_PARAMETER_NAME, myStandData->ID()},
            {TOTAL_BOUGHT_PARAMETER_NAME, data.GetFunctionalDecorationAmount(myStandData->ID())}});
    EnableSelectedFrame(true);
    SpawnStandsAmount(1);
}

void SaleStandUI_Item::EnableSelectedFrame(bool isSelected) {
    ++currentStandsBought;
    SetShown(selectedFrame, isSelected);
    if (currentBoughtAmount) currentBoughtAmount->SetText(std::to_string(currentStandsBought));
}

// EnableSelectedFrame adds one even when it hides the frame, so the zero has to come after it: 3
// becomes 4, then 0, and the next purchase counts as 1.
void SaleStandUI_Item::ResetSelectedFrame() {
    EnableSelectedFrame(false);
    currentStandsBought = 0;
}

void SaleStandUI_Item::SpawnStandsAmount(int32_t buyAmount) {
    SpawnBuyAmountParticle(transform(), buyAmount);
}
