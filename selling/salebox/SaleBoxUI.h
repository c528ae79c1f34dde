#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "economy/inventory/FarmObjectInventorySaveData.h"
#include "engine/base/Color.h"
#include "engine/base/Event.h"
#include "engine/base/Vector3.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "presentation/windows/MenuWindow.h"
#include "selling/salebox/SaleBox_AvailableItem.h"
#include "selling/salebox/SaleBox_ItemSlot.h"

// The window "SaleBox": the stored products to pick from and the box's slots. Each product picked
// fills the next slot with as many units as the box takes of one product; sending closes the
// window, and once it has hidden the products leave the inventory, the coins are paid and the
// motorbike takes the box away.
class SaleBoxUI : public TesseraFramework::MenuWindow {
public:
    static constexpr const char* kWindowId = "SaleBox";

    engine::Event<void()> OnUpdateOnSaleItems;
    engine::Ref<engine::ui::Text> saleCoinsText;
    engine::Ref<engine::Transform> availableItemsContainer;
    std::string availableItemPoolKey = "AvailableItem_SaleBox";
    std::vector<engine::Ref<SaleBox_ItemSlot>> itemSlots;
    engine::Vector3 coinViewportSpawnPoint{0.5f, 0.5f, 0.0f};
    engine::Ref<engine::ui::Button> sendButton;
    engine::Ref<engine::ui::Button> duplicateAdButton;
    engine::Color disableAdButtonColor = engine::Color::white;
    engine::Color enableAdButtonColor = engine::Color::white;
    engine::Ref<engine::ui::Text> duplicateCoinsText;

    std::vector<std::shared_ptr<FarmObjectInventorySaveData>> availableProductList;
    std::vector<std::shared_ptr<FarmObjectInventorySaveData>> onSaleProductList;
    std::vector<engine::Ref<SaleBox_AvailableItem>> spawnedAvailableItemsUI;
    int32_t saleCoins = 0;
    bool isSelling = false;

    int32_t maxSalesByProduct() const;
    int32_t onSaleProductsCount() const { return static_cast<int32_t>(onSaleProductList.size()); }
    // Units in the slots, over every product.
    int32_t onSaleUnitsCount() const;

    void OnStartShowingWindow();
    void OnFinishHidingWindow();
    void InitData();
    void UpdateUI();
    void AddProductOnSale(const std::string& productId);
    void RemoveProductOnSale(const std::string& productId);
    void OnClickAvailableItem(SaleBox_AvailableItem* availableItem);
    void OnClickSlotItem(SaleBox_ItemSlot* slotItem);
    // The send button.
    void OnClickSaleButton();
    // The double-by-video button.
    void DuplicateSaleBox();
    void EnableDuplicateBox();
    void SendSaleBox();
    void ClearData();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    SaleBox_AvailableItem* FindListed(const std::string& id) const;
};
