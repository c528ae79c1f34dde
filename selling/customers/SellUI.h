#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/records/FeatureData.h"
#include "engine/base/Color.h"
#include "engine/base/Vector3.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Ref.h"
#include "engine/storage/AssetReference.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "presentation/windows/MenuWindow.h"

namespace Corvane::CentrilizedManager {
struct PlacementReward;
}

// The window "SellCrop", where a shop customer's order is confirmed: the crop, the amount asked
// and held, and what the sale pays. Selling closes the window; the payout starts once it has
// finished hiding. Two buttons change the customer's crop instead, after a video or for gems.
class SellUI : public TesseraFramework::MenuWindow {
public:
    static constexpr const char* kWindowId = "SellCrop";

    // The registered window, or null when the scene has none.
    static SellUI* Find();

    engine::Ref<engine::ui::Image> neededCropImage;
    engine::Ref<engine::ui::Text> neededAmountText;
    engine::Ref<engine::ui::Text> experienceText;
    engine::Ref<engine::ui::Text> coinsText;
    engine::Ref<engine::ui::Text> cropNameText;
    engine::Ref<engine::ui::Text> currentAmountText;
    engine::Ref<engine::ui::Text> ticketsToGiveText;
    engine::Ref<engine::ui::Image> checkmarkImage;
    engine::Ref<engine::ui::Button> sellButton;
    std::shared_ptr<engine::Sprite> greenCheckmarkSprite;
    std::shared_ptr<engine::Sprite> redCheckmarkSprite;
    engine::Color redColor = engine::Color::red;
    engine::Color greenColor = engine::Color::green;
    engine::Ref<engine::ui::Button> skipButton;
    // The gem re-roll's button; offered only while a re-roll can change the crop.
    engine::Ref<engine::ui::Button> gemsSkipButton;
    engine::Ref<engine::ui::Text> gemsToSkipCustomerText;
    engine::AssetLink<FeatureData> furniFeatureData;
    engine::Ref<engine::GameObject> furniTicketsObject;

    int32_t customerID = 0;
    int32_t coinsToGive = 0;
    int32_t experienceToGive = 0;
    std::string cropID;
    int32_t cropAmountNeeded = 0;
    int32_t ticketsToGive = 0;
    engine::Vector3 particleSpawnPosition{};
    bool isSellingToClient = false;
    bool areFurnisUnlocked = false;

    void SetHarvestData(int32_t newCustomerID, const std::string& cropId, const std::string& cropName,
                        std::shared_ptr<engine::Sprite> cropSprite, int32_t amountNeeded, int32_t coinsGiven,
                        int32_t experienceGiven, engine::Vector3 particleSpawnPos, int32_t newTicketsToGive);
    // The crop's picture, once it has loaded, when the window still holds that customer's order.
    void UpdateCropPicture(int32_t forCustomerID, std::shared_ptr<engine::Sprite> cropSprite);
    void CheckForCropAmount();
    bool CanSellProduct() const;
    // Whether another unlocked crop exists for this order.
    bool CanRerollOrder() const;

    void GivePlantToClient();
    void DiscardCustomer();
    void DiscardClientWithGems();
    void OnDiscardCustomerAdFinished(bool completed);

    void Initialize() override;
    void HandleCompleteHideAnimation() override;
    void OnStartShowingWindow() {}
    void OnStartHiding() {}
    void OnFinishHiding() {}

private:
    int32_t GemsPrice() const;
    void Reroll();
};
