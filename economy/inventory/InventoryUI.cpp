/*
 * Fills the inventory grid for one filter at a time and passes cells dragged out of it to the farm
 * builder. A button, a tab click or the start of showing can lead to FilterInventory, which stores
 * the filter, gathers and orders the items and hands them to the container. UpdateUI must follow
 * it, since it reads the new filter and page count. Opening the window shows the farm's empty
 * land, and hiding takes that back. A drag slides the window aside, and SlideBack returns it.
 */
#include "economy/inventory/InventoryUI.h"

#include "core/records/FarmObjectData.h"
#include "core/records/FeatureData.h"
#include "core/records/HarvestableData.h"
#include "economy/inventory/InventoryDataController.h"
#include "economy/inventory/InventoryFarmObjectItem.h"
#include "economy/inventory/InventoryFarmObjectsContainer.h"
#include "economy/inventory/InventoryTabButton.h"
#include "engine/base/Debug.h"
#include "engine/base/ResetRegistry.h"
#include "engine/tween/TweenShortcuts.h"
#include "farm/menus/RearrangeUI.h"
#include "farm/tilemap/FarmObjectBuilder.h"
#include "farm/tilemap/FarmObjectSceneController.h"
#include "farm/tilemap/Tilemap2D_GO_SaveData.h"
#include "presentation/windows/InGameNotificationsManager.h"
#include "presentation/windows/MenuController.h"
#include "progression/tutorial/SunnyAcreTutorial.h"

using TesseraFramework::MenuController;
using TesseraFramework::UITransitionType;

namespace {

// The edit-mode window, which reopens this one when it closes with its flag set.
void SetOpenInventoryOnClose(bool value) {
    auto* rearrange =
        dynamic_cast<RearrangeUI*>(MenuController::Instance()->GetWindowByID(RearrangeUI::WindowId));
    if (rearrange != nullptr) rearrange->OpenInventoryOnClose = value;
}

// Runs one step of the farm controller, given as a member pointer, and does nothing while no
// controller exists, so callers need no check of their own.
void OnFarm(void (FarmObjectSceneController::*step)()) {
    if (FarmObjectSceneController* farm = FarmObjectSceneController::Instance()) (farm->*step)();
}

constexpr float kHintFadeSeconds = 0.3f;

}  // namespace

void InventoryUI::Initialize() {
    MenuWindow::Initialize();
    OnStartShowingEvent += engine::Delegate<void()>::Bind<&InventoryUI::OnStartShowingWindow>(this);
    OnStartHidingEvent += engine::Delegate<void()>::Bind<&InventoryUI::OnStartHiding>(this);
    OnFinishHidingEvent += engine::Delegate<void()>::Bind<&InventoryUI::OnFinishHiding>(this);
    if (itemsContainer) {
        using DragEvent = engine::Delegate<void(DraggableItem*, engine::input::Finger*)>;
        itemsContainer->OnDraggableItemExitFromContainer +=
            DragEvent::Bind<&InventoryUI::OnDraggableExitFromContainer>(this);
        itemsContainer->OnDraggableItemDeselect +=
            DragEvent::Bind<&InventoryUI::OnDraggableItemDeselect>(this);
    }
    // Both tabs share one handler, which tells them apart by the pointer it receives.
    for (auto* tab : {cropsTabButton.get(), furnitureTabButton.get()})
        if (tab)
            tab->OnTabButtonClick +=
                engine::Delegate<void(InventoryTabButton*)>::Bind<&InventoryUI::OnTabButtonClick>(this);
}

// Picks the filter by priority: the decorations tutorial step, the seed tutorial step, the filter
// last used, then the button's default. With a default of Crops and Decorations last used, the
// window opens on Decorations; the default counts only while currentFilter is None.
void InventoryUI::OnClickInventoryButton(InventoryFilter buttonDefaultFilter) {
    InventoryFilter filter = buttonDefaultFilter;
    if (SunnyAcreTutorial::OpenDecoInventoryStep()) {
        filter = InventoryFilter::Decorations;
    } else if (SunnyAcreTutorial::OpenSeedInventoryStep()) {
        filter = InventoryFilter::Crops;
    } else if (currentFilter != InventoryFilter::None) {
        filter = currentFilter;
    }
    OpenInventoryAndConfig(filter);
}

