#pragma once

#include <cstdint>

#include "engine/base/Color.h"
#include "engine/base/Event.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Image.h"

// A tab of the inventory window; its buttonIndex is the filter it selects.
class InventoryTabButton : public engine::MonoBehaviour {
public:
    engine::Event<void(InventoryTabButton*)> OnTabButtonClick;
    int32_t buttonIndex = 0;
    engine::Color selectedColor{1, 1, 1, 1};
    engine::Color deselectedColor{0.5f, 0.5f, 0.5f, 1};
    engine::Ref<engine::ui::Image> iconImage;
    // Shown while the tab is not selected.
    engine::Ref<engine::GameObject> selectedOverlay;

    void OnButtonClick() { OnTabButtonClick.Invoke(this); }
    bool IsSelected() const { return _isSelected; }
    void IsSelected(bool value);
    void HandleSelectedState();

private:
    bool _isSelected = false;
    bool _initialized = false;
};
