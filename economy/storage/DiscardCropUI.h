#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "presentation/windows/MenuWindow.h"

// The window "DiscardCrop": how many units of one product to throw away, between 1 and the
// amount held when it opened.
class DiscardCropUI : public TesseraFramework::MenuWindow {
public:
    static constexpr const char* kWindowId = "DiscardCrop";

    engine::Ref<engine::ui::Image> cropImage;
    engine::Ref<engine::ui::Text> currentCropAmountText;
    engine::Ref<engine::ui::Text> cropsToDiscardAmountText;
    int32_t maxCropAmount = 0;
    int32_t currentCropAmount = 0;
    int32_t currentCropsToDiscard = 1;
    std::string cropID;

    void SetCropData(std::string id, int32_t amount, std::shared_ptr<engine::Sprite> cropSprite);
    void IncreaseCropAmount();
    void DecreaseCropAmount();
    // Takes the units out and saves the inventory at once, so a quit right after cannot bring
    // them back; then goes back to the previous window.
    void DiscardCrops();

private:
    void WriteCount();
};
