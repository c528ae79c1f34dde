/*
 * Draws the furniture store's stock from the unlocked decorations and books purchases.
 * RefreshStoreItems builds the pool, has the rewards calculator draw from it and passes the result
 * to FillStock of the base class, which also holds the store's state in currentStore. BuyFurni
 * changes the wallet, the inventory and the tutorial flag, saves, and only then tells listeners
 * and analytics.
 */
#include "economy/stores/FurniStoreManager.h"

#include <algorithm>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "economy/inventory/InventoryDataController.h"
#include "economy/stores/StoreRewardsCalculator.h"
#include "economy/wallet/CurrencyManager.h"
#include "engine/base/ResetRegistry.h"
#include "engine/runtime/Ref.h"
#include "progression/levels/LevelUnlockableManager.h"
#include "progression/tutorial/SunnyAcreTutorial.h"
#include "services/analytics/AnalyticsManager.h"

namespace {

// The one shared reference, empty until Awake stores the component in it. The first call also
// registers a reset that empties it, and the static flag keeps that registration to a single time.
engine::Ref<FurniStoreManager>& Shared() {
    static engine::Ref<FurniStoreManager> instance;
    static const bool registered = [] {
        engine::ResetRegistry::Register(engine::QualifiedTypeName<FurniStoreManager>(),
                                        [] { instance.reset(); });
        return true;
    }();
    (void)registered;
    return instance;
}

}  // namespace

FurniStoreManager::FurniStoreManager()
    : TimedOfferStore(kVariableId, "FurnitureStore", "FurnitureStoreReload") {}

FurniStoreManager* FurniStoreManager::instance() { return Shared().get(); }

void FurniStoreManager::Awake() { Shared() = this; }

bool FurniStoreManager::HasBoughtFirstFurniture() { return SunnyAcreTutorial::HasBoughtFirstFurni(); }
void FurniStoreManager::HasBoughtFirstFurniture(bool value) {
    SunnyAcreTutorial::SetHasBoughtFirstFurni(value);
}

void FurniStoreManager::RefreshStoreItems() {
    const bool bought = HasBoughtFirstFurniture();
    // Before the first purchase the first decoration travels separately as firstId, so the draw
    // asks for one item fewer. With a maximum of 5, 5 are drawn then and 6 afterwards.
    const int32_t count = (furniStoreData ? furniStoreData->maxFurnisOnStore : 0) + (bought ? 1 : 0);
    unlockedDecorations.clear();
    if (LevelUnlockableManager* unlocks = LevelUnlockableManager::Instance()) {
        // A decoration of two unlocked sets is listed twice there; it is offered once.
        std::unordered_set<std::string> seen;
        for (const auto& decoration : unlocks->UnlockedDecorations())
            if (decoration && seen.insert(decoration->ID()).second) unlockedDecorations.push_back(decoration);
    }
    std::vector<std::shared_ptr<DecorationData>> pool = unlockedDecorations;
    const DecorationData* first = furniStoreData ? furniStoreData->firstDecoration.get().get() : nullptr;
    std::string firstId;
    if (!bought && first != nullptr) {
        firstId = first->ID();
        auto it = std::find_if(pool.begin(), pool.end(), [&](const auto& d) { return d->ID() == firstId; });
        // Taken out of the pool so the draw cannot return the decoration that is passed on its own
        // below. One erase is enough because the filter above left each ID once.
        if (it != pool.end()) pool.erase(it);
    }
    FillStock(FurniStoreRewardsCalculator::GetStoreRewards(count, pool), bought ? nullptr : &firstId);
}

void FurniStoreManager::RefreshStoreByAD() {
    canRefreshFurnistoreByAD = false;
    // The poll registered again by the new countdown replaces the running one.
    OnTimerComplete();
}

void FurniStoreManager::BuyFurni(const std::shared_ptr<DecorationData>& decorationData, int32_t amountBought,
                                 int32_t totalFurniPrice) {
    if (!decorationData) {
        engine::Debug::LogError("No decoration to buy");
        return;
    }
    CurrencyManager::Instance()->UpdateCoins(-totalFurniPrice);
    InventoryDataController* inventory = InventoryDataController::Instance();
    inventory->SendProductsUpdateEvent(decorationData.get());
    InventoryDataEntity& data = inventory->MyInventoryData();
    for (int32_t i = 0; i < amountBought; ++i) data.AddDecoration(decorationData->ID(), 1);
    HasBoughtFirstFurniture(true);
    data.BoughtFurnisCount += amountBought;
    inventory->Sync();
    savedStoreData(currentStore);
    // Raised after the inventory is synced and the store state is saved, so a listener reads
    // amounts that include this purchase. The analytics total is cumulative too: 4 bought before
    // and 3 now reports 7.
    FurniBuy.Invoke(decorationData->ID());
    AnalyticsManager::SendCustomEvent(
        BUY_FURNITURE_EVENT_NAME,
        nlohmann::ordered_json{{ITEM_ID_PARAMETER_NAME, decorationData->ID()},
                               {TOTAL_BOUGHT_PARAMETER_NAME, data.BoughtFurnisCount}});
}

void FurniStoreManager::SaveClaimFreeFurni() {
    currentStore.claimedFreeItem = true;
    savedStoreData(currentStore);
}
