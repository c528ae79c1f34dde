/*
 * Declares the store entry of a sale stand: the widgets it fills, the record it shows, and the
 * state that links refreshing with buying. SetStandData comes first, then UpdateUI, which fills
 * the widgets and settles canBeBought; BuyStand relies on both. The picture arrives later through
 * a callback, and loadedPicture_ remembers whether a sprite has to be given back.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/catalogue/PictureLoads.h"
#include "core/records/SaleStandData.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// One sale stand of the seed store's stand section: its picture, its price, its lock and unlock
// level, and the stands bought during this visit of the store.
class SaleStandUI_Item : public engine::MonoBehaviour {
public:
    static constexpr const char* BUY_VEGETABLE_STAND = "Buy_Vegetable_Stand";
    static constexpr const char* BUY_FLOWER_STAND = "Buy_Flower_Stand";
    static constexpr const char* BUY_FRUIT_STAND = "Buy_Fruit_Stand";
    static constexpr const char* BUY_CEREAL_STAND = "Buy_Cereal_Stand";
    static constexpr const char* BUY_NOT_FOUND_STAND = "Buy_NotFound_Stand";
    static constexpr const char* ITEM_ID_PARAMETER_NAME = "item_id";
    static constexpr const char* TOTAL_BOUGHT_PARAMETER_NAME = "total_bought";

    engine::Ref<engine::ui::Image> standImage;
    engine::Ref<engine::ui::Image> unlockedImage;
    engine::Ref<engine::ui::Text> priceText;
    engine::Ref<engine::GameObject> blockedContainer;
    engine::Ref<engine::ui::Text> levelToUnlockText;
    engine::Ref<engine::ui::Text> currentBoughtAmount;
    engine::Ref<engine::GameObject> selectedFrame;
    engine::Ref<engine::GameObject> lockedFrame;
    engine::Ref<engine::GameObject> currentBoughtObject;
    engine::Ref<engine::GameObject> coinsContainer;
    std::shared_ptr<SaleStandData> myStandData;
    // Purchases since the last ResetSelectedFrame, not stands owned; the owned amount is kept in
    // the inventory data.
    int32_t currentStandsBought = 0;
    // Follows the unlock state alone, through SetLockedFrame; BuyStand checks the coins
    // separately.
    bool canBeBought = false;

    // The analytics event of a purchase of a stand of that category.
    static const char* EventNameFor(HarvestableConstants::ProductCategory category);

    // Stores the record without redrawing: the widgets keep their former content until UpdateUI
    // runs.
    void SetStandData(std::shared_ptr<SaleStandData> standData) { myStandData = std::move(standData); }
    void UpdateUI();
    void SetLockedFrame();
    void OnFinishSpriteLoad(std::shared_ptr<engine::Sprite> standSprite);
    void BuyStand();
    void EnableSelectedFrame(bool isSelected);
    void ResetSelectedFrame();
    void SpawnStandsAmount(int32_t buyAmount);

private:
    void ReleasePicture();

    // Set by OnFinishSpriteLoad and cleared by ReleasePicture, so one load is matched by one
    // release.
    bool loadedPicture_ = false;
    PictureLoads pictures_;
};
