#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/catalogue/PictureLoads.h"
#include "core/records/HarvestableData.h"
#include "engine/base/Vector3.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "presentation/windows/InGameNotification.h"
#include "presentation/windows/MenuButton.h"

class SeedStoreUI;

// One seed bag of the seed store window: buys one seed for coins, shows the lock and unlock level
// of a seed the level has not unlocked, what the player owns and what was bought since opening.
class SeedBagUI : public engine::MonoBehaviour {
public:
    engine::Ref<engine::ui::Image> typeIconImage;
    engine::Ref<engine::ui::Image> cropImage;
    engine::Ref<engine::ui::Text> seedPrice;
    engine::Ref<TesseraFramework::MenuButton> menuButton;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    engine::Ref<InGameNotification> inGameNotification;
    engine::Ref<engine::GameObject> coinsContainer;
    engine::Ref<engine::GameObject> informationButton;
    engine::Ref<engine::ui::Image> categoryImage;
    engine::Ref<engine::ui::Text> currentAmountText;
    engine::Ref<engine::GameObject> amountParentObject;
    engine::Ref<engine::ui::Text> levelToUnlockText;
    engine::Ref<engine::ui::Text> currentBoughtAmount;
    engine::Ref<engine::GameObject> selectedFrame;
    engine::Ref<engine::GameObject> currentBoughtObject;
    std::string cropID;
    std::shared_ptr<HarvestableData> cropData;
    engine::Ref<engine::ui::Button> buyButton;
    engine::Ref<engine::GameObject> lockImage;
    int32_t currentSeedsBought = 0;
    std::string BUY_METHOD_1_NAME = "Tier 1";

    void InitData();
    void SetBagData(std::shared_ptr<HarvestableData> seed);
    void SetSeedsAmount();
    void EnableBag(bool isEnabled);
    void UpdateBagPrice() {}
    void UpdateSeedBagAmount(int32_t newMaxAmount);
    void EnableSelectedFrame();
    void SetNotification();
    void SpawnCropsAmount(int32_t amount);
    void OnCropSpriteLoad(std::shared_ptr<engine::Sprite> sprite);
    void OnSeedBought(const std::string& boughtID);
    void ResetSeedCount() { currentSeedsBought = 0; }
    void BuySeed();
    void OpenSeedInfoScreen();

private:
    void ReleasePicture();

    bool loadedPicture_ = false;
    PictureLoads pictures_;
};

// Raises a bag above its neighbours while it is selected (a finger held on it): its canvas then
// draws on its own over the interface, and the bag takes `liftedScale`. Deselected, it draws
// with its window again at its own size; a bag put away while selected is deselected.
class SeedBagSortController : public engine::MonoBehaviour {
public:
    engine::Ref<engine::ui::Canvas> bagCanvas;
    engine::Vector3 liftedScale{1.0f, 1.0f, 1.0f};

    void Select();
    void Deselect();

protected:
    void OnDisable() override;

private:
    bool selected_ = false;
};
