/*
 * Sells seeds of one crop in two fixed amounts. SetData stores the crop and fills the dialog,
 * UpdateUI computes both offers against the coins held, and the two tier methods share BuyTier,
 * which checks the price again before it calls the store. A purchase ends with a floating amount
 * and another UpdateUI, so the buttons and the owned count follow the new state.
 */
#include "economy/stores/BuySeedUI.h"

#include <string>
#include <string_view>

#include "economy/inventory/InventoryDataController.h"
#include "economy/stores/BuyAmountParticle.h"
#include "economy/stores/SeedStoreManager.h"
#include "economy/wallet/CurrencyManager.h"
#include "engine/base/Debug.h"
#include "engine/base/Text.h"
#include "engine/base/TimeSpan.h"
#include "presentation/localisation/Localization.h"

// Both parts are padded to two digits: 95 seconds give "01:35".
std::string FormatGrowTime(float seconds) {
    const engine::TimeSpan span = engine::TimeSpan::FromSeconds(seconds);
    return engine::text::Format("{0:D2}:{1:D2}", span.Minutes(), span.Seconds());
}

namespace {

constexpr std::string_view kSeedsOfKey = "STORE_SEEDS_OF";

// What the player owns of the seed, by its kind.
int32_t OwnedSeeds(const HarvestableData& seed) {
    InventoryDataEntity& inventory = InventoryDataController::Instance()->MyInventoryData();
    // Seeds, flowers and trees are counted by separate inventory calls, so the kind has to be
    // known first. An unlisted kind counts as 0.
    switch (seed.DataType()) {
        case FarmObjectDataType::Harvestable:
            return inventory.GetSeedCropsAmount(seed.ID());
        case FarmObjectDataType::Flower:
            return inventory.GetFlowersAmount(seed.ID());
        case FarmObjectDataType::Tree:
            return inventory.GetTreesAmount(seed.ID());
        default:
            return 0;
    }
}

// "Carrot Seeds", phrased by the language.
std::string SeedsTitle(const HarvestableData& seed) {
    const std::string name = seed.DisplayName();
    // The English order is used only without a translation; otherwise the name is passed as a
    // value, so a language can put it before or after its own words.
    if (!Lexicana::Localization::HasInstance() || !Lexicana::Localization::KeyExist(kSeedsOfKey))
        return name + " Seeds";
    return Lexicana::Localization::GetFormat(kSeedsOfKey, {name});
}

}  // namespace

void BuySeedUI::SetData(std::shared_ptr<engine::Sprite> cropSprite,
                        std::shared_ptr<HarvestableData> _cropData) {
    for (auto& image : cropImages)
        if (image) image->SetSprite(cropSprite);
    cropData = std::move(_cropData);
    // Without a crop the texts and the last price stay as they were, but BuyTier refuses, so that
    // price cannot be charged.
    if (!cropData) return;
    // Price and id are stored before UpdateUI, which works out the offers from the stored price.
    cropPrice = cropData->buyPrice;
    seedID = cropData->ID();
    if (cropNameText) cropNameText->SetText(SeedsTitle(*cropData));
    SetBagSprite();
    SetCropTime();
    UpdateUI();
}

void BuySeedUI::SetBagSprite() {
    if (!cropData || !bagImage) return;
    switch (cropData->DataType()) {
        case FarmObjectDataType::Harvestable:
            bagImage->SetSprite(cropBagSprite);
            break;
        case FarmObjectDataType::Flower:
            bagImage->SetSprite(flowerBagSprite);
            break;
        case FarmObjectDataType::Tree:
            bagImage->SetSprite(treeBagSprite);
            break;
        default:
            // A kind without a bag picture leaves the bag as it was.
            break;
    }
}

void BuySeedUI::SetCropTime() {
    if (cropData && timeToGrowText) timeToGrowText->SetText(FormatGrowTime(cropData->harvestingTime()));
}

void BuySeedUI::UpdateUI() {
    const int32_t coins = CurrencyManager::Instance()->RealCoins();
    // Bundles the widgets and numbers of one offer so that both tiers run through the same loop.
    // The widgets are references to the window's members, and an empty total means that the price
    // did not fit.
    struct Tier {
        engine::Ref<engine::ui::Text>& count;
        engine::Ref<engine::ui::Text>& price;
        engine::Ref<engine::ui::Button>& button;
        int32_t amount;
        std::optional<int32_t> total;
    };
    for (const Tier& tier : {Tier{buyItemsTier1CountText, buyItemsTier1PriceText, buyButtonTier1,
                                  BuyAmountTier1, BuyPriceTier1()},
                             Tier{buyItemsTier2CountText, buyItemsTier2PriceText, buyButtonTier2,
                                  BuyAmountTier2, BuyPriceTier2()}}) {
        if (tier.count) tier.count->SetText("x" + std::to_string(tier.amount));
        // Multiplied in 64 bits so the label shows the true price even when the total is empty and
        // the offer cannot be bought.
        if (tier.price)
            tier.price->SetText("$" + std::to_string(static_cast<int64_t>(cropPrice) * tier.amount));
        // Having exactly the price is enough. The empty total is tested first, because reading it
        // would be undefined.
        if (tier.button) tier.button->SetInteractable(tier.total && *tier.total >= 0 && coins >= *tier.total);
    }
    // The offers above need only the stored price; the owned count and the experience need the
    // crop itself.
    if (!cropData) return;
    if (currentAmountInInventory) currentAmountInInventory->SetText(std::to_string(OwnedSeeds(*cropData)));
    if (experienceToGiveText)
        experienceToGiveText->SetText("+" + std::to_string(cropData->experienceToGive()));
}

// The method name is passed on to the store unchanged and plays no part in the price.
void BuySeedUI::BuyTier(int32_t amount, const std::string& method) {
    if (!cropData) return;
    // At 50000000 coins each, 50 seeds would cost 2500000000; in 32 bits that wraps to
    // -1794967296, so the checked product gives none instead.
    const std::optional<int32_t> total = engine::math::CheckedMul(cropPrice, amount);
    // A price past what coins can hold would wrap round into a payment to the player.
    if (!total || *total < 0) {
        engine::Debug::LogError(engine::text::Format(
            "The price of {0} seeds of {1} cannot be paid; nothing bought", amount, seedID));
        return;
    }
    // The tier buttons are only interactable with enough coins; the store itself checks nothing.
    if (CurrencyManager::Instance()->RealCoins() < *total) return;
    if (SeedStoreManager* store = SeedStoreManager::instance())
        store->BuySeedStoreObject(seedID, amount, *total, method);
    SpawnCropsAmount(amount);
    // Coins may have dropped, so both tiers are tested again: a player who could afford the larger
    // one may now have enough only for the smaller.
    UpdateUI();
}

void BuySeedUI::BuySeedsTier1() { BuyTier(BuyAmountTier1, BUY_METHOD_1_NAME); }
void BuySeedUI::BuySeedsTier2() { BuyTier(BuyAmountTier2, BUY_METHOD_2_NAME); }

void BuySeedUI::SpawnCropsAmount(int32_t buyAmount) {
    // Falls back to the window's own transform when the button is not set, so the particle still
    // has a target.
    SpawnBuyAmountParticle(buyButtonTier1 ? buyButtonTier1->transform() : transform(), buyAmount);
}
