/*
 * Answers look-ups by id over the catalogue asset, which is loaded on first use and held in one
 * static pointer until a reset. The static getters go through Instance and return null when it has
 * nothing. Most scan a single kind's list, while GetFarmObjectById scans the combined list from
 * AllAssets. That list and the id index made from it are built lazily inside const methods and
 * cached behind flags, so later edits to the lists do not show in them.
 */
#include "core/catalogue/AssetReferencesData.h"

#include "engine/base/Debug.h"
#include "engine/base/Exceptions.h"
#include "engine/base/ResetRegistry.h"
#include "engine/storage/Resources.h"

namespace {

// The reset hook is registered on the first call. After it has run, the next Instance call loads
// the catalogue again.
std::shared_ptr<AssetReferencesData>& Held() {
    static std::shared_ptr<AssetReferencesData> instance;
    static const engine::AutoReset reset{engine::QualifiedTypeName<AssetReferencesData>(),
                                         [] { instance.reset(); }};
    return instance;
}

template <class T>
void Append(std::vector<std::shared_ptr<AssetReference_SO>>& all,
            const std::vector<engine::AssetLink<T>>& links) {
    for (const auto& link : links) {
        if (const auto& asset = link.get()) {
            all.push_back(asset);
        } else {
            engine::Debug::LogError("AssetReferencesData: no definition at \"" + link.path() + "\"");
        }
    }
}

// Compares in list order, so the first of two equal ids wins. Links without an asset are passed
// over without a log entry.
template <class T>
std::shared_ptr<T> FirstWithId(const std::vector<engine::AssetLink<T>>& links, const std::string& id) {
    for (const auto& link : links)
        if (const auto& asset = link.get(); asset && asset->ID() == id) return asset;
    return nullptr;
}

}  // namespace

std::shared_ptr<AssetReferencesData> AssetReferencesData::Instance() {
    auto& held = Held();
    if (!held) {
        // A failed load leaves the pointer empty, so each later call tries again and logs again.
        held = engine::Resources::Load<AssetReferencesData>(ASSET_PATH);
        if (!held) engine::Debug::LogError("AssetReferencesData doesn't exist in Resources");
    }
    return held;
}

const std::vector<std::shared_ptr<AssetReference_SO>>& AssetReferencesData::AllAssets() const {
    if (!_allAssetsBuilt) {
        // A flag, not an emptiness test, marks the work as done, so a catalogue with no usable
        // entries is not walked and logged again.
        _allAssetsBuilt = true;
        // The order of these calls decides which definition GetFarmObjectById finds when two kinds
        // share an id: a crop comes before a fence.
        Append(_allAssets, _AllCrops);
        Append(_allAssets, _AllTrees);
        Append(_allAssets, _AllFlowers);
        Append(_allAssets, _AllFurnis);
        Append(_allAssets, _AllStandData);
        Append(_allAssets, _AllFences);
        Append(_allAssets, _AllFloors);
    }
    return _allAssets;
}

const std::unordered_map<std::string, std::shared_ptr<AssetReference_SO>>&
AssetReferencesData::IndexedAssetsById() const {
    if (!_indexBuilt) {
        // Filled in a local and moved in only when complete. If a repeated id throws, the member
        // stays empty and the flag false, so the next call builds and throws again instead of
        // serving half an index.
        std::unordered_map<std::string, std::shared_ptr<AssetReference_SO>> index;
        for (const auto& asset : AllAssets()) {
            if (!index.emplace(asset->ID(), asset).second)
                throw engine::ArgumentException("An item with the same key has already been added. Key: " +
                                                asset->ID());
        }
        _indexedAssetsByID = std::move(index);
        _indexBuilt = true;
    }
    return _indexedAssetsByID;
}

std::shared_ptr<HarvestableData> AssetReferencesData::GetHarvestableById(const std::string& id) {
    auto catalogue = Instance();
    if (!catalogue) return nullptr;
    // Crops, then trees, then flowers: an id in two lists answers the earlier one.
    if (auto crop = FirstWithId(catalogue->_AllCrops, id)) return crop;
    if (auto tree = FirstWithId(catalogue->_AllTrees, id)) return tree;
    return FirstWithId(catalogue->_AllFlowers, id);
}

std::shared_ptr<DecorationData> AssetReferencesData::GetDecorationById(const std::string& id) {
    auto catalogue = Instance();
    return catalogue ? FirstWithId(catalogue->_AllFurnis, id) : nullptr;
}

std::shared_ptr<SetData> AssetReferencesData::GetSetById(const std::string& id) {
    auto catalogue = Instance();
    if (!catalogue) return nullptr;
    // Sets are matched on their _myId field, so the loop is written out here instead of using
    // FirstWithId.
    for (const auto& link : catalogue->_AllSets)
        if (const auto& set = link.get(); set && set->_myId == id) return set;
    return nullptr;
}

std::shared_ptr<FeatureData> AssetReferencesData::GetFeatureById(const std::string& id) {
    auto catalogue = Instance();
    return catalogue ? FirstWithId(catalogue->_AllFeatures, id) : nullptr;
}

std::shared_ptr<FarmObjectData> AssetReferencesData::GetFarmObjectById(const std::string& id) {
    auto catalogue = Instance();
    if (!catalogue) return nullptr;
    // The first match ends the search even if it is not a FarmObjectData; the cast then gives
    // null. Going through the list and not the index means a repeated id does not throw here.
    for (const auto& asset : catalogue->AllAssets())
        if (asset->ID() == id) return std::dynamic_pointer_cast<FarmObjectData>(asset);
    return nullptr;
}
