/*
 * Shows one customer's order, checks it against the inventory and turns button presses into a sale
 * or a change of crop. SetHarvestData must run first: it stores the order in the fields that the
 * later methods read, then sets the texts and the buttons. A sale takes two steps:
 * GivePlantToClient sets a flag and closes the window, and HandleCompleteHideAnimation hands the
 * stored order to CustomersManager once hiding ends. Both ways of changing the crop, by video and
 * by gems, first ask CanRerollOrder and end in Reroll.
 */
#include "selling/customers/SellUI.h"

#include "core/startup/GameController.h"
#include "economy/inventory/InventoryDataController.h"
#include "economy/wallet/CurrencyManager.h"
#include "economy/wallet/CurrencyUI.h"
#include "engine/base/Debug.h"
#include "presentation/hub/Nimbo.h"
#include "presentation/windows/MenuController.h"
#include "progression/levels/LevelUnlockableManager.h"
#include "selling/customers/CustomersManager.h"
#include "services/ads/PlacementKeys.h"
#include "services/ads/ToolAdsManager.h"

namespace {

// Null until Nimbo exists, so callers test the result before using it.
Corvane::CentrilizedManager::ToolAdsManager* Ads() {
    return Nimbo::Instance() != nullptr ? Nimbo::Ads() : nullptr;
}

bool VideoAvailable() {
    auto* ads = Ads();
    return ads != nullptr && ads->IsAdCappedAvailable(PlacementKeys::None);
}

}  // namespace

SellUI* SellUI::Find() {
    TesseraFramework::MenuController* menus = TesseraFramework::MenuController::Instance();
    if (menus == nullptr) return nullptr;
    auto it = menus->menuWindowsDictionary.find(kWindowId);
    // An entry in the dictionary settles the search: if it is not a SellUI the cast gives null and
    // the list below is not tried.
    if (it != menus->menuWindowsDictionary.end()) return dynamic_cast<SellUI*>(it->second.get());
    for (const auto& window : menus->menuWindows)
        if (window && window->ID == kWindowId) return dynamic_cast<SellUI*>(window.get());
    return nullptr;
}

void SellUI::Initialize() { MenuWindow::Initialize(); }

int32_t SellUI::GemsPrice() const {
    GameController* game = GameController::Instance();
    // Falls back to 25 without a controller or its data. The button's label and the charge both
    // use this price.
    return game != nullptr && game->GameData() ? game->GameData()->defaultGemsToDismissClient : 25;
}

void SellUI::SetHarvestData(int32_t newCustomerID, const std::string& cropId, const std::string& cropName,
                            std::shared_ptr<engine::Sprite> cropSprite, int32_t amountNeeded,
                            int32_t coinsGiven, int32_t experienceGiven, engine::Vector3 particleSpawnPos,
                            int32_t newTicketsToGive) {
    // Without feature data the tickets count as locked, which hides their object here and makes
    // the sale pay 0 tickets.
    const FeatureData* feature = furniFeatureData.get().get();
    areFurnisUnlocked =
        feature != nullptr && LevelUnlockableManager::Instance()->IsFeatureUnlocked(feature->ID());
    // The order is stored before the buttons are set, because CanRerollOrder and
    // CheckForCropAmount below read cropID and cropAmountNeeded.
    customerID = newCustomerID;
    cropID = cropId;
    coinsToGive = coinsGiven;
    experienceToGive = experienceGiven;
    particleSpawnPosition = particleSpawnPos;
    cropAmountNeeded = amountNeeded;
    ticketsToGive = newTicketsToGive;

    if (cropNameText) cropNameText->SetText(cropName);
    if (neededCropImage) neededCropImage->SetSprite(std::move(cropSprite));
    if (neededAmountText) neededAmountText->SetText(std::to_string(amountNeeded));
    if (experienceText) experienceText->SetText(std::to_string(experienceGiven));
    if (coinsText) coinsText->SetText(std::to_string(coinsGiven));
    if (ticketsToGiveText) ticketsToGiveText->SetText(std::to_string(newTicketsToGive));
    if (currentAmountText)
        currentAmountText->SetText(
            std::to_string(InventoryDataController::Instance()->MyInventoryData().GetProductAmount(cropID)));
    if (furniTicketsObject) furniTicketsObject->SetActive(areFurnisUnlocked);
    const bool canReroll = CanRerollOrder();
    if (skipButton) skipButton->SetInteractable(canReroll && VideoAvailable());
    if (gemsSkipButton) gemsSkipButton->SetInteractable(canReroll);
    if (gemsToSkipCustomerText) gemsToSkipCustomerText->SetText(std::to_string(GemsPrice()));
    CheckForCropAmount();
}

