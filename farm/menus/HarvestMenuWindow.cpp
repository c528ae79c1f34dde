#include "farm/menus/HarvestMenuWindow.h"

#include <cmath>

#include "core/startup/GameData.h"
#include "core/time/MyTimer.h"
#include "economy/wallet/CurrencyManager.h"
#include "economy/wallet/CurrencyUI.h"
#include "engine/base/Debug.h"
#include "engine/render/Camera.h"
#include "engine/storage/Resources.h"
#include "farm/camera/CameraRefs.h"
#include "farm/objects/FarmObjectWindows.h"
#include "farm/objects/FlowerObject.h"
#include "farm/objects/TreeObject.h"
#include "farm/tilemap/FarmObjectSceneController.h"
#include "presentation/hub/Nimbo.h"
#include "services/ads/PlacementKeys.h"
#include "services/ads/PlacementReward.h"
#include "services/ads/ToolAdsManager.h"

std::string HarvestMenuWindow::FormatRemaining(float seconds) {
    const auto total = static_cast<int64_t>(std::floor(std::max(seconds, 0.0f)));
    const int64_t h = total / 3600;
    const int64_t m = total % 3600 / 60;
    const int64_t s = total % 60;
    if (total >= 3600) return std::to_string(h) + "h " + std::to_string(m) + "m " + std::to_string(s) + "s";
    if (total >= 60) return std::to_string(m) + "m " + std::to_string(s) + "s";
    return std::to_string(s) + "s";
}

FarmObject* HarvestMenuWindow::SelectedPlant() const {
    if (treeObject) return treeObject.get();
    return harvestableObject.get();
}

void HarvestMenuWindow::KeepCrop(FarmObject* farmObject) {
    auto* crop = dynamic_cast<HarvestableObject*>(farmObject);
    harvestableObject = crop;
    harvestableData = crop != nullptr ? crop->Data() : nullptr;
    auto* flower = dynamic_cast<FlowerObject*>(farmObject);
    flowerObject = flower != nullptr && harvestableData &&
                           harvestableData->harvestType == HarvestableConstants::HarvestType::Flower
                       ? flower
                       : nullptr;
    treeObject.reset();
    treeData.reset();
}

void HarvestMenuWindow::KeepTree(TreeObject* tree) {
    treeObject = tree;
    treeData = tree != nullptr ? tree->Data() : nullptr;
    harvestableObject.reset();
    harvestableData.reset();
    flowerObject.reset();
}

void HarvestMenuWindow::KeepTimers(MyTimer* harvest, MyTimer* watering) {
    harvestTimer = harvest;
    wateringTimer = watering;
}

void HarvestMenuWindow::ForgetObject() {
    harvestableObject.reset();
    harvestableData.reset();
    flowerObject.reset();
    treeObject.reset();
    treeData.reset();
}

void HarvestMenuWindow::RemoveTimers() {
    harvestTimer.reset();
    wateringTimer.reset();
}

void HarvestMenuWindow::MovePlant() {
    FarmObjectWindows::GoBack();
    FarmObjectSceneController* scene = FarmObjectSceneController::Instance();
    if (FlowerObject* flower = flowerObject.get()) {
        flower->CalculateMySpriteOffset();
        FarmObjectWindows::ShowRearrange(flower->posRearrengeUI, flower->FarmData(), true);
        if (scene != nullptr) {
            scene->SetFlowerToMove(flower);
            scene->ShowEmptyLand();
        }
    } else if (HarvestableObject* crop = harvestableObject.get()) {
        FarmObjectWindows::ShowRearrange(crop->posRearrengeUI, crop->FarmData(), true);
        if (scene != nullptr) {
            scene->SetHarvestableToMove(crop);
            scene->ShowPlowableLand();
        }
    } else if (TreeObject* tree = treeObject.get()) {
        FarmObjectWindows::ShowRearrange(tree->posTreeStatsUi, tree->FarmData(), true);
        if (scene != nullptr) {
            scene->SetTreeToMove(tree);
            scene->ShowEmptyLand();
        }
    }
    ForgetObject();
}

void HarvestMenuWindow::RecyclePlant() {
    if (FlowerObject* flower = flowerObject.get()) {
        flower->RemoveFlowerFromGrass();
    } else if (HarvestableObject* crop = harvestableObject.get()) {
        crop->RemoveFromPlot();
    } else if (TreeObject* tree = treeObject.get()) {
        tree->RemoveTreeFromGrass();
    }
    ForgetObject();
    FarmObjectWindows::GoBack();
    RemoveTimers();
}

int32_t HarvestMenuWindow::SkipCost() {
    std::shared_ptr<GameData> balance = engine::Resources::Load<GameData>(GameData::ASSET_PATH);
    return balance ? balance->defaultGemsToSkipHarvestTime : GameData{}.defaultGemsToSkipHarvestTime;
}

bool HarvestMenuWindow::HasEnoughGemsToSkip() const {
    CurrencyManager* wallet = CurrencyManager::Instance();
    return wallet != nullptr && wallet->RealGems() >= SkipCost();
}

void HarvestMenuWindow::SkipSelected() {
    // Let go of the countdowns first: completing one must not close a window of its own.
    RemoveTimers();
    if (TreeObject* tree = treeObject.get()) {
        tree->SkipTimer();
    } else if (HarvestableObject* crop = harvestableObject.get()) {
        crop->SkipTimer();
    }
    ForgetObject();
    FarmObjectWindows::GoBack();
}

void HarvestMenuWindow::SkipTimeWithGems() {
    if (!HasEnoughGemsToSkip()) {
        if (CurrencyUI* counter = CurrencyUI::instance()) counter->PlayNotEnoughGemsFeedback();
        return;
    }
    CurrencyManager::Instance()->UpdateGems(-SkipCost());
    SkipSelected();
}

void HarvestMenuWindow::SkipTimeByAD() {
    Corvane::CentrilizedManager::ToolAdsManager* ads = Nimbo::Ads();
    if (ads == nullptr) return;
    engine::Ref<HarvestMenuWindow> self = this;
    ads->ShowVideoAd(
        [self](const Corvane::CentrilizedManager::PlacementReward& reward, bool completed) {
            if (self) self->OnFinishSkipAD(reward, completed);
        },
        PlacementKeys::None);
}

void HarvestMenuWindow::OnFinishSkipAD(const Corvane::CentrilizedManager::PlacementReward& /*reward*/,
                                       bool completed) {
    if (!completed) {
        engine::Debug::LogWarning("RewardedVideo skipped.");
        return;
    }
    SkipSelected();
    engine::Debug::LogWarning("RewardedVideo completed.");
}

void AnchorWindowOver(TesseraFramework::MenuBase& window, engine::ui::RectTransform* reference,
                      engine::Vector3 world) {
    engine::Camera* camera = CameraRef::Instance() != nullptr ? CameraRef::Instance()->MainCamera() : nullptr;
    engine::ui::RectTransform* target = window.Target();
    if (camera == nullptr || reference == nullptr || target == nullptr) return;
    const engine::Vector3 v = camera->WorldToViewportPoint({world.x, world.y, 0.0f});
    const engine::Rect size = reference->rect();
    target->SetAnchoredPosition(
        {v.x * size.width - size.width / 2.0f, v.y * size.height - size.height / 2.0f});
}
