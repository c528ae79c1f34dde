/*
 * Shows or hides the tab's selected frame and passes its filter to the storage window when
 * clicked.
 */
#include "economy/storage/StorageFilterButton.h"

#include "economy/storage/StorageUI.h"

void StorageFilterButton::SetSelected(bool selected) {
    if (selectedFrame) selectedFrame->SetActive(selected);
}

void StorageFilterButton::ApplyFilter() {
    if (StorageUI* window = storageUI.get()) window->ChangeFilter(buttonFilter);
}