void InventoryUI::OpenInventoryAndConfig(InventoryFilter newFilter) {
    ShowAvailableLands(newFilter);
    // An unchanged filter is not refilled here, because OnStartShowingWindow fills the grid again
    // when the window starts to show. A changed one starts at page 0, as the old page belonged to
    // another list.
    if (newFilter != currentFilter) {
        currentPage = 0;
        FilterInventory(newFilter);
        UpdateUI();
    }
    MenuController::Instance()->ShowWindow(kWindowId, true);
    // currentFilter equals newFilter by now, whichever way the check above went.
    const FeatureData* feature = currentFilter == InventoryFilter::Decorations
                                     ? furniInventoryFeatureData.get()
                                 : currentFilter == InventoryFilter::Crops ? seedInventoryFeatureData.get()
                                                                           : nullptr;
    auto* badges = InGameNotificationsManager::Instance();
    if (feature != nullptr && badges != nullptr && badges->ExistNotification(feature->ID())) {
        badges->DeleteNotification(feature->ID());
        badges->Sync();
    }
}

// Hides first, so that plowable land and edit mode from an earlier step do not stay on beside the
// empty land. The filter does not change what is shown.
void InventoryUI::ShowAvailableLands(InventoryFilter) {
    HideAvailableLands();
    OnFarm(&FarmObjectSceneController::ShowEmptyLand);
}

void InventoryUI::HideAvailableLands() {
    OnFarm(&FarmObjectSceneController::HideEmptyLand);
    OnFarm(&FarmObjectSceneController::HidePlowableLand);
    OnFarm(&FarmObjectSceneController::ExitEditMode);
}

void InventoryUI::UpdateStoreButton() {
    if (harvestableStoreIcon) harvestableStoreIcon->SetActive(currentFilter == InventoryFilter::Crops);
    if (decorationsStoreIcon) decorationsStoreIcon->SetActive(currentFilter == InventoryFilter::Decorations);
}

// Splits the list by whether the player owns any, then joins the two parts. Amounts A 0, B 2, C 0,
// D 1 come out as D, B, A, C: the owned reversed, the rest in their old order. Null entries and
// other types count as 0 and land in the second part.
std::vector<std::shared_ptr<FarmObjectData>> InventoryUI::GetItemsWithAmountFirst(
    const std::vector<std::shared_ptr<FarmObjectData>>& list) {
    InventoryDataEntity& inventory = InventoryDataController::Instance()->MyInventoryData();
    std::vector<std::shared_ptr<FarmObjectData>> owned;
    std::vector<std::shared_ptr<FarmObjectData>> unowned;
    owned.reserve(list.size());
    unowned.reserve(list.size());
    for (const auto& item : list) {
        int32_t amount = 0;
        // The first matching type decides which counter is read. Trees and flowers are tested
        // before the general harvestable, so one that is also a harvestable still gets its own
        // count.
        if (!item) {
            amount = 0;
        } else if (dynamic_cast<const TreeData*>(item.get())) {
            amount = inventory.GetTreesAmount(item->ID());
        } else if (dynamic_cast<const FlowerData*>(item.get())) {
            amount = inventory.GetFlowersAmount(item->ID());
        } else if (dynamic_cast<const HarvestableData*>(item.get())) {
            amount = inventory.GetSeedCropsAmount(item->ID());
        } else if (dynamic_cast<const DecorationData*>(item.get())) {
            amount = inventory.GetDecorationAmount(item->ID());
        }
        (amount > 0 ? owned : unowned).push_back(item);
    }
    // Owned items go to the front one by one, so the last owned of the list comes first.
    std::vector<std::shared_ptr<FarmObjectData>> result(owned.rbegin(), owned.rend());
    result.insert(result.end(), unowned.begin(), unowned.end());
    return result;
}

