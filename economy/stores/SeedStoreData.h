#pragma once

#include <cstdint>
#include <string>

#include "core/catalogue/AssetReference_SO.h"
#include "core/records/HarvestableData.h"
#include "engine/base/JsonUtility.h"
#include "engine/storage/AssetReference.h"

// The seed store's configuration (data "Stores/SeedStoreData").
class SeedStoreData : public AssetReference_SO {
public:
    static constexpr const char* ASSET_PATH = "Stores/SeedStoreData";

    std::string _myId;
    // Offered first until the player has bought a seed.
    engine::AssetLink<HarvestableData> firstSeed;
    int32_t maxObjectsOnStore = 4;
    int32_t timeToRefreshStore = 20;
    // What the main store's gem section gives for one gem.
    int32_t coinsToGiveForGem = 100;

    const std::string& ID() const override { return _myId; }
    void ID(std::string value) override { _myId = std::move(value); }
};
ENGINE_RECORD_DERIVED(SeedStoreData, AssetReference_SO, _myId, firstSeed, maxObjectsOnStore,
                      timeToRefreshStore, coinsToGiveForGem)
