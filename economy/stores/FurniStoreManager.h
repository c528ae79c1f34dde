/*
 * Describes a store that offers a timed stock of decorations, keeps its state in currentStore of
 * the base template, and raises FurniBuy when a purchase is booked. RefreshStoreItems chooses the
 * stock and TimeToRefreshStore gives the countdown length; both override the base and read
 * furniStoreData, without which the length is 0. Windows reach the component through instance()
 * and read the stock from StoreFurnitureIds.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "economy/stores/FurniStoreData.h"
#include "economy/stores/StoreSaveData.h"
#include "economy/stores/TimedOfferStore.h"
#include "engine/base/DateTime.h"
#include "engine/base/Event.h"

// The furniture store: a timed stock of decorations and one free decoration.
class FurniStoreManager : public TimedOfferStore<FurniStoreSaveData> {
public:
    using OnStoreUpdate = engine::Event<void()>;
    using OnFurniBuy = engine::Event<void(const std::string&)>;

    static constexpr const char* kVariableId = "9721db20-6729-46da-a553-fbaff0ab303a";
    static constexpr const char* BUY_SEED_EVENT_NAME = "Buy_Seed";
    static constexpr const char* BUY_FURNITURE_EVENT_NAME = "Buy_Furni";
    static constexpr const char* ITEM_ID_PARAMETER_NAME = "item_id";
    static constexpr const char* BUY_METHOD_PARAMETER_NAME = "method";
    static constexpr const char* TOTAL_BOUGHT_PARAMETER_NAME = "total_bought";

    // Null until the component's Awake has run, so callers have to test the result.
    static FurniStoreManager* instance();

    std::shared_ptr<FurniStoreData> furniStoreData;
    OnFurniBuy FurniBuy;
    // The draw pool of the last refresh.
    std::vector<std::shared_ptr<DecorationData>> unlockedDecorations;
    bool canRefreshFurnistoreByAD = false;

    FurniStoreManager();

    const std::vector<std::string>& StoreFurnitureIds() const { return currentStore.storeItemIds; }
    const std::string& FreeFurniID() const { return currentStore.freeItemId; }
    static bool HasBoughtFirstFurniture();
    static void HasBoughtFirstFurniture(bool value);
    // This pair only forwards to the base's reload time, so there is no second copy to keep in
    // step.
    engine::DateTime FurnitureStoreReload() const { return ReloadTime(); }
    void FurnitureStoreReload(engine::DateTime value) { ReloadTime(value); }

    void RefreshStoreItems() override;
    // A new stock and a new countdown at once.
    void RefreshStoreByAD();
    void GetRefreshStoreByADTimer() { canRefreshFurnistoreByAD = true; }
    void OnAccelerateCropTimerFinished() { canRefreshFurnistoreByAD = true; }
    void RemoveAccelerateCropChance() { canRefreshFurnistoreByAD = true; }
    // No balance check; a free purchase passes 0.
    void BuyFurni(const std::shared_ptr<DecorationData>& decorationData, int32_t amountBought,
                  int32_t totalFurniPrice);
    // Marks the free item of the current stock as claimed and saves that; handing over the
    // decoration is a separate step through BuyFurni with a price of 0.
    void SaveClaimFreeFurni();

protected:
    void Awake() override;
    int32_t TimeToRefreshStore() const override {
        return furniStoreData ? furniStoreData->timeToRefreshStore : 0;
    }
};