void SellUI::UpdateCropPicture(int32_t forCustomerID, std::shared_ptr<engine::Sprite> cropSprite) {
    if (forCustomerID != customerID || !neededCropImage) return;
    neededCropImage->SetSprite(std::move(cropSprite));
}

bool SellUI::CanSellProduct() const {
    // Holding exactly the amount is enough: with 3 needed, 3 held passes and 2 does not.
    return InventoryDataController::Instance()->MyInventoryData().GetProductAmount(cropID) >=
           cropAmountNeeded;
}

bool SellUI::CanRerollOrder() const {
    // One unlocked crop with another id is enough. If the order's own crop is the only one
    // unlocked, or none is, the answer is false.
    for (const auto& crop : LevelUnlockableManager::Instance()->UnlockedHarvestables())
        if (crop && crop->ID() != cropID) return true;
    return false;
}

void SellUI::CheckForCropAmount() {
    const bool can = CanSellProduct();
    if (sellButton) sellButton->SetInteractable(can);
    if (currentAmountText) currentAmountText->SetColor(can ? greenColor : redColor);
    if (checkmarkImage) checkmarkImage->SetSprite(can ? greenCheckmarkSprite : redCheckmarkSprite);
}

void SellUI::GivePlantToClient() {
    // Once per showing: a second press while the window hides must not pay twice.
    if (isSellingToClient || !CanSellProduct()) return;
    isSellingToClient = true;
    if (CustomersManager* customers = CustomersManager::instance()) customers->StartBuying(customerID);
    TesseraFramework::MenuController::Instance()->GoBack();
}

void SellUI::HandleCompleteHideAnimation() {
    MenuWindow::HandleCompleteHideAnimation();
    const int32_t tickets = areFurnisUnlocked ? ticketsToGive : 0;
    if (isSellingToClient) {
        // Cleared before the sale is passed on, so a later hide pays nothing unless a new sale has
        // set it again.
        isSellingToClient = false;
        if (CustomersManager* customers = CustomersManager::instance())
            customers->SellProductToCustomer(customerID, coinsToGive, experienceToGive, cropID,
                                             cropAmountNeeded, tickets, particleSpawnPosition);
    }
}

void SellUI::DiscardCustomer() {
    auto* ads = Ads();
    if (ads == nullptr || !CanRerollOrder()) {
        engine::Debug::LogWarning("RewardedVideo skipped.");
        return;
    }
    // The video may end after this method has returned, so the callback holds its own reference
    // and tests it before calling back.
    engine::Ref<SellUI> self = this;
    ads->ShowVideoAd(
        [self](const Corvane::CentrilizedManager::PlacementReward&, bool completed) {
            if (self) self->OnDiscardCustomerAdFinished(completed);
        },
        PlacementKeys::None);
}

void SellUI::OnDiscardCustomerAdFinished(bool completed) {
    if (!completed) {
        engine::Debug::LogWarning("RewardedVideo skipped.");
        return;
    }
    Reroll();
    // Looked at again, since showing a video can change whether another one is available.
    if (skipButton) skipButton->SetInteractable(CanRerollOrder() && VideoAvailable());
}

void SellUI::DiscardClientWithGems() {
    // Nothing to change to: no charge.
    if (!CanRerollOrder()) {
        engine::Debug::LogWarning("SellUI: no other crop to ask for", this);
        return;
    }
    const int32_t cost = GemsPrice();
    CurrencyManager* wallet = CurrencyManager::Instance();
    // Exactly the price is enough: at 25, a wallet of 25 pays and one of 24 gets the feedback,
    // with nothing charged.
    if (wallet->RealGems() < cost) {
        if (CurrencyUI* counters = CurrencyUI::instance()) counters->PlayNotEnoughGemsFeedback();
        return;
    }
    wallet->UpdateGems(-cost);
    Reroll();
}

void SellUI::Reroll() {
    if (CustomersManager* customers = CustomersManager::instance())
        customers->ChangeCustomerPlant(customerID);
}
