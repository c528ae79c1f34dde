/*
 * Holds what one list entry shows and whether it is selected, and leaves the meaning of a click to
 * the listeners of its event. Changes to the flag or the save data stay unseen until UpdateUI
 * runs.
 */
#pragma once

#include <memory>
#include <string>

#include "economy/inventory/FarmObjectInventorySaveData.h"
#include "engine/base/Color.h"
#include "engine/base/Event.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// One stored product listed in the sale box window (a pooled item).
class SaleBox_AvailableItem : public engine::MonoBehaviour {
public:
    engine::Ref<engine::ui::Image> backgroundImage;
    engine::Ref<engine::ui::Image> productImage;
    engine::Ref<engine::ui::Text> counterText;
    engine::Ref<engine::GameObject> selectedIcon;
    engine::Color unselectedBackgroundColor = engine::Color::white;
    engine::Color selectedBackgroundColor = engine::Color::white;
    // Passes the entry itself, so a listener can read its product and selection.
    engine::Event<void(SaleBox_AvailableItem*)> OnClickItemEvent;

    std::shared_ptr<FarmObjectInventorySaveData> mySaveData;

    // Empty while no product is set, so ids can be compared without testing mySaveData first.
    std::string Id() const { return mySaveData ? mySaveData->DataId() : std::string(); }
    bool IsSelected() const { return isSelected; }
    // Stores the flag only; call UpdateUI afterwards to change the colour and the icon.
    void IsSelected(bool value) { isSelected = value; }

    void Init(std::shared_ptr<FarmObjectInventorySaveData> productSaveData);
    void UpdateUI();
    void OnClick();
    void OnFinishLoadingSprite(std::shared_ptr<engine::Sprite> sprite);

private:
    bool isSelected = false;
};
