/*
 * Ties together the window that lists unplaced items and the button that opens it. The public
 * references are the scene parts the window drives, and the code skips those left empty. Most
 * behaviour turns on currentFilter: FilterInventory writes it, while UpdateUI and
 * UpdateStoreButton only read it, so they show the old filter if called first.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "economy/inventory/InventoryFilter.h"
#include "engine/base/Event.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "presentation/windows/MenuWindow.h"
#include "presentation/windows/UIButton.h"

class DraggableItem;
class FarmObjectData;
class FeatureData;
class InventoryFarmObjectsContainer;
class InventoryTabButton;
namespace engine::input {
class Finger;
}

// The inventory window "Inventory": what the player owns but has not placed, as a paged grid
// under a seeds tab and a decorations tab. A cell dragged out of the grid goes to the farm
// builder; the window slides away while the finger is on the farm.
class InventoryUI : public TesseraFramework::MenuWindow {
public:
    static constexpr const char* kWindowId = "Inventory";
    static constexpr const char* kStoreWindowId = "MainStore";

    engine::Ref<engine::GameObject> harvestableStoreIcon;
    engine::Ref<engine::GameObject> decorationsStoreIcon;
    engine::Ref<engine::ui::Text> titleInventory;
    engine::Ref<engine::ui::Text> pageText;
    // Passed to the container on each refill, together with HasPageItemLimit.
    int32_t MaxPageItems = 3;
    bool HasPageItemLimit = true;
    engine::Ref<InventoryTabButton> cropsTabButton;
    engine::Ref<InventoryTabButton> furnitureTabButton;
    // Only its height is used: the window moves to this y during a drag.
    engine::Ref<engine::ui::RectTransform> draggingPosition;
    // Seconds for the slide aside and for the slide back.
    float timeMovingWhenDragging = 0.3f;
    // The features whose notification is deleted when the window opens on the matching filter;
    // with null, no notification is looked up.
    std::shared_ptr<FeatureData> seedInventoryFeatureData;
    std::shared_ptr<FeatureData> furniInventoryFeatureData;
    engine::Event<void()> OnUpdateInventoryType;
    engine::Event<void()> OnUpdateInventoryFilter;
    engine::Ref<InventoryFarmObjectsContainer> itemsContainer;
    engine::Ref<engine::ui::CanvasGroup> DragAndDropHandCanvasGroup;

    InventoryFilter CurrentFilter() const { return currentFilter; }
    InventoryFarmObjectsContainer* ItemsContainer() const { return itemsContainer.get(); }

    void OnClickInventoryButton(InventoryFilter buttonDefaultFilter);
    void OpenInventoryAndConfig(InventoryFilter newFilter);
    void ShowInventory();
    void FilterInventory(InventoryFilter filter);
    void UpdateUI();
    void UpdateStoreButton();
    void ShowAvailableLands(InventoryFilter filter);
    void HideAvailableLands();
    // Needs only the list and the shared inventory data, and leaves the given list unchanged.
    static std::vector<std::shared_ptr<FarmObjectData>> GetItemsWithAmountFirst(
        const std::vector<std::shared_ptr<FarmObjectData>>& list);

    void OnClickLeftPage();
    void OnClickRightPage();
    void GoToStore();

    void Initialize() override;
    void Hide(float animationTime, TesseraFramework::UITransitionType animationType,
              Callback OnComplete = {}) override;

private:
    void OnStartShowingWindow();
    void OnStartHiding();
    void OnFinishHiding();
    void OnDraggableExitFromContainer(DraggableItem* draggable, engine::input::Finger* finger);
    void OnDraggableItemDeselect(DraggableItem* draggable, engine::input::Finger* finger);
    void OnTabButtonClick(InventoryTabButton* tab);
    void SlideBack();

    // None until a filter is first applied; afterwards it remembers the last one for the next
    // opening.
    InventoryFilter currentFilter = InventoryFilter::None;
    // The page asked for on a refill. Turning pages moves the container's own index, not this one.
    int32_t currentPage = 0;
    // Kept so that a tab click can switch the former tab off.
    engine::Ref<InventoryTabButton> lastTabButtonSelected;
};

// An inventory button of the heads-up display: opens the window on its default filter.
class InventoryButton : public TesseraFramework::UIButton {
public:
    InventoryFilter defaultFilter = InventoryFilter::Crops;
    engine::Ref<InventoryUI> inventoryUIReference;
    bool hideOtherWindows = true;

protected:
    void HandleButtonClick() override;
};
