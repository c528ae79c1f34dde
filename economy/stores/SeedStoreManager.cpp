/*
 * Draws the seed store's stock from the unlocked seeds and carries out purchases. A refresh passes
 * the pool through the weighted draw and hands the ids to the timed-store base through FillStock.
 * A purchase charges the wallet, adds the seeds to the inventory, syncs it, and then tells
 * listeners and analytics. It also sets the first-seed flag, which changes how later refreshes are
 * drawn.
 */
#include "economy/stores/SeedStoreManager.h"

#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/catalogue/AssetReferencesManager.h"
#include "economy/inventory/InventoryDataController.h"
#include "economy/stores/StoreRewardsCalculator.h"
#include "economy/wallet/CurrencyManager.h"
#include "engine/base/ResetRegistry.h"
#include "engine/runtime/Ref.h"
#include "progression/levels/LevelUnlockableManager.h"
#include "progression/tutorial/SunnyAcreTutorial.h"
#include "services/analytics/AnalyticsManager.h"

namespace {

// The reset is registered on the first call, by the initialiser of a static that runs once; the
// lambda needs no capture because instance is static too.
engine::Ref<SeedStoreManager>& Shared() {
    static engine::Ref<SeedStoreManager> instance;
    static const bool registered = [] {
        engine::ResetRegistry::Register(engine::QualifiedTypeName<SeedStoreManager>(),
                                        [] { instance.reset(); });
        return true;
    }();
    (void)registered;
    return instance;
}

}  // namespace

SeedStoreManager::SeedStoreManager() : TimedOfferStore(kVariableId, "CropsStore", "CropsStoreReload") {}

SeedStoreManager* SeedStoreManager::instance() { return Shared().get(); }

void SeedStoreManager::Awake() { Shared() = this; }

bool SeedStoreManager::HasBoughtFirstSeed() { return SunnyAcreTutorial::HasBoughtFirstSeed(); }
void SeedStoreManager::HasBoughtFirstSeed(bool value) { SunnyAcreTutorial::SetHasBoughtFirstSeed(value); }

void SeedStoreManager::RefreshStoreItems() {
    const bool bought = HasBoughtFirstSeed();
    // Before the first purchase the starter seed is handed over separately, so it is not counted
    // here: with maxObjectsOnStore 4, 4 ids are requested then and 5 afterwards.
    const int32_t count = (storeData ? storeData->maxObjectsOnStore : 0) + (bought ? 1 : 0);
    std::vector<std::shared_ptr<HarvestableData>> pool;
    if (LevelUnlockableManager* unlocks = LevelUnlockableManager::Instance())
        pool = unlocks->UnlockedHarvestables();
    const HarvestableData* first = storeData ? storeData->firstSeed.get().get() : nullptr;
    std::string firstId;
    // The starter seed leaves the pool so that the draw cannot pick it as well. The pool is a
    // local vector, so the unlock manager's own list is untouched; a starter that is not unlocked
    // leaves the pool as it is.
    if (!bought && first != nullptr) {
        firstId = first->ID();
        auto it = std::find_if(pool.begin(), pool.end(),
                               [&](const auto& seed) { return seed && seed->ID() == firstId; });
        if (it != pool.end()) pool.erase(it);
    }
    FillStock(SeedStoreRewardsCalculator::GetStoreRewards(count, pool), bought ? nullptr : &firstId);
}

void SeedStoreManager::BuySeedStoreObject(const std::string& seedID, int32_t amount, int32_t totalPrice,
                                          const std::string& buyMethod) {
    // Looked up first: a seed the catalogue does not know must not cost anything.
    auto seed = std::dynamic_pointer_cast<HarvestableData>(
        AssetReferencesManager::Instance()->GetAssetReference(seedID));
    if (!seed) {
        engine::Debug::LogError("Seed " + seedID + " is not in the catalogue; nothing was bought");
        return;
    }
    CurrencyManager::Instance()->UpdateCoins(-totalPrice);
    InventoryDataController* inventory = InventoryDataController::Instance();
    InventoryDataEntity& data = inventory->MyInventoryData();
    switch (seed->harvestType) {
        case HarvestableConstants::HarvestType::Crop:
            data.AddCrops(seedID, amount);
            break;
        case HarvestableConstants::HarvestType::Flower:
            data.AddFlower(seedID, amount);
            break;
        case HarvestableConstants::HarvestType::Tree:
            data.AddTree(seedID, amount);
            break;
    }
    HasBoughtFirstSeed(true);
    // Raised before the sync so that it goes out with the new seeds; the analytics event below
    // reports the total including this purchase.
    data.BoughtSeedsCount += amount;
    inventory->Sync();
    StoreObjectUpdate.Invoke(seedID);
    AnalyticsManager::SendCustomEvent(
        BUY_SEED_EVENT_NAME, nlohmann::ordered_json{{ITEM_ID_PARAMETER_NAME, seedID},
                                                    {BUY_METHOD_PARAMETER_NAME, buyMethod},
                                                    {TOTAL_BOUGHT_PARAMETER_NAME, data.BoughtSeedsCount}});
}

void SeedStoreManager::SaveClaimFreeCrop() {
    currentStore.claimedFreeItem = true;
    savedStoreData(currentStore);
}
