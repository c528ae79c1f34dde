#pragma once

#include <cstdint>
#include <string>

#include "core/catalogue/AssetReference_SO.h"
#include "core/records/FarmObjectData.h"
#include "engine/base/JsonUtility.h"
#include "engine/storage/AssetReference.h"

// The furniture store's configuration (data "Stores/FurniStoreData"); every value comes from the
// asset.
class FurniStoreData : public AssetReference_SO {
public:
    static constexpr const char* ASSET_PATH = "Stores/FurniStoreData";

    std::string _myID;
    // Offered first until the player has bought furniture.
    engine::AssetLink<DecorationData> firstDecoration;
    int32_t timeToRefreshStore = 0;
    int32_t maxFurnisOnStore = 0;

    const std::string& ID() const override { return _myID; }
    void ID(std::string value) override { _myID = std::move(value); }
};
ENGINE_RECORD_DERIVED(FurniStoreData, AssetReference_SO, _myID, firstDecoration, timeToRefreshStore,
                      maxFurnisOnStore)
