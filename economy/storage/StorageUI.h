/*
 * Declares a window that mirrors the inventory and the barn without owning either. Show and
 * ChangeFilter choose the tab and rebuild the list through SetUIItems, while UpdateStorageUI
 * refreshes the figures separately. Rows once spawned are kept and hidden rather than given back
 * when the tab changes.
 */
#pragma once

#include <memory>
#include <vector>

#include "core/records/HarvestableConstants.h"
#include "economy/storage/StorageFilter.h"
#include "economy/storage/StorageFilterButton.h"
#include "economy/storage/StorageItemUI.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "presentation/windows/MenuWindow.h"

class InventoryDataController;
class StorageManager;

// The window "Storage": the stored products by tab, the fill, the level and the upgrade button.
class StorageUI : public TesseraFramework::MenuWindow {
public:
    static constexpr const char* kWindowId = "Storage";

    // Parent of the spawned rows; its position is reset on opening.
    engine::Ref<engine::Transform> itemsContainer;
    engine::Ref<engine::ui::Text> storageLevel;
    engine::Ref<engine::ui::Text> capacityText;
    engine::Ref<engine::ui::Text> updatePrice;
    engine::Ref<engine::ui::Image> capacityBar;
    engine::Ref<engine::ui::Button> upgradeButton;
    engine::Ref<engine::ui::ScrollRect> contentScroll;
    std::vector<engine::Ref<StorageFilterButton>> filterButtons;
    // Rows spawned so far, shown or hidden, at most one per product id as long as SetUIItems is
    // what adds them.
    std::vector<engine::Ref<StorageItemUI>> itemsUI;
    engine::Ref<engine::ui::RectTransform> itemContainerRect;
    StorageFilter currentFilter = StorageFilter::All;

    void Initialize() override;
    void Show(float animationTime, TesseraFramework::UITransitionType animationType, float showDelay,
              Callback OnComplete = {}) override;
    void Hide(float animationTime, TesseraFramework::UITransitionType animationType,
              Callback OnComplete = {}) override;

    // Selects the matching button, hides the old rows and lists the products of the new tab.
    void ChangeFilter(StorageFilter filter);
    void SetUIItems();
    void UpdateStorageUI();
    // The upgrade button.
    void UpdateStorage();

    // Whether a product of the category is listed under the tab.
    static bool ShowsCategory(StorageFilter filter, HarvestableConstants::ProductCategory category);

protected:
    void OnDestroy() override;

private:
    engine::Routine ScrollToTop();
    void ResetContainer();
    // Does nothing without a barn or when already subscribed, so both Initialize and Show may call
    // it.
    void ListenToStorage();
    StorageItemUI* FindRow(const std::string& id) const;

    // The barn whose event was subscribed to, kept so that OnDestroy unsubscribes from that same
    // one.
    engine::Ref<StorageManager> storageManager_;
    bool subscribed_ = false;
};