// Stores the filter before anything else, since UpdateStoreButton reads currentFilter. Filters
// other than Decorations and Crops gather nothing, so the container receives an empty list.
void InventoryUI::FilterInventory(InventoryFilter filter) {
    currentFilter = filter;
    UpdateStoreButton();
    const InventoryDataEntity& inventory = InventoryDataController::Instance()->MyInventoryData();
    std::vector<std::shared_ptr<FarmObjectData>> list;
    if (filter == InventoryFilter::Decorations) {
        list = inventory.GetDecorationsFarmObjectData();
        SetOpenInventoryOnClose(true);
    } else if (filter == InventoryFilter::Crops) {
        list = inventory.GetSeedCropsFarmObjectData();
        // The crops tab holds flower and tree seeds too, appended here and reordered by ownership
        // further down.
        for (auto&& more : {inventory.GetSeedFlowersFarmObjectData(), inventory.GetSeedTreesFarmObjectData()})
            list.insert(list.end(), more.begin(), more.end());
        ShowAvailableLands(filter);
        SetOpenInventoryOnClose(true);
    }
    // Stands stand on the farm only where the farm areas grant them: the grid never offers one.
    std::erase_if(list, [](const std::shared_ptr<FarmObjectData>& item) {
        // The null check guards the type call; a null entry stays in the list.
        return item && item->DataType() == FarmObjectDataType::SaleStand;
    });
    if (itemsContainer) {
        const auto ordered = GetItemsWithAmountFirst(list);
        ItemContainerUI::Items items(ordered.begin(), ordered.end());
        itemsContainer->SetData(std::move(items), HasPageItemLimit, MaxPageItems, currentPage);
    }
    // Raised last, so listeners find the container already holding the new items.
    OnUpdateInventoryFilter.Invoke();
}

// Switches both tabs off and then on only the one that matches the filter, so at most one of them
// ends up selected. Flowers, Trees and FunctionalDecorations have a title but no tab.
void InventoryUI::UpdateUI() {
    for (auto* tab : {cropsTabButton.get(), furnitureTabButton.get()})
        if (tab) tab->IsSelected(false);
    std::string title;
    switch (currentFilter) {
        case InventoryFilter::Crops:
            title = "Crops";
            if (cropsTabButton) cropsTabButton->IsSelected(true);
            break;
        case InventoryFilter::Flowers:
            title = "Flowers";
            break;
        case InventoryFilter::Trees:
            title = "Trees";
            break;
        case InventoryFilter::Decorations:
            title = "Furnis";
            if (furnitureTabButton) furnitureTabButton->IsSelected(true);
            break;
        case InventoryFilter::FunctionalDecorations:
            title = "Buildings";
            break;
        default:
            engine::Debug::LogError("Filter type not found");
            break;
    }
    if (titleInventory) titleInventory->SetText(title);
    // The page index counts from 0 and the label from 1: index 0 of 4 pages reads 1/4.
    if (pageText && itemsContainer)
        pageText->SetText(std::to_string(itemsContainer->CurrentPageIndex() + 1) + "/" +
                          std::to_string(itemsContainer->PagesCount()));
}

// UpdateUI runs after the turn because it reads the page index back from the container; the items
// are not gathered again.
void InventoryUI::OnClickLeftPage() {
    if (itemsContainer) itemsContainer->LeftPage();
    UpdateUI();
}

void InventoryUI::OnClickRightPage() {
    if (itemsContainer) itemsContainer->RighPage();
    UpdateUI();
}

void InventoryUI::GoToStore() { MenuController::Instance()->ShowWindow(kStoreWindowId, true); }

void InventoryUI::OnTabButtonClick(InventoryTabButton* tab) {
    if (tab == nullptr) return;
    // The old tab goes off before the new one goes on. In the reverse order, clicking the tab
    // already selected would leave it switched off.
    if (lastTabButtonSelected) lastTabButtonSelected->IsSelected(false);
    tab->IsSelected(true);
    lastTabButtonSelected = tab;
    // buttonIndex must hold the number of an InventoryFilter value, as the cast checks nothing.
    const auto filter = static_cast<InventoryFilter>(tab->buttonIndex);
    if (filter != currentFilter) {
        currentPage = 0;
        FilterInventory(filter);
        UpdateUI();
    }
}

// Refills even for an unchanged filter, because OnFinishHiding cleaned the container and amounts
// may have changed since.
void InventoryUI::OnStartShowingWindow() {
    FilterInventory(currentFilter);
    UpdateUI();
}

void InventoryUI::OnStartHiding() { HideAvailableLands(); }

