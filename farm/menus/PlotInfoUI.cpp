#include "farm/menus/PlotInfoUI.h"

#include <string>

#include "core/startup/GameData.h"
#include "economy/wallet/CurrencyManager.h"
#include "economy/wallet/CurrencyUI.h"
#include "engine/runtime/Transform.h"
#include "engine/storage/Resources.h"
#include "engine/ui/RectTransform.h"
#include "farm/tilemap/FarmObjectSceneController.h"
#include "presentation/windows/MenuController.h"

namespace {

std::shared_ptr<GameData> Balance() { return engine::Resources::Load<GameData>(GameData::ASSET_PATH); }

void Write(const engine::Ref<engine::ui::Text>& label, const std::string& text) {
    if (label) label->SetText(text);
}

void ShowButton(const engine::Ref<engine::GameObject>& button, bool shown) {
    if (button) button->SetActive(shown);
}

void GoBack() {
    if (auto* menus = engine::FindObjectOfType<TesseraFramework::MenuController>()) menus->GoBack();
}

}  // namespace

void PlotInfoUI::SetData(bool bareGround) {
    std::shared_ptr<GameData> balance = Balance();
    if (priceText) priceText->SetColor(engine::Color::black);
    if (bareGround) {
        Write(priceText, "-$" + std::to_string(balance ? balance->GetNewPlotPrice() : 0));
        Write(actionText, "Plow");
        Write(titleText, "Plot");
        Write(descriptionText, "A tiny square");
        if (currentLandImage) currentLandImage->SetSprite(emptyLandSprite);
        if (actionIcon) actionIcon->SetSprite(plowIcon);
        if (plowButton) TargetAnimation = plowButton->GetComponent<engine::ui::RectTransform>();
    } else {
        Write(priceText, "+$" + std::to_string(balance ? balance->GetRecyclePlotPrice() : 0));
        Write(actionText, "Recycle");
        Write(titleText, "Plowed Land");
        Write(descriptionText, "Ready to plant!");
        if (currentLandImage) currentLandImage->SetSprite(plowedLandSprite);
        if (actionIcon) actionIcon->SetSprite(recycleIcon);
        if (trashButton) TargetAnimation = trashButton->GetComponent<engine::ui::RectTransform>();
    }
    ShowButton(plowButton, bareGround);
    ShowButton(toFurnitureButton, bareGround);
    ShowButton(trashButton, !bareGround);
    ShowButton(toCropsButton, !bareGround);
}

void PlotInfoUI::SetButtonPosition(bool bareGround, engine::Vector3 world) {
    const engine::Ref<engine::GameObject>& button = bareGround ? plowButton : trashButton;
    if (button) button->transform()->SetPosition(world);
}

void PlotInfoUI::PlowLandButton() {
    std::shared_ptr<GameData> balance = Balance();
    const int32_t price = balance ? balance->GetNewPlotPrice() : 0;
    CurrencyManager* wallet = CurrencyManager::Instance();
    if (wallet->RealCoins() < price) {
        if (CurrencyUI* counter = CurrencyUI::instance()) counter->PlayNotEnoughCoinsFeedback();
        return;
    }
    wallet->UpdateCoins(-price);
    GoBack();
    if (FarmObjectSceneController* farm = FarmObjectSceneController::Instance()) farm->PlowLandOnTile();
}

void PlotInfoUI::RecycleButton() {
    std::shared_ptr<GameData> balance = Balance();
    // Read before the plot is gone: the refund is a share of what the last plot cost.
    const int32_t refund = balance ? balance->GetRecyclePlotPrice() : 0;
    GoBack();
    FarmObjectSceneController* farm = FarmObjectSceneController::Instance();
    // Paid only for a plot the farm record had: recycling ground with no saved plot pays nothing.
    if (farm != nullptr && farm->RecycleLandOnTile()) CurrencyManager::Instance()->UpdateCoins(refund);
}

void PlotInfoUI::OpenInventoryButton() {
    GoBack();
    if (FarmObjectSceneController* farm = FarmObjectSceneController::Instance()) farm->OpenInventoryOnTile();
}
