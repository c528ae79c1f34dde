/*
 * Fills a window with one row per stored product that fits the chosen tab, and shows the barn's
 * level, fill and upgrade price. Opening the window or changing the tab leads to SetUIItems, which
 * walks the inventory, reuses the rows it already has and takes new ones from a pool.
 * UpdateStorageUI reads the barn's figures afresh, both on opening and when the barn announces a
 * new level. An upgrade is not carried out here but handed to the confirmation window.
 */
#include "economy/storage/StorageUI.h"

#include <string>

#include "core/records/HarvestableData.h"
#include "economy/inventory/InventoryDataController.h"
#include "economy/storage/ConfirmUI.h"
#include "economy/storage/StorageManager.h"
#include "engine/base/Delegate.h"
#include "engine/base/Text.h"
#include "engine/ui/Canvas.h"
#include "presentation/localisation/Localization.h"
#include "presentation/pools/PoolKeys.h"
#include "presentation/pools/PoolManager.h"
#include "presentation/windows/MenuController.h"

using TesseraFramework::MenuController;
using TesseraFramework::UITransitionType;
using Category = HarvestableConstants::ProductCategory;

namespace {

// The text of `key` in the player's language; the English words when no language is loaded.
std::string Words(std::string_view key, std::string_view english) {
    // Both tests come before Get, so a missing language or a missing key ends in the English
    // words.
    if (Lexicana::Localization::HasInstance() && Lexicana::Localization::KeyExist(key))
        return Lexicana::Localization::Get(key);
    return std::string(english);
}

// The same with `{0}` filled in.
std::string Words(std::string_view key, std::string_view english, int32_t value) {
    // The number goes in after the lookup, so a translation can place it freely: level 3 with
    // "Lv{0}" gives "Lv3".
    return engine::text::Format(Words(key, english), value);
}

}  // namespace

bool StorageUI::ShowsCategory(StorageFilter filter, Category category) {
    switch (filter) {
        case StorageFilter::Vegetable:
            return category == Category::Vegetable;
        case StorageFilter::Fruit:
            return category == Category::Fruit;
        case StorageFilter::Flower:
            return category == Category::Flower;
        case StorageFilter::Cereal:
            return category == Category::Cereal;
        case StorageFilter::All:
            return true;
        case StorageFilter::None:
            return false;
    }
    // Reached only by a filter value that none of the cases names; such a tab lists nothing.
    return false;
}

void StorageUI::Initialize() {
    MenuWindow::Initialize();
    // The result is dropped: the call is made because asking for the controller can create it,
    // ahead of the first filling of rows.
    InventoryDataController::Instance();
    ListenToStorage();
    ResetContainer();
    for (const auto& button : filterButtons)
        if (button) button->SetStorageUI(this);
}

// Can be called repeatedly: subscribed_ keeps the handler from being added twice, which would
// refresh the window twice per upgrade.
void StorageUI::ListenToStorage() {
    // Windows are set up as the canvas wakes, which may be before the barn of the same scene.
    StorageManager* storage = StorageManager::instance();
    if (storage == nullptr || subscribed_) return;
    storageManager_ = storage;
    storage->StorageUpdate += engine::Delegate<void()>::Bind<&StorageUI::UpdateStorageUI>(this);
    subscribed_ = true;
}

void StorageUI::OnDestroy() {
    // Uses the barn remembered at subscription, because instance() may by now be null or name a
    // different barn.
    if (StorageManager* storage = storageManager_.get(); storage != nullptr && subscribed_)
        storage->StorageUpdate -= engine::Delegate<void()>::Bind<&StorageUI::UpdateStorageUI>(this);
}

void StorageUI::ResetContainer() {
    if (itemsContainer) itemsContainer->SetLocalPosition({0, 0, 0});
}

void StorageUI::Show(float animationTime, UITransitionType animationType, float showDelay,
                     Callback OnComplete) {
    MenuWindow::Show(animationTime, animationType, showDelay, OnComplete);
    // A second chance to subscribe, for the case that the barn was not yet awake during
    // Initialize.
    ListenToStorage();
    ResetContainer();
    for (const auto& button : filterButtons)
        if (button) button->SetSelected(false);
    // The window opens on the All tab whatever was chosen before. Rows hidden by an earlier tab
    // need no separate handling, as this filter admits all categories and SetUIItems switches the
    // rows of stored products back on.
    currentFilter = StorageFilter::All;
    for (const auto& button : filterButtons)
        if (button && button->buttonFilter == StorageFilter::All) button->SetSelected(true);
    SetUIItems();
    UpdateStorageUI();
}

void StorageUI::Hide(float animationTime, UITransitionType animationType, Callback OnComplete) {
    MenuWindow::Hide(animationTime, animationType, OnComplete);
    // Scrolling stays off while the window is closed; ScrollToTop turns it on again after the next
    // filling.
    if (contentScroll) contentScroll->SetEnabled(false);
}

