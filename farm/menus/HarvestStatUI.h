#pragma once

#include "engine/base/Color.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "farm/menus/HarvestMenuWindow.h"

// The window "HarvestStats": the product's picture, name, description, experience and type,
// the growth and watering countdowns, and the skip and water buttons.
class HarvestStatUI : public HarvestMenuWindow {
public:
    engine::Ref<engine::ui::Text> cropNameText;
    engine::Ref<engine::ui::Text> cropDescriptionText;
    engine::Ref<engine::ui::Text> experienceToGiveText;
    engine::Ref<engine::ui::Text> wateringTimeText;
    engine::Ref<engine::ui::Text> harvestTimeText;
    engine::Ref<engine::ui::Text> skipWithGemsText;
    engine::Ref<engine::ui::Image> cropImage;
    engine::Ref<engine::ui::Image> cropTypeIcon;
    engine::Ref<engine::ui::Image> waterBarTimeImage;
    engine::Ref<engine::ui::Image> harvestBarTimeImage;
    engine::Ref<engine::ui::Button> gemsSkipButton;
    engine::Ref<engine::ui::Button> waterButton;
    engine::Ref<engine::ui::Button> adSkipButton;
    engine::Color enabledAdButtonColor = engine::Color::white;
    engine::Color disabledAdButtonColor{0.6f, 0.6f, 0.6f, 1.0f};

    void Show(float animationTime, TesseraFramework::UITransitionType animationType, float showDelay,
              Callback OnComplete = {}) override;
    void SetData(FarmObject* farmObject, MyTimer* harvestTimer, MyTimer* wateringTimer);
    void SetTreeData(TreeObject* tree, MyTimer* harvestTimer, MyTimer* wateringTimer);
    void UpdateTimers();
    void OnUpdateHarvestingTimer(MyTimer* timer);
    void RemoveTimers() override;
    void WaterPlant();

    void Initialize() override;
    void HandleCompleteHideAnimation() override;

private:
    void Fill(const HarvestableData& data, const engine::AssetReferenceSprite& picture, int32_t experience);
    void HandleStartHiding();
};
