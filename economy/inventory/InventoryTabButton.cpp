/*
 * Keeps a tab's selected flag and repaints its overlay and icon when the flag changes or is set
 * for the first time.
 */
#include "economy/inventory/InventoryTabButton.h"

void InventoryTabButton::IsSelected(bool value) {
    if (value == _isSelected && _initialized) return;
    _isSelected = value;
    HandleSelectedState();
    _initialized = true;
}

void InventoryTabButton::HandleSelectedState() {
    if (selectedOverlay) selectedOverlay->SetActive(!_isSelected);
    if (iconImage) iconImage->SetColor(_isSelected ? selectedColor : deselectedColor);
}
