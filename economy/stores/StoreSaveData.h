#pragma once

#include <string>
#include <vector>

#include "engine/base/JsonUtility.h"

// The saved stock of the seed store ("Stores" / "CropsStore").
struct SeedStoreSaveData {
    // Empty when the last draw found nothing to offer.
    std::string freeItemId;
    bool claimedFreeItem = false;
    // In display order.
    std::vector<std::string> storeItemIds;
};
ENGINE_RECORD(SeedStoreSaveData, freeItemId, claimedFreeItem, storeItemIds)

// The saved stock of the furniture store ("Stores" / "FurnitureStore"); the same layout.
struct FurniStoreSaveData {
    std::string freeItemId;
    bool claimedFreeItem = false;
    std::vector<std::string> storeItemIds;
};
ENGINE_RECORD(FurniStoreSaveData, freeItemId, claimedFreeItem, storeItemIds)
