#pragma once

#include <memory>
#include <string>

#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class HarvestableData;

// One product row of the window "Storage": picture, name, description and the units held.
class StorageItemUI : public engine::MonoBehaviour {
public:
    engine::Ref<engine::ui::Image> cropImage;
    engine::Ref<engine::ui::Text> cropName;
    engine::Ref<engine::ui::Text> cropDescription;
    engine::Ref<engine::ui::Text> cropAmountText;
    std::shared_ptr<HarvestableData> cropData;
    std::string harvestID;

    void InitItem(std::shared_ptr<HarvestableData> data);
    void UpdateUI();
    // The discard button: opens "DiscardCrop" for a product that has units.
    void OpenDiscardScreen();
    void Despawn();

private:
    static void HandleSpriteLoaded(engine::Ref<StorageItemUI> row, std::string forId,
                                   std::shared_ptr<engine::Sprite> sprite);
};
