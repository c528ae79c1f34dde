/*
 * Keeps the state of one slot: a product record and a separate flag that says whether the slot is
 * taken. The two are set independently, and the slot counts as filled on screen only when both are
 * present and UpdateUI has run.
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

// One slot of the sale box: empty, or a product with the units put into the box.
class SaleBox_ItemSlot : public engine::MonoBehaviour {
public:
    engine::Ref<engine::ui::Image> backgroundImage;
    engine::Ref<engine::ui::Image> productImage;
    engine::Ref<engine::ui::Text> counterText;
    engine::Ref<engine::GameObject> usingSlotIcon;
    engine::Color availableBackgroundColor = engine::Color::white;
    engine::Color usedBackgroundColor = engine::Color::white;
    // Already loaded sprite for the empty look, unlike the product icons, which are loaded when a
    // filled slot is drawn.
    std::shared_ptr<engine::Sprite> availableIconSprite;
    engine::Event<void(SaleBox_ItemSlot*)> OnClickItemEvent;

    // Its quantity is what the filled slot shows as its counter.
    std::shared_ptr<FarmObjectInventorySaveData> mySaveData;

    std::string Id() const { return mySaveData ? mySaveData->DataId() : std::string(); }
    bool IsUsingSlot() const { return isUsingSlot; }
    // Changes the flag only; neither mySaveData nor the picture follows until other calls update
    // them.
    void IsUsingSlot(bool value) { isUsingSlot = value; }

    void Init(std::shared_ptr<FarmObjectInventorySaveData> productSaveData);
    void UpdateUI();
    void OnClick();
    void OnFinishLoadingSprite(std::shared_ptr<engine::Sprite> sprite);

private:
    bool isUsingSlot = false;
};
