/*
 * Fills the inventory grid with pooled cells for the current page and keeps them fresh as the
 * inventory or farm changes. UpdatePage clears the old page, then spawns, initialises and
 * subscribes to one cell per farm object definition. The list of spawned cells is the shared
 * state: refreshes walk it, and ClearPages uses it to undo the subscriptions. Change events redraw
 * the cells in place and never rebuild the page.
 */
#include "economy/inventory/InventoryFarmObjectsContainer.h"

#include "core/records/FarmObjectData.h"
#include "economy/inventory/InventoryDataController.h"
#include "economy/inventory/InventoryFarmObjectItem.h"
#include "engine/base/ResetRegistry.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Object.h"
#include "farm/tilemap/FarmDataController.h"
#include "presentation/pools/PoolManager.h"

namespace {

// The static flag makes the registration happen once, on the first call. The registered reset
// empties the reference, so the next Instance call builds a new object.
engine::Ref<InventoryFarmObjectsContainer>& Shared() {
    static engine::Ref<InventoryFarmObjectsContainer> instance;
    static const bool registered = [] {
        engine::ResetRegistry::Register(engine::QualifiedTypeName<InventoryFarmObjectsContainer>(),
                                        [] { instance.reset(); });
        return true;
    }();
    (void)registered;
    return instance;
}

}  // namespace

InventoryFarmObjectsContainer* InventoryFarmObjectsContainer::Instance() {
    auto& shared = Shared();
    if (!shared) {
        engine::GameObject* go = engine::GameObject::Create("InventoryContainer");
        go->SetActive(false);
        shared = go->AddComponent<InventoryFarmObjectsContainer>();
        engine::Object::DontDestroyOnLoad(go);
    }
    return shared.get();
}

void InventoryFarmObjectsContainer::Start() {
    InventoryDataController::Instance()->OnProductsUpdate +=
        engine::Delegate<void(FarmObjectData*)>::Bind<&InventoryFarmObjectsContainer::OnProductsUpdate>(this);
    if (FarmDataController* farm = FarmDataController::Instance())
        farm->OnUpdateFarmData +=
            engine::Delegate<void()>::Bind<&InventoryFarmObjectsContainer::OnInventoryUpdate>(this);
}

void InventoryFarmObjectsContainer::OnDestroy() {
    InventoryDataController::Instance()->OnProductsUpdate -=
        engine::Delegate<void(FarmObjectData*)>::Bind<&InventoryFarmObjectsContainer::OnProductsUpdate>(this);
}

// Adds or removes the grid's two handlers on the cell's draggable copy. Both directions use the
// same delegates, bound to the same base-class object, so that removal matches what was added. A
// null cell, or one without a copy, is ignored.
void InventoryFarmObjectsContainer::Listen(InventoryFarmObjectItem* cell, bool listen) {
    ::DraggableItem* copy = cell != nullptr ? cell->DraggableItem() : nullptr;
    if (copy == nullptr) return;
    const auto select = engine::Delegate<void(::DraggableItem*, engine::input::Finger*)>::Bind<
        &DraggablesContainerUI::OnSelectDraggableItem>(static_cast<DraggablesContainerUI*>(this));
    const auto deselect =
        engine::Delegate<void(::DraggableItem*)>::Bind<&DraggablesContainerUI::OnDeselectDraggableItem>(
            static_cast<DraggablesContainerUI*>(this));
    if (listen) {
        copy->OnSelectItem += select;
        copy->OnDeselectItem += deselect;
    } else {
        copy->OnSelectItem -= select;
        copy->OnDeselectItem -= deselect;
    }
}

// Slots that are empty or hold something other than a FarmObjectData are skipped, so a page can
// show fewer cells than it has slots.
void InventoryFarmObjectsContainer::UpdatePage(const ItemPage& pageItems) {
    ClearPages();
    TemplatePool& pool = PoolManager::Instance()->GetTemplatePool(farmObjectItemPoolKey);
    for (const auto& slot : pageItems.items) {
        auto definition = std::dynamic_pointer_cast<FarmObjectData>(slot);
        if (!definition) continue;
        engine::GameObject* go = pool.Spawn().get();
        if (go == nullptr) continue;
        auto* cell = go->GetComponent<InventoryFarmObjectItem>();
        if (cell == nullptr) continue;
        cell->Init(definition);
        // Cells come from a pool and can return on a later page, so this must be paired with the
        // removal in ClearPages; otherwise one pick would be reported twice.
        Listen(cell, true);
        go->transform()->SetParent(containerTransform ? containerTransform.get() : transform(), false);
        go->transform()->SetLocalScale({1, 1, 1});
        // A reused cell may still sit at an old position among its siblings. Moving each one to
        // the end in turn gives page order: A, B, C end up as A, B, C.
        go->transform()->SetAsLastSibling();
        spawnedFarmObjectList.emplace_back(cell);
    }
}

// Despawns everything taken from this pool, not just the listed cells, and leaves the pool alone
// if it does not exist yet. The list must be emptied last, because it is the only record of which
// cells to unsubscribe from.
void InventoryFarmObjectsContainer::ClearPages() {
    if (PoolManager* pools = PoolManager::Instance(); pools && pools->Pools.Contains(farmObjectItemPoolKey))
        pools->GetTemplatePool(farmObjectItemPoolKey).DespawnAll();
    for (auto& cell : spawnedFarmObjectList) Listen(cell.get(), false);
    spawnedFarmObjectList.clear();
}

// Redraws amounts and badges of the cells already shown. An item whose amount falls to 0 keeps its
// cell, and a newly gained item gets one only when UpdatePage next runs.
void InventoryFarmObjectsContainer::OnInventoryUpdate() {
    if (!IsPageAvailable(CurrentPageIndex()) || spawnedFarmObjectList.empty()) return;
    for (auto& cell : spawnedFarmObjectList)
        if (cell) cell->UpdateItem();
}

// The changed object is ignored and all listed cells are refreshed.
void InventoryFarmObjectsContainer::OnProductsUpdate(FarmObjectData*) { OnInventoryUpdate(); }