void StorageUI::ChangeFilter(StorageFilter filter) {
    currentFilter = filter;
    for (const auto& button : filterButtons)
        if (button) button->SetSelected(button->buttonFilter == filter);
    // All rows are hidden first because SetUIItems only switches rows on; without this the
    // previous tab's products would stay in the list.
    for (const auto& row : itemsUI)
        if (row) row->gameObject()->SetActive(false);
    SetUIItems();
}

// Compares the product's id with the row's harvestID and skips rows whose object is gone. Null
// tells SetUIItems to spawn a new row.
StorageItemUI* StorageUI::FindRow(const std::string& id) const {
    for (const auto& row : itemsUI)
        if (row && row->harvestID == id) return row.get();
    return nullptr;
}

void StorageUI::SetUIItems() {
    InventoryDataEntity& inventory = InventoryDataController::Instance()->MyInventoryData();
    for (const auto& entry : inventory.InventoryProductsDictionary().Entries()) {
        auto product = std::dynamic_pointer_cast<HarvestableData>(entry->ItemData());
        // Entries whose data is not a HarvestableData fail the cast and are left out, as are
        // products of other tabs.
        if (!product || !ShowsCategory(currentFilter, product->productType)) continue;
        // A product keeps its row across tab changes and openings. It is refreshed as well as
        // shown, since its amount may have changed while it was hidden.
        if (StorageItemUI* row = FindRow(product->ID())) {
            row->gameObject()->SetActive(true);
            row->UpdateUI();
            continue;
        }
        engine::GameObject* spawned =
            PoolManager::Instance()->Pools[PoolKeys::UIStorageItemPoolKey].Spawn().get();
        // When the pool gives no object, this product is left out and the loop goes on with the
        // next.
        if (spawned == nullptr) continue;
        if (itemsContainer) spawned->transform()->SetParent(itemsContainer.get(), false);
        // Scale and position are local, so they are set after the row has its parent.
        spawned->transform()->SetLocalScale({1, 1, 1});
        spawned->transform()->SetLocalPosition({0, 0, 0});
        spawned->SetActive(true);
        if (auto* row = spawned->GetComponent<StorageItemUI>()) {
            row->InitItem(product);
            // Being in itemsUI is what lets FindRow reuse the row and ChangeFilter hide it later.
            itemsUI.emplace_back(row);
        }
    }
    // Quick tab changes would otherwise leave several waiting ScrollToTop routines. The call stops
    // the window's other routines too, which matters if one is added.
    StopAllRoutines();
    StartRoutine(ScrollToTop());
}

engine::Routine StorageUI::ScrollToTop() {
    if (contentScroll) contentScroll->SetVerticalNormalizedPosition(0.0f);
    // Scrolling is enabled only after this wait of 0.1 s. The scroll view is tested again
    // afterwards because it may have been destroyed in the meantime.
    co_await engine::WaitForSeconds{0.1f};
    if (contentScroll) contentScroll->SetEnabled(true);
    engine::ui::Canvas::ForceUpdateCanvases();
}

// Without a barn the texts keep their last values. Each widget is tested on its own, so a layout
// may leave some out.
void StorageUI::UpdateStorageUI() {
    StorageManager* storage = StorageManager::instance();
    if (storage == nullptr) return;
    const int32_t capacity = storage->GetCurrentMaxCapacity();
    if (storageLevel) storageLevel->SetText(Words("STORAGE_LEVEL", "Lv{0}", storage->CurrentLevel()));
    // Twelve units in a barn for fifty read "12/50".
    if (capacityText)
        capacityText->SetText(std::to_string(storage->CurrentStorage()) + "/" + std::to_string(capacity));
    const bool canUpgrade = storage->CanUpgrade();
    // At the highest level there is no next price to show, so the label changes and the button is
    // disabled along with it.
    if (updatePrice)
        updatePrice->SetText(canUpgrade
                                 ? Words("STORAGE_UPGRADE", "Upgrade {0}", storage->GetCurrentUpdateCost())
                                 : Words("STORAGE_MAX_LEVEL", "Max level"));
    if (upgradeButton) upgradeButton->SetInteractable(canUpgrade);
    if (capacityBar) capacityBar->SetFillAmount(storage->GetStorageCapacityPercentage());
}

// Leaves this window, gives the confirmation window the current price and then opens it. The price
// is set before ShowWindow so that the dialog does not appear with the price of an earlier level.
void StorageUI::UpdateStorage() {
    MenuController* menus = MenuController::Instance();
    menus->GoBack();
    if (auto* confirm = dynamic_cast<ConfirmUI*>(menus->GetWindowByID(ConfirmUI::kWindowId))) {
        if (StorageManager* storage = StorageManager::instance())
            confirm->SetData(storage->GetCurrentUpdateCost());
    }
    menus->ShowWindow(ConfirmUI::kWindowId, true);
}
