#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "economy/stores/SeedStoreData.h"
#include "economy/stores/StoreSaveData.h"
#include "economy/stores/TimedOfferStore.h"
#include "engine/base/DateTime.h"
#include "engine/base/Event.h"

// The seed store: a timed stock of crop, flower and tree seeds and one free seed.
class SeedStoreManager : public TimedOfferStore<SeedStoreSaveData> {
public:
    using OnStoreObjectUpdate = engine::Event<void(const std::string&)>;

    static constexpr const char* kVariableId = "3eea7070-aa7a-48cb-a5f9-f6b557cf8fb1";
    static constexpr const char* BUY_SEED_EVENT_NAME = "Buy_Seed";
    static constexpr const char* BUY_FURNITURE_EVENT_NAME = "Buy_Furni";
    static constexpr const char* ITEM_ID_PARAMETER_NAME = "item_id";
    static constexpr const char* BUY_METHOD_PARAMETER_NAME = "method";
    static constexpr const char* TOTAL_BOUGHT_PARAMETER_NAME = "total_bought";
    static constexpr const char* SEED_STORE_TIMER_ID = "SeedStoreTimer";

    // The scene's store; null while there is none.
    static SeedStoreManager* instance();

    std::shared_ptr<SeedStoreData> storeData;
    OnStoreObjectUpdate StoreObjectUpdate;

    SeedStoreManager();

    static bool HasBoughtFirstSeed();
    static void HasBoughtFirstSeed(bool value);
    engine::DateTime CropsStoreReload() const { return ReloadTime(); }
    void CropsStoreReload(engine::DateTime value) { ReloadTime(value); }

    // A new stock now; the reload time stays.
    void RefreshStoreItems() override;
    // No balance check: callers check first. An id that names no seed charges nothing.
    void BuySeedStoreObject(const std::string& seedID, int32_t amount, int32_t totalPrice,
                            const std::string& buyMethod);
    void SaveClaimFreeCrop();

protected:
    void Awake() override;
    int32_t TimeToRefreshStore() const override { return storeData ? storeData->timeToRefreshStore : 0; }
};
