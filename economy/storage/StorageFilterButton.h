/*
 * Links one filter value to the storage window that applies it.
 */
#pragma once

#include "economy/storage/StorageFilter.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"

class StorageUI;

// One tab of the window "Storage".
class StorageFilterButton : public engine::MonoBehaviour {
public:
    StorageFilter buttonFilter = StorageFilter::All;
    engine::Ref<engine::GameObject> selectedFrame;
    // Can be set through SetStorageUI; while it is empty, a click does nothing.
    engine::Ref<StorageUI> storageUI;

    void SetStorageUI(StorageUI* window) { storageUI = window; }
    void SetSelected(bool selected);
    // The tab's click.
    void ApplyFilter();
};
