#pragma once

#include <cstdint>
#include <vector>

#include "economy/framework/InventoryItemBase.h"
#include "economy/framework/ItemLogWindow.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Text.h"

// The paged item log of one record: every item of the record with the amount owned.
namespace Corvane::Inventory::UI {

class InventoryLogWindow;

class InventoryLogSlot : public ItemLogCore {
public:
    engine::Ref<engine::ui::Text> label;
    engine::Ref<InventoryLogWindow> window;

    void Configure(int32_t i, int32_t startIndex) override;
    void DisableSlot() override;
    // The item shown, -1 while the slot is off.
    int32_t shownIndex = -1;
};

class InventoryLogPage : public ItemLogPageCore<InventoryLogWindow, InventoryLogSlot> {
public:
    int32_t PageLimit() override;
    int32_t TotalSlots() override { return static_cast<int32_t>(slots().size()); }
    int32_t TotalItems() override;
};

class InventoryLogWindow : public ItemLogGridWindow<InventoryLogPage, InventoryLogSlot, InventoryLogWindow> {
public:
    eInventoryType inventory = eInventoryType::Items;

    int32_t TotalOrderedItems() override;
    InventoryItemBase* ItemAt(int32_t index);
    // Draws every page again (after a purchase or a sale).
    void Refresh();

protected:
    void Start() override;
    // Amounts change from purchases, sales and tools alike; a log of a few slots simply follows
    // them every frame.
    void LateUpdate() override { Refresh(); }
};

}  // namespace Corvane::Inventory::UI
