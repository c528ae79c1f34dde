#include "farm/menus/PlotInfoUI.h"

#include <string>

#include "core/startup/GameData.h"
#include "economy/wallet/CurrencyManager.h"
#include "economy/wallet/CurrencyUI.h"
#include "engine/base/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Transform.h"
#include "engine/storage/Resources.h"
#include "engine/tilemap/Tile.h"
#include "engine/ui/RectTransform.h"
#include "farm/camera/CameraRefs.h"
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

// The land picture shows the ground as the farm paints it: the picture in its tile's colour.
void ShowGround(const engine::Ref<engine::ui::Image>& image, const std::shared_ptr<engine::Sprite>& sprite,
                const FarmObjectSceneController::TileRef& tile) {
    if (!image) return;
    image->SetSprite(sprite);
    if (auto* painted = dynamic_cast<const engine::tilemap::Tile*>(tile.get()))
        image->SetColor(painted->color);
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
        FarmObjectSceneController* farm = FarmObjectSceneController::Instance();
        ShowGround(currentLandImage, emptyLandSprite, farm != nullptr ? farm->normalGrassTile : nullptr);
        if (actionIcon) actionIcon->SetSprite(plowIcon);
        AnimateRectangleOf(plowButton);
    } else {
        Write(priceText, "+$" + std::to_string(balance ? balance->GetRecyclePlotPrice() : 0));
        Write(actionText, "Recycle");
        Write(titleText, "Plowed Land");
        Write(descriptionText, "Ready to plant!");
        FarmObjectSceneController* farm = FarmObjectSceneController::Instance();
        ShowGround(currentLandImage, plowedLandSprite, farm != nullptr ? farm->plotTile : nullptr);
        if (actionIcon) actionIcon->SetSprite(recycleIcon);
        AnimateRectangleOf(trashButton);
    }
    ShowButton(plowButton, bareGround);
    ShowButton(toFurnitureButton, bareGround);
    ShowButton(trashButton, !bareGround);
    ShowButton(toCropsButton, !bareGround);
}

// The window's transitions scale the form's button. The rectangle they leave goes back to its
// full size (the window's own, shrunk when the window was first set up, would keep everything
// under it out of sight), and the new one takes over the size the transitions left, so a hidden
// window stays hidden until it is shown.
void PlotInfoUI::AnimateRectangleOf(const engine::Ref<engine::GameObject>& button) {
    auto* next = button ? button->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (next == nullptr) return;
    engine::ui::RectTransform* current = Target();
    if (current != next) {
        next->SetLocalScale(current != nullptr ? current->localScale() : engine::Vector3{0, 0, 0});
        if (current != nullptr) current->SetLocalScale({1, 1, 1});
        TargetAnimation = next;
    }
    if (details) details->transform()->SetParent(button->transform(), false);
}

void PlotInfoUI::SetButtonPosition(bool bareGround, engine::Vector3 world) {
    (void)bareGround;  // the form's button is the animated one, set by SetData
    buttonWorldAnchor = {world.x, world.y, 0.0f};
    anchored_ = true;
    PlaceButton();
}

// The window is laid out on the screen: its button goes where the camera shows the anchor, kept
// whole inside the window.
void PlotInfoUI::PlaceButton() {
    engine::Camera* camera = CameraRef::Instance() != nullptr ? CameraRef::Instance()->MainCamera() : nullptr;
    auto* area = GetComponent<engine::ui::RectTransform>();
    engine::ui::RectTransform* button = Target();
    if (camera == nullptr || area == nullptr || button == nullptr || button == area) return;
    const engine::Vector3 v = camera->WorldToViewportPoint(buttonWorldAnchor);
    const engine::Rect size = area->rect();
    const engine::Rect own = button->rect();
    const engine::Vector2 pivot = button->pivot();
    const float x =
        engine::Mathf::Clamp(v.x * size.width - 0.5f * size.width, -0.5f * size.width + pivot.x * own.width,
                             0.5f * size.width - (1.0f - pivot.x) * own.width);
    const float y = engine::Mathf::Clamp(v.y * size.height - 0.5f * size.height,
                                         -0.5f * size.height + pivot.y * own.height,
                                         0.5f * size.height - (1.0f - pivot.y) * own.height);
    button->SetAnchoredPosition({x, y});
}

void PlotInfoUI::LateUpdate() {
    if (anchored_) PlaceButton();  // the camera may pan while the window is open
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
