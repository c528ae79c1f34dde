/*
 * Runs a purchase dialog for one decoration: SetData fills it, the plus and minus buttons change
 * the amount, and UpdateFurniAmount recomputes the price, the button state and the owned count.
 * Both buying paths go through the furniture store, one at the computed price and one for free.
 * The store's update event closes the dialog if it is open. SetData has to come before a purchase,
 * since buying without a decoration does nothing.
 */
#include "economy/stores/BuyFurniUI.h"

#include <algorithm>

#include "economy/inventory/InventoryDataController.h"
#include "economy/stores/FurniStoreManager.h"
#include "economy/wallet/CurrencyManager.h"
#include "engine/base/Debug.h"
#include "engine/base/MathUtil.h"
#include "engine/base/Text.h"
#include "presentation/windows/MenuController.h"
#include "progression/tutorial/SunnyAcreTutorial.h"

using TesseraFramework::MenuController;
using TesseraFramework::Tilemap2D::Tile2DContent;

namespace {

// Text widgets are optional, so a layout without one of them still works.
void SetText(const engine::Ref<engine::ui::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

void SetShown(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

void BuyFurniUI::Start() {
    MenuWindow::Start();
    if (FurniStoreManager* store = FurniStoreManager::instance()) {
        store->StoreUpdate += engine::Delegate<void()>::Bind<&BuyFurniUI::OnStoreUpdate>(this);
        // Recorded only when a store was found, so OnDestroy does not try to remove a handler that
        // was never added.
        subscribed_ = true;
    }
}

void BuyFurniUI::OnDestroy() {
    if (!subscribed_) return;
    if (FurniStoreManager* store = FurniStoreManager::instance())
        store->StoreUpdate -= engine::Delegate<void()>::Bind<&BuyFurniUI::OnStoreUpdate>(this);
}

void BuyFurniUI::SetData(std::shared_ptr<DecorationData> _decorationData,
                         std::shared_ptr<engine::Sprite> furniSprite, int32_t furniInInventoryAmount,
                         int32_t _maxAmount, ItemRarityData::Rarity rarity, engine::Vector2Int gridSize,
                         Tile2DContent _tileContent, bool _isFirstFurni) {
    decorationData = std::move(_decorationData);
    // The old decoration has already been replaced by null here, so the buying methods refuse
    // until valid data is set.
    if (!decorationData) {
        engine::Debug::LogError("BuyFurniUI: no decoration to show");
        return;
    }
    if (furniImage) furniImage->SetSprite(std::move(furniSprite));
    SetText(furniName, decorationData->DisplayName());
    SetText(furniDescription, decorationData->DisplayDescription());
    SetText(priceText, std::to_string(decorationData->buyPrice));
    // furniPrice stays the price of one unit, while currentPrice follows the chosen amount; they
    // agree here because the amount starts at 1.
    furniPrice = currentPrice = decorationData->buyPrice;
    SetText(inventoryAmountText, std::to_string(furniInInventoryAmount));
    furniID = decorationData->ID();
    maxAmount = _maxAmount;
    currentBuyAmount = 1;
    SetText(buyAmountText, "1");
    if (buyButton) buyButton->SetInteractable(CurrencyManager::Instance()->RealCoins() >= currentPrice);
    isFirstFurni = _isFirstFurni;
    SetText(rarityText, ItemRarityData::RarityName(rarity));
    tileContent = _tileContent;
    // One side longer than a single tile is enough: 2 by 1 and 1 by 2 both show the two-tile
    // picture.
    const bool wide = gridSize.x > 1 || gridSize.y > 1;
    SetShown(twoTileObject, wide);
    SetShown(oneTileObject, !wide);
    // The tutorial's flag decides which of the two buy buttons is shown, not the _isFirstFurni
    // argument; exactly one is switched on.
    hasBoughtFurni = SunnyAcreTutorial::HasBoughtFirstFurni();
    SetShown(normalFurniBuyButton, hasBoughtFurni);
    SetShown(firstFurniBuyButton, !hasBoughtFurni);
}

void BuyFurniUI::IncreaseBuyAmount() {
    if (currentBuyAmount + 1 <= maxAmount) {
        ++currentBuyAmount;
        UpdateFurniAmount();
    } else {
        // The floor of 1 keeps the amount valid when maxAmount is 0 or negative.
        currentBuyAmount = std::max(1, maxAmount);
    }
}

void BuyFurniUI::DecreaseBuyAmount() {
    if (currentBuyAmount >= 2) {
        --currentBuyAmount;
        UpdateFurniAmount();
    } else {
        currentBuyAmount = 1;
    }
}

// Called after amount changes and purchases alike, because both can alter what the player can
// afford.
void BuyFurniUI::UpdateFurniAmount() {
    SetText(buyAmountText, std::to_string(currentBuyAmount));
    // A large amount of a dear decoration must not wrap round to a small price; a price past
    // what coins can hold is shown as it is and cannot be bought.
    const std::optional<int32_t> price = Price();
    // At 1000000000 coins each, three units exceed the 2147483647 that fit: Price gives none,
    // currentPrice becomes INT32_MAX, the label reads 3000000000 and the button is disabled.
    currentPrice = price.value_or(INT32_MAX);
    SetText(priceText, std::to_string(static_cast<int64_t>(currentBuyAmount) * furniPrice));
    if (buyButton) buyButton->SetInteractable(price && CurrencyManager::Instance()->RealCoins() >= *price);
    SetText(
        inventoryAmountText,
        std::to_string(InventoryDataController::Instance()->MyInventoryData().GetDecorationAmount(furniID)));
}

// A negative product is refused as well, since charging it would add coins.
std::optional<int32_t> BuyFurniUI::Price() const {
    const std::optional<int32_t> price = engine::math::CheckedMul(currentBuyAmount, furniPrice);
    if (!price || *price < 0) return std::nullopt;
    return price;
}

// Three fence units give 15 pieces but cost three times furniPrice, because the price counts units
// and not pieces. Other contents give one piece per unit.
int32_t BuyFurniUI::PiecesPerUnit() const {
    const bool pieces = tileContent == Tile2DContent::FenceHor || tileContent == Tile2DContent::FenceVert ||
                        tileContent == Tile2DContent::Floor;
    return pieces ? kPiecesPerTileUnit : 1;
}

void BuyFurniUI::BuyFurni() {
    if (!decorationData) return;
    const std::optional<int32_t> price = Price();
    if (!price) {
        engine::Debug::LogError(engine::text::Format("The price of {0} of {1} cannot be paid; nothing bought",
                                                     currentBuyAmount, furniID));
        return;
    }
    // The button is only interactable with enough coins; a tap that reaches us anyway must not
    // run the wallet down to 0 for nothing.
    if (CurrencyManager::Instance()->RealCoins() < *price) return;
    FurniStoreManager* store = FurniStoreManager::instance();
    if (store == nullptr) return;
    store->BuyFurni(decorationData, currentBuyAmount * PiecesPerUnit(), *price);
    // The coins and the owned count may have changed, so the button is tested again before another
    // tap.
    UpdateFurniAmount();
}

// Passes a price of 0 and so needs no coin test. Setting the tutorial's flag makes the next
// SetData show the normal buy button.
void BuyFurniUI::BuyFirstFurni() {
    if (!decorationData) return;
    hasBoughtFurni = true;
    SunnyAcreTutorial::SetHasBoughtFirstFurni(true);
    if (FurniStoreManager* store = FurniStoreManager::instance())
        store->BuyFurni(decorationData, currentBuyAmount, 0);
    UpdateFurniAmount();
    MenuController::Instance()->GoBack(-1.0f);
}

void BuyFurniUI::OnStoreUpdate() {
    MenuController* menus = MenuController::Instance();
    // GoBack acts on the menu as a whole, so without the test a store update could close some
    // other window.
    if (menus != nullptr && menus->IsWindowShowing(kWindowId)) menus->GoBack(-1.0f);
}

void BuyFurniUI::HandleCompleteHideAnimation() { MenuWindow::HandleCompleteHideAnimation(); }
