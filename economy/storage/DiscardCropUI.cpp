/*
 * Lets the player choose a number of units and removes that many from the inventory. SetCropData
 * must run first, as it sets the product, the upper limit and the starting count of 1.
 */
#include "economy/storage/DiscardCropUI.h"

#include <algorithm>

#include "economy/inventory/InventoryDataController.h"
#include "presentation/windows/MenuController.h"

void DiscardCropUI::SetCropData(std::string id, int32_t amount, std::shared_ptr<engine::Sprite> cropSprite) {
    cropID = std::move(id);
    currentCropAmount = amount;
    maxCropAmount = amount;
    if (currentCropAmountText) currentCropAmountText->SetText(std::to_string(amount));
    if (cropImage) cropImage->SetSprite(std::move(cropSprite));
    currentCropsToDiscard = 1;
    WriteCount();
}

void DiscardCropUI::IncreaseCropAmount() {
    // With 3 held, a step up from 3 gives min(3, 4), so the count stays 3.
    currentCropsToDiscard = std::min(maxCropAmount, currentCropsToDiscard + 1);
    WriteCount();
}

void DiscardCropUI::DecreaseCropAmount() {
    currentCropsToDiscard = std::max(1, currentCropsToDiscard - 1);
    WriteCount();
}

void DiscardCropUI::WriteCount() {
    if (cropsToDiscardAmountText) cropsToDiscardAmountText->SetText(std::to_string(currentCropsToDiscard));
}

void DiscardCropUI::DiscardCrops() {
    InventoryDataController* inventory = InventoryDataController::Instance();
    // Removal is the addition of a negative amount: a count of 2 adds -2.
    inventory->MyInventoryData().AddProducts(cropID, -currentCropsToDiscard);
    inventory->SendProductsUpdateEvent(nullptr);
    inventory->Sync();
    TesseraFramework::MenuController::Instance()->GoBack();
}
