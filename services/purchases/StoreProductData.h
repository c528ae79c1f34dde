#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/JsonUtility.h"
#include "engine/services/Purchasing.h"

namespace TesseraFramework {

// One gem pack of the catalogue.
struct StoreProductData {
    std::string Id;
    std::string ios_id;
    std::string android_id;
    engine::services::ProductType productType = engine::services::ProductType::Consumable;
    // Empty in the data; the store's own price text once purchasing has started.
    std::string localizedPriceString;
    int32_t amount = 0;
};
ENGINE_RECORD(StoreProductData, Id, ios_id, android_id, productType, localizedPriceString, amount)

// The gem-pack catalogue, loaded by its name.
struct InAppPurchasingConfig {
    static constexpr const char* AssetName = "SunnyAcreIAPData";

    std::vector<StoreProductData> myProducts;

    // The first entry with that id; null, with an error, when there is none.
    StoreProductData* StoreProductFromStringId(const std::string& id);
};
ENGINE_RECORD(InAppPurchasingConfig, myProducts)

}  // namespace TesseraFramework
