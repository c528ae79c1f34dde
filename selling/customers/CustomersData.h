#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/catalogue/AssetReference_SO.h"
#include "core/records/HarvestableData.h"
#include "core/util/KXTObject.h"
#include "engine/base/JsonUtility.h"
#include "engine/storage/AssetReference.h"

// A crop a customer type could ask for; kept for the authored asset, nothing reads it.
class CustomerPlantProbability : public kxt::KXTObject {
public:
    engine::AssetLink<HarvestableData> plant;
};
ENGINE_RECORD(CustomerPlantProbability, plant)

// One kind of shop customer: its name (the key figures find their type by), the pool its figure
// comes from and how long it may stay.
class CustomerDataObject : public kxt::KXTObject {
public:
    std::string name = "Timmy";
    std::string poolKey;
    engine::AssetReferenceSprite icon;
    float maxTimeOnScreen = 300.0f;
    std::vector<CustomerPlantProbability> possiblePlantsToAsk;

    // A weighted pick among the crops unlocked now; null when none is.
    std::shared_ptr<HarvestableData> GetRandomPlantToAsk() const;
};
ENGINE_RECORD(CustomerDataObject, name, poolKey, icon, maxTimeOnScreen, possiblePlantsToAsk)

// The shop's balance: the customer types, the order amounts by storage level, the scripted first
// orders and the stand sales that open the shop.
class CustomersData : public AssetReference_SO {
public:
    static constexpr const char* ASSET_PATH = "Customers/CustomersData";

    float timeBetweenCustomers = 5.0f;
    int32_t maxCustomersInStore = 5;
    int32_t maxCustomersInQueue = 4;
    int32_t minProdBase = 1;
    float minProdGrowth = 0.6f;
    int32_t maxProdBase = 1;
    float maxProdGrowth = 1.2f;
    float timeToSkipCustomers = 20.0f;
    std::vector<engine::AssetLink<HarvestableData>> initialCustomerOrders;
    int32_t neededSalesToSpawnCustomers = 3;
    std::string _myID;
    std::vector<CustomerDataObject> customers;

    const std::string& ID() const override { return _myID; }
    void ID(std::string value) override { _myID = std::move(value); }

    // Every type equally likely; null when there is none.
    const CustomerDataObject* GetRandomCustomer() const;
    const CustomerDataObject* GetCustomerByname(const std::string& customerName) const;

    // The lowest and the one-past-highest amount ordered at that storage level.
    struct AmountRange {
        int32_t low;
        int32_t high;
    };
    AmountRange CropAmountRange(int32_t storageLevel) const;
    // An amount for the storage level the storage holds now.
    int32_t GetCropAmount() const;
    // 2, 3 or 4.
    static int32_t GetTicketsAmount();
};
ENGINE_RECORD_DERIVED(CustomersData, AssetReference_SO, timeBetweenCustomers, maxCustomersInStore,
                      maxCustomersInQueue, minProdBase, minProdGrowth, maxProdBase, maxProdGrowth,
                      timeToSkipCustomers, initialCustomerOrders, neededSalesToSpawnCustomers, _myID,
                      customers)
