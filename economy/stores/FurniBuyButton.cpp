/*
 * Fills a pooled furniture card with one decoration, decides whether it is locked, and opens the
 * purchase dialog on a tap. SetFurniData writes the texts and then calls SetLockedButton, which
 * sets canBeBought and starts the picture load; OnSpriteLoaded finishes that load later. BuyFurni
 * reads the decoration and canBeBought, so both have to be set before a tap has an effect. Despawn
 * undoes the setup and hands the object back to its pool.
 */
#include "economy/stores/FurniBuyButton.h"

#include "core/catalogue/AddressablesManager.h"
#include "economy/inventory/InventoryDataController.h"
#include "economy/stores/BuyFurniUI.h"
#include "presentation/localisation/Localization.h"
#include "presentation/pools/PoolKeys.h"
#include "presentation/pools/PoolManager.h"
#include "presentation/windows/InGameNotificationsManager.h"
#include "presentation/windows/MenuController.h"
#include "progression/tutorial/SunnyAcreTutorial.h"

using TesseraFramework::MenuController;

namespace {
const std::string kNoId;
}  // namespace

const std::string& FurniBuyButton::FurniID() const { return decorationData ? decorationData->ID() : kNoId; }

bool FurniBuyButton::hasBoughtFurni() { return SunnyAcreTutorial::HasBoughtFirstFurni(); }
void FurniBuyButton::hasBoughtFurni(bool value) { SunnyAcreTutorial::SetHasBoughtFirstFurni(value); }

// A null decoration is still stored before the early return, so BuyFurni then ignores taps on the
// card.
void FurniBuyButton::SetFurniData(std::shared_ptr<DecorationData> _decorationData, int32_t _currentAmount,
                                  bool _isFirstFurni) {
    decorationData = std::move(_decorationData);
    if (!decorationData) return;
    if (price) price->SetText(std::to_string(decorationData->buyPrice));
    ShowName();
    UpdateFurniData(_currentAmount);
    isFirstFurni = _isFirstFurni;
    if (inGameNotification) {
        if (neverLocked) {
            if (GameObjectIcon()) GameObjectIcon()->SetActive(false);
        } else {
            inGameNotification->SetNotificationID(decorationData->ID());
        }
    }
    SetLockedButton();
}

void FurniBuyButton::OnEnable() {
    if (Lexicana::Localization::HasInstance()) Lexicana::Localization::Instance()->AddOnLocalizeEvent(this);
    // The card does not listen for language changes while it is disabled, so the name is written
    // again here in case the language changed meanwhile.
    ShowName();
}

void FurniBuyButton::OnDisable() {
    if (Lexicana::Localization::HasInstance())
        Lexicana::Localization::Instance()->RemoveOnLocalizeEvent(this);
}

void FurniBuyButton::ShowName() {
    if (furniName && decorationData) furniName->SetText(decorationData->DisplayName());
}

engine::GameObject* FurniBuyButton::GameObjectIcon() const {
    return inGameNotification ? inGameNotification->notificationIcon() : nullptr;
}

void FurniBuyButton::UpdateFurniData(int32_t newAmount) {
    currentAmount = newAmount;
    if (price && decorationData) price->SetText(std::to_string(decorationData->buyPrice));
    // An amount of zero or less shows no number: the paged sections pass 0 and get a blank text,
    // the offer row passes 1 and gets "1".
    if (currentAmountText)
        currentAmountText->SetText(newAmount <= 0 ? std::string() : std::to_string(newAmount));
}

void FurniBuyButton::SetLockedButton() {
    if (lockImage) lockImage->SetActive(false);
    if (!decorationData) return;
    // Discovery matters only for cards with neverLocked off; with it on, the inventory is not
    // asked.
    const bool locked =
        !neverLocked &&
        !InventoryDataController::Instance()->MyInventoryData().IsDecorationDiscovered(FurniID());
    if (locked) {
        if (lockImage) lockImage->SetActive(true);
        if (furniImage) furniImage->SetEnabled(false);
        if (priceContainer) priceContainer->SetActive(false);
        canBeBought = false;
        return;
    }
    if (furniImage) {
        furniImage->SetEnabled(true);
        // The same card can be filled again without a Despawn, as when a section turns its page,
        // so the earlier picture is let go before the next load starts.
        ReleasePicture();
        pictures_.Load(this, decorationData->gameFrontSprite,
                       [this](std::shared_ptr<engine::Sprite> sprite) { OnSpriteLoaded(std::move(sprite)); });
    }
    if (priceContainer) priceContainer->SetActive(true);
    canBeBought = true;
}

void FurniBuyButton::OnSpriteLoaded(std::shared_ptr<engine::Sprite> sprite) {
    if (!sprite || !furniImage) return;
    furniImage->SetSprite(std::move(sprite));
    loadedPicture_ = true;
}

void FurniBuyButton::BuyFurni() {
    // Not set up by the furniture store window (a main store button on the shared template), or
    // locked.
    if (!decorationData || !canBeBought) return;
    // Until the first furniture has been bought, only a card marked as the first decoration opens
    // the dialog; a tap on another card goes straight to the badge step below.
    if (hasBoughtFurni() || isFirstFurni) {
        MenuController* menus = MenuController::Instance();
        menus->ShowWindow(BuyFurniUI::kWindowId, false, -1, -1.0f);
        // The dialog gets its data after ShowWindow, with the owned amount from the inventory and
        // the offered amount from this card as separate values.
        if (auto* dialog = dynamic_cast<BuyFurniUI*>(menus->GetWindowByID(BuyFurniUI::kWindowId))) {
            dialog->SetData(
                decorationData, furniImage ? furniImage->sprite() : nullptr,
                InventoryDataController::Instance()->MyInventoryData().GetDecorationAmount(FurniID()),
                currentAmount, decorationData->rarityType, decorationData->GridSize,
                decorationData->tileContent, isFirstFurni);
        }
    }
    if (!neverLocked) SetNotification();
}

void FurniBuyButton::SetNotification() {
    InGameNotificationsManager* badges = InGameNotificationsManager::Instance();
    if (badges == nullptr || !badges->ExistNotification(FurniID())) return;
    badges->DeleteNotification(FurniID());
    badges->Sync();
}

void FurniBuyButton::EnableButton(bool isEnabled) { gameObject()->SetActive(isEnabled); }

void FurniBuyButton::ReleasePicture() {
    pictures_.Forget();
    // loadedPicture_ is set only when a sprite has arrived and is cleared here, so a second call
    // before the next arrival releases nothing.
    if (loadedPicture_ && furniImage) AddressablesManager::Release(furniImage.get());
    loadedPicture_ = false;
}

void FurniBuyButton::Despawn() {
    ReleasePicture();
    if (furniImage) furniImage->SetSprite(nullptr);
    // Forgotten, so the next owner of this pooled button decides what a tap does.
    decorationData.reset();
    isFirstFurni = false;
    canBeBought = true;
    PoolManager* pools = PoolManager::Instance();
    if (pools != nullptr && pools->Pools.Contains(PoolKeys::UIFurniBuyButtonPoolKey)) {
        pools->GetTemplatePool(PoolKeys::UIFurniBuyButtonPoolKey).Despawn(gameObject());
    } else {
        gameObject()->SetActive(false);
    }
}
