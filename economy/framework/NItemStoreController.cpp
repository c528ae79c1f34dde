/*
 * Shows one store offer with its picture and price and turns a tap into a purchase. Setup binds
 * the offer and its store, Update keeps the label in step with the store's price, and OnBuy buys
 * only at the price on the label. The shown price is the state that ties them together: a negative
 * value stops the updates.
 */
#include "economy/framework/NItemStoreController.h"

#include <string>

#include "core/time/NTimeManager.h"
#include "engine/render/Sprite.h"
#include "presentation/localisation/Localization.h"

void NItemStoreControllerBase::Setup(const StoreOffer& data, NStoreControllerBase* store) {
    model = data;
    controller = store;
}

void NItemStoreController::Setup(const StoreOffer& data, NStoreControllerBase* store) {
    NItemStoreControllerBase::Setup(data, store);
    // An empty slot arrives as a null offer and looks the same as a sold one.
    if (!model || model->item == nullptr || model->IsSold()) {
        if (auto* image = itemImage.get()) image->gameObject()->SetActive(false);
        ShowSold();
        return;
    }
    ShowPrice(CurrentPrice(NTimeManager::CurrentTime()));
    if (auto* image = itemImage.get()) {
        if (model->inventoryItem != nullptr && !model->inventoryItem->sprite.empty())
            image->SetSprite(engine::Sprite::Load(model->inventoryItem->sprite));
        image->gameObject()->SetActive(true);
    }
    // Setup may run again on the same widget. A second listener would make one tap buy twice.
    if (auto* button = buyButton.get(); button != nullptr && !listening_) {
        listening_ = true;
        button->onClick.AddListener(engine::Delegate<void()>::Bind<&NItemStoreController::OnBuy>(this));
    }
}

int32_t NItemStoreController::CurrentPrice(const engine::DateTime& now) const {
    NStoreControllerBase* owner = controller.get();
    if (!model || owner == nullptr || owner->store == nullptr) return -1;
    // Asks the store for the price at this moment. The offer's own modifier was picked when the
    // offer was built and may have ended since.
    return owner->store->getPrice(model->index, now, model->IsProduct());
}

void NItemStoreController::ShowPrice(int32_t value) {
    shownPrice_ = value;
    if (auto* label = price.get()) label->SetText(std::to_string(value));
}

void NItemStoreController::ShowSold() {
    // Set before the label is looked up, so updates stop even when there is no label.
    shownPrice_ = -1;
    engine::ui::Text* label = price.get();
    if (label == nullptr) return;
    if (const Lexicana::Localization* settings = Lexicana::Localization::Instance()) {
        label->SetFont(settings->CurrentTMPFont);
        if (settings->CurrentFontMaterial) label->SetMaterial(settings->CurrentFontMaterial->GetMaterial(0));
    }
    label->SetText(Lexicana::Localization::Get(kSoldKey));
}

void NItemStoreController::Update() {
    // A modifier that starts or ends changes the price: the label follows it.
    if (shownPrice_ < 0 || !model || model->IsSold()) return;
    const int32_t now = CurrentPrice(NTimeManager::CurrentTime());
    // The label is rewritten only on a change, not on every update.
    if (now != shownPrice_) ShowPrice(now);
}

void NItemStoreController::OnBuy() {
    NStoreControllerBase* owner = controller.get();
    if (!model || owner == nullptr) return;
    if (model->IsSold()) {
        ShowSold();
        return;
    }
    // One moment serves both the price check and the purchase, so a modifier cannot start or end
    // between them.
    const engine::DateTime now = NTimeManager::CurrentTime();
    const int32_t current = CurrentPrice(now);
    if (current != shownPrice_) {
        // The price moved since it was shown: show the new one and let the player decide.
        ShowPrice(current);
        return;
    }
    // Paid and delivered first; only a purchase that went through marks the slot sold.
    const int32_t ownedBefore =
        model->inventoryItem == nullptr ? 0 : model->inventoryItem->GetUnitsFromSaveManager();
    // A refused purchase leaves the price on screen, and the player can tap again.
    if (!model->OnBuy(*owner, 1, now)) return;
    model = owner->OnBuyItem(model, current, ownedBefore);
    ShowSold();
}
