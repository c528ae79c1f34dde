#include "farm/menus/HarvestStatUI.h"

#include <string>

#include "core/catalogue/AddressablesManager.h"
#include "core/startup/GameData.h"
#include "core/time/MyTimer.h"
#include "engine/storage/Resources.h"
#include "farm/objects/CropTypeSpriteController.h"
#include "farm/objects/FlowerObject.h"
#include "farm/objects/TreeObject.h"
#include "farm/tilemap/FarmObjectSceneController.h"
#include "presentation/hub/Nimbo.h"
#include "presentation/windows/MenuController.h"
#include "services/ads/PlacementKeys.h"
#include "services/ads/ToolAdsManager.h"

namespace {
using TimerHandler = engine::Delegate<void(MyTimer*)>;
}  // namespace

void HarvestStatUI::Initialize() {
    MenuWindow::Initialize();
    OnStartHidingEvent += engine::Delegate<void()>::Bind<&HarvestStatUI::HandleStartHiding>(this);
}

void HarvestStatUI::Show(float animationTime, TesseraFramework::UITransitionType animationType,
                         float showDelay, Callback OnComplete) {
    MenuWindow::Show(animationTime, animationType, showDelay, std::move(OnComplete));
    if (skipWithGemsText) {
        std::shared_ptr<GameData> balance = engine::Resources::Load<GameData>(GameData::ASSET_PATH);
        skipWithGemsText->SetText(std::to_string(balance ? balance->defaultGemsToSkipHarvestTime : 0));
    }
}

void HarvestStatUI::Fill(const HarvestableData& data, const engine::AssetReferenceSprite& picture,
                         int32_t experience) {
    if (cropImage && picture.RuntimeKeyIsValid()) {
        engine::Ref<engine::ui::Image> image = cropImage;
        AddressablesManager::LoadAddressableAsset<engine::Sprite>(
            picture, [image](std::shared_ptr<engine::Sprite> sprite) {
                if (image && sprite) image->SetSprite(std::move(sprite));
            });
    }
    if (experienceToGiveText) experienceToGiveText->SetText("+" + std::to_string(experience));
    if (cropTypeIcon)
        if (CropTypeSpriteController* icons = CropTypeSpriteController::instance())
            cropTypeIcon->SetSprite(icons->GetIconByHarvestableType(data.productType));
    UpdateTimers();
    if (cropNameText) cropNameText->SetText(data.DisplayName());
    if (cropDescriptionText) cropDescriptionText->SetText(data.DisplayDescription());
    if (MyTimer* timer = harvestTimer.get())
        timer->OnUpdateTimer += TimerHandler::Bind<&HarvestStatUI::OnUpdateHarvestingTimer>(this);
    if (gemsSkipButton) gemsSkipButton->SetInteractable(HasEnoughGemsToSkip());
    if (adSkipButton) {
        Corvane::CentrilizedManager::ToolAdsManager* ads = Nimbo::Ads();
        const bool video = ads != nullptr && ads->IsAdCappedAvailable(PlacementKeys::None);
        if (engine::ui::Image* image = adSkipButton->image())
            image->SetColor(video ? enabledAdButtonColor : disabledAdButtonColor);
        adSkipButton->SetInteractable(video);
    }
}

void HarvestStatUI::SetData(FarmObject* farmObject, MyTimer* harvest, MyTimer* watering) {
    RemoveTimers();
    KeepCrop(farmObject);
    KeepTimers(harvest, watering);
    if (harvestableData)
        Fill(*harvestableData, harvestableData->ripeningSprite, harvestableData->experienceToGive());
}

void HarvestStatUI::SetTreeData(TreeObject* tree, MyTimer* harvest, MyTimer* watering) {
    RemoveTimers();
    KeepTree(tree);
    KeepTimers(harvest, watering);
    if (treeData) Fill(*treeData, treeData->ripeningCropTreeSprite, treeData->experienceToGive());
}

void HarvestStatUI::OnUpdateHarvestingTimer(MyTimer* /*timer*/) { UpdateTimers(); }

void HarvestStatUI::UpdateTimers() {
    if (MyTimer* timer = harvestTimer.get()) {
        const float r = timer->RemainingTime();
        if (harvestTimeText) harvestTimeText->SetText(FormatRemaining(r));
        if (harvestBarTimeImage) harvestBarTimeImage->SetFillAmount(timer->TimerPercentage());
        if (r <= 0.0f) {
            RemoveTimers();
            if (TesseraFramework::MenuController* menus = TesseraFramework::MenuController::Instance())
                menus->GoBack();
            return;
        }
    }
    // Plants without a watering countdown show nothing for it.
    MyTimer* watering = wateringTimer.get();
    if (watering == nullptr) return;
    const float w = watering->RemainingTime();
    if (wateringTimeText) wateringTimeText->SetText(FormatRemaining(w));
    if (waterBarTimeImage) waterBarTimeImage->SetFillAmount(1.0f - watering->TimerPercentage());
    if (waterButton) waterButton->SetInteractable(w <= 0.0f);
}

void HarvestStatUI::RemoveTimers() {
    if (MyTimer* timer = harvestTimer.get())
        timer->OnUpdateTimer -= TimerHandler::Bind<&HarvestStatUI::OnUpdateHarvestingTimer>(this);
    HarvestMenuWindow::RemoveTimers();
}

void HarvestStatUI::WaterPlant() {
    if (HarvestableObject* crop = harvestableObject.get()) crop->WaterPlant();
}

void HarvestStatUI::HandleStartHiding() {
    if (FarmObjectSceneController* scene = FarmObjectSceneController::Instance()) scene->ExitEditMode();
}

void HarvestStatUI::HandleCompleteHideAnimation() {
    MenuWindow::HandleCompleteHideAnimation();
    ForgetObject();
    if (cropImage) AddressablesManager::Release(cropImage.get());
    RemoveTimers();
}
