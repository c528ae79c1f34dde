#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/records/HarvestableData.h"
#include "engine/base/MathUtil.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "presentation/windows/MenuWindow.h"

// "{0:D2}:{1:D2}" of the minutes and seconds of a growth time; hours are not shown.
std::string FormatGrowTime(float seconds);

// The seed store window's dialog "BuySeeds": one seed in two fixed quantities, bought through
// the seed store at once. The dialog stays open after a purchase.
class BuySeedUI : public TesseraFramework::MenuWindow {
public:
    static constexpr const char* kWindowId = "BuySeeds";

    std::vector<engine::Ref<engine::ui::Image>> cropImages;
    engine::Ref<engine::ui::Button> buyButtonTier1;
    engine::Ref<engine::ui::Text> buyItemsTier1CountText;
    engine::Ref<engine::ui::Text> buyItemsTier1PriceText;
    int32_t BuyAmountTier1 = 1;
    engine::Ref<engine::ui::Button> buyButtonTier2;
    engine::Ref<engine::ui::Text> buyItemsTier2CountText;
    engine::Ref<engine::ui::Text> buyItemsTier2PriceText;
    int32_t BuyAmountTier2 = 5;
    engine::Ref<engine::ui::Text> currentAmountInInventory;
    engine::Ref<engine::ui::Text> cropNameText;
    std::shared_ptr<engine::Sprite> cropBagSprite;
    std::shared_ptr<engine::Sprite> flowerBagSprite;
    std::shared_ptr<engine::Sprite> treeBagSprite;
    engine::Ref<engine::ui::Text> timeToGrowText;
    engine::Ref<engine::ui::Text> experienceToGiveText;
    engine::Ref<engine::ui::Image> bagImage;
    int32_t cropPrice = 0;
    std::string seedID;
    std::shared_ptr<HarvestableData> cropData;
    std::string BUY_METHOD_1_NAME = "Tier 1";
    std::string BUY_METHOD_2_NAME = "Tier 2";

    // None when the price does not fit a wallet's coins: that tier cannot be bought.
    std::optional<int32_t> BuyPriceTier1() const {
        return engine::math::CheckedMul(cropPrice, BuyAmountTier1);
    }
    std::optional<int32_t> BuyPriceTier2() const {
        return engine::math::CheckedMul(cropPrice, BuyAmountTier2);
    }

    void SetData(std::shared_ptr<engine::Sprite> cropSprite, std::shared_ptr<HarvestableData> _cropData);
    void SetBagSprite();
    void SetCropTime();
    void UpdateUI();
    void BuySeedsTier1();
    void BuySeedsTier2();
    void SpawnCropsAmount(int32_t buyAmount);

private:
    void BuyTier(int32_t amount, const std::string& method);
};