void InventoryUI::OnFinishHiding() {
    if (itemsContainer) itemsContainer->CleanData();
}

// Clears the flag that FilterInventory set, so a window hidden through here is not brought back
// when edit mode closes.
void InventoryUI::Hide(float animationTime, UITransitionType animationType, Callback OnComplete) {
    MenuWindow::Hide(animationTime, animationType, std::move(OnComplete));
    SetOpenInventoryOnClose(false);
}

void InventoryUI::OnDraggableExitFromContainer(DraggableItem* draggable, engine::input::Finger* finger) {
    // The dragged object may sit below its cell, so the cell is looked up through the parents. A
    // cell without a definition starts no drag.
    auto* cell = draggable != nullptr ? draggable->GetComponentInParent<InventoryFarmObjectItem>() : nullptr;
    if (cell == nullptr || !cell->myFarmObjectData()) return;
    const std::shared_ptr<FarmObjectData>& definition = cell->myFarmObjectData();
    if (FarmObjectBuilder* builder = FarmObjectBuilder::farmBuilderInstance()) {
        // Each drag gets a fresh save record. The pool key used here is the one
        // OnDraggableItemDeselect later passes to Drop.
        auto record = std::make_shared<TesseraFramework::Tilemap2D::Tilemap2D_GO_SaveData>(definition);
        builder->BeginDrag(definition->MyPoolKey(), record, finger, cell);
        builder->SetFarmObjectData(definition->MyPoolKey(), definition, cell);
    }
    if (auto* target = Target(); target && draggingPosition) {
        engine::tween::DOMoveY(target, draggingPosition->position().y, timeMovingWhenDragging)
            .SetEase(engine::tween::Ease::Linear);
    }
    if (DragAndDropHandCanvasGroup) {
        // The callback keeps its own reference and tests it again when the fade ends 0.3 seconds
        // later. Switching the hint off any sooner would cut the fade short.
        engine::Ref<engine::ui::CanvasGroup> hint = DragAndDropHandCanvasGroup;
        engine::tween::DOFade(hint.get(), 0.0f, kHintFadeSeconds).OnComplete([hint] {
            if (hint) hint->gameObject()->SetActive(false);
        });
    }
}

void InventoryUI::SlideBack() {
    if (auto* target = Target())
        engine::tween::DOAnchorPos(target, engine::Vector2{menuShowingPosition.x, menuShowingPosition.y},
                                   timeMovingWhenDragging)
            .SetEase(engine::tween::Ease::Linear);
    if (DragAndDropHandCanvasGroup) {
        // The hint was switched off after fading out, so it must be active again for the fade in
        // to be seen.
        DragAndDropHandCanvasGroup->gameObject()->SetActive(true);
        engine::tween::DOFade(DragAndDropHandCanvasGroup.get(), 1.0f, kHintFadeSeconds);
    }
}

void InventoryUI::OnDraggableItemDeselect(DraggableItem* draggable, engine::input::Finger* /*finger*/) {
    if (draggable == nullptr) return;
    // A finger lifted inside the grid was a tap: nothing was dragged.
    FarmObjectBuilder* builder = FarmObjectBuilder::farmBuilderInstance();
    if (builder == nullptr || !builder->IsDraggingObject()) return;
    auto* cell = draggable->GetComponentInParent<InventoryFarmObjectItem>();
    // Without a cell or definition nothing is dropped, but the window still slides back.
    if (cell != nullptr && cell->myFarmObjectData()) builder->Drop(cell->myFarmObjectData()->MyPoolKey());
    SlideBack();
    SetOpenInventoryOnClose(true);
}

// Gathers the items afresh and undoes the slide. It does not call ShowWindow, so it suits a window
// that was moved aside, not a hidden one.
void InventoryUI::ShowInventory() {
    FilterInventory(currentFilter);
    UpdateUI();
    SlideBack();
}

// The default filter is only a proposal, which OnClickInventoryButton may override.
void InventoryButton::HandleButtonClick() {
    auto* window =
        dynamic_cast<InventoryUI*>(MenuController::Instance()->GetWindowByID(InventoryUI::kWindowId));
    if (window != nullptr) window->OnClickInventoryButton(defaultFilter);
}
