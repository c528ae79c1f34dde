#pragma once

#include <cstdint>
#include <memory>

#include "core/util/ManagerBase.h"
#include "economy/storage/StorageData.h"
#include "engine/base/Event.h"
#include "engine/runtime/Ref.h"

class FarmObjectData;
class InventoryDataController;

// The barn: counts the product units the inventory holds against a capacity that grows with a
// level bought for coins. It never adds or removes products; it recounts when the inventory
// says its products changed.
class StorageManager : public ManagerBase {
public:
    using OnStorageUpdate = engine::Event<void()>;

    static constexpr const char* kLevelCollection = "Storage";
    static constexpr const char* kLevelName = "StorageLevel";

    OnStorageUpdate StorageUpdate;          // the level changed
    OnStorageUpdate CurrentCapacityUpdate;  // after every recount
    std::shared_ptr<StorageData> storageData;
    bool breakCapacityLimit = false;
    int32_t currentLevel = 1;
    int32_t currentStorageAmount = 0;

    // The barn of the running scene; null when the scene has none.
    static StorageManager* instance();

    int32_t CurrentStorage() const { return currentStorageAmount; }
    int32_t CurrentLevel() const { return currentLevel; }

    int32_t GetCurrentMaxCapacity() const;
    int32_t GetCurrentUpdateCost() const;
    bool CanAddProducts() const;
    bool CanUpgrade() const;
    // One level up (kept at maxLevel), saved at once: the level was paid for.
    void UpgradeStorage();
    void UpdateCapacity();
    float GetStorageCapacityPercentage() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Initialize();
    void HandleProductsUpdate(FarmObjectData*) { UpdateCapacity(); }
    int32_t MaxLevel() const;

    engine::Ref<InventoryDataController> inventory_;
};
