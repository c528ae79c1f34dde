/*
 * Shows one record's items and their owned amounts in a paged grid. The window looks its record up
 * by inventory type on each call, the pages take their item total from the window, and each slot
 * asks it for the item at its index. Start numbers the pages before the first drawing; later
 * refreshes only redraw them.
 */
#include "economy/framework/InventoryLogWindow.h"

#include <string>

#include "economy/framework/InventoryRecordBase.h"

namespace Corvane::Inventory::UI {

void InventoryLogSlot::Configure(int32_t i, int32_t startIndex) {
    shownIndex = startIndex + i;
    gameObject()->SetActive(true);
    InventoryLogWindow* owner = window.get();
    const InventoryItemBase* item = owner == nullptr ? nullptr : owner->ItemAt(shownIndex);
    if (auto* text = label.get(); text != nullptr && item != nullptr)
        text->SetText(item->objectName + " x" + std::to_string(item->GetUnitsFromSaveManager()));
}

void InventoryLogSlot::DisableSlot() {
    shownIndex = -1;
    gameObject()->SetActive(false);
}

int32_t InventoryLogPage::PageLimit() {
    const int32_t perPage = TotalSlots();
    const int32_t total = TotalItems();
    // Also keeps a zero slot count out of the division below.
    if (perPage <= 0 || total <= 0) return 0;
    // Rounds up, then subtracts one because pages count from 0: 10 items at 4 per page give 13 / 4
    // - 1 = 2, and 8 items give 1.
    return (total + perPage - 1) / perPage - 1;
}

int32_t InventoryLogPage::TotalItems() {
    InventoryLogWindow* window = ParentWindow();
    return window == nullptr ? 0 : window->TotalOrderedItems();
}

int32_t InventoryLogWindow::TotalOrderedItems() {
    InventoryRecordBase* record = InventoriesRecord::GetInventoryDictionary(inventory);
    return record == nullptr ? 0 : record->GetTotalItems();
}

InventoryItemBase* InventoryLogWindow::ItemAt(int32_t index) {
    InventoryRecordBase* record = InventoriesRecord::GetInventoryDictionary(inventory);
    if (record == nullptr || index < 0 || index >= record->GetTotalItems()) return nullptr;
    return &record->inventoryObjects[static_cast<size_t>(index)];
}

void InventoryLogWindow::Refresh() {
    for (auto& page : pages)
        if (InventoryLogPage* p = page.get()) p->DrawItems();
}

void InventoryLogWindow::Start() {
    ItemLogGridWindow::Start();
    // The pages start on consecutive pages, the first at the centre.
    for (size_t i = 0; i < pages.size(); ++i)
        if (InventoryLogPage* p = pages[i].get()) p->CurrentPage(static_cast<int32_t>(i));
    Refresh();
}

}  // namespace Corvane::Inventory::UI
