#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/catalogue/AssetReference_SO.h"
#include "core/records/FarmObjectData.h"
#include "core/records/FeatureData.h"
#include "core/records/HarvestableData.h"
#include "core/records/SaleStandData.h"
#include "economy/stores/SetData.h"
#include "engine/base/JsonUtility.h"
#include "engine/storage/AssetReference.h"
#include "engine/storage/ScriptableObject.h"

// The item catalogue (data "AssetReferencesData"): every definition the player can own or place,
// by kind, with the decoration sets and the features. Each entry names its definition's asset.
class AssetReferencesData : public engine::ScriptableObject {
public:
    static constexpr const char* ASSET_PATH = "AssetReferencesData";

    std::vector<engine::AssetLink<HarvestableData>> _AllCrops;
    std::vector<engine::AssetLink<TreeData>> _AllTrees;
    std::vector<engine::AssetLink<FlowerData>> _AllFlowers;
    std::vector<engine::AssetLink<DecorationData>> _AllFurnis;
    std::vector<engine::AssetLink<SaleStandData>> _AllStandData;
    std::vector<engine::AssetLink<FenceData>> _AllFences;
    std::vector<engine::AssetLink<FloorData>> _AllFloors;
    std::vector<engine::AssetLink<SetData>> _AllSets;
    std::vector<engine::AssetLink<FeatureData>> _AllFeatures;

    // The shipped catalogue; none (with an error) while the asset is missing.
    static std::shared_ptr<AssetReferencesData> Instance();

    // Crops, trees, flowers, decorations, stands, fences, floors (no sets, no features); built
    // once. An entry whose asset does not load is logged and left out.
    const std::vector<std::shared_ptr<AssetReference_SO>>& AllAssets() const;
    // Id to definition over AllAssets; a repeated id is an ArgumentException.
    const std::unordered_map<std::string, std::shared_ptr<AssetReference_SO>>& IndexedAssetsById() const;

    template <class T>
    std::vector<std::shared_ptr<T>> GetAssetsByType() const {
        std::vector<std::shared_ptr<T>> found;
        for (const auto& asset : AllAssets())
            if (auto typed = std::dynamic_pointer_cast<T>(asset)) found.push_back(std::move(typed));
        return found;
    }

    // First match or none; none too while the catalogue is missing.
    static std::shared_ptr<HarvestableData> GetHarvestableById(const std::string& id);
    static std::shared_ptr<DecorationData> GetDecorationById(const std::string& id);
    static std::shared_ptr<SetData> GetSetById(const std::string& id);
    static std::shared_ptr<FeatureData> GetFeatureById(const std::string& id);
    static std::shared_ptr<FarmObjectData> GetFarmObjectById(const std::string& id);

private:
    mutable std::vector<std::shared_ptr<AssetReference_SO>> _allAssets;
    mutable bool _allAssetsBuilt = false;
    mutable std::unordered_map<std::string, std::shared_ptr<AssetReference_SO>> _indexedAssetsByID;
    mutable bool _indexBuilt = false;
};
ENGINE_RECORD(AssetReferencesData, _AllCrops, _AllTrees, _AllFlowers, _AllFurnis, _AllStandData, _AllFences,
              _AllFloors, _AllSets, _AllFeatures)
