#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/catalogue/AssetReferencesData.h"
#include "engine/runtime/MonoBehaviour.h"

// Turns a catalogue id back into its definition, for everything that stores only ids.
class AssetReferencesManager : public engine::MonoBehaviour {
public:
    static constexpr const char* REFERENCES_DATA_FILE_NAME = "AssetReferencesData";

    // Made on first use on an inactive object kept across scene loads.
    static AssetReferencesManager* Instance();

    const std::shared_ptr<AssetReferencesData>& ReferencesData() const { return _referencesData; }
    void ReferencesData(std::shared_ptr<AssetReferencesData> data) { _referencesData = std::move(data); }

    // The definition with the id; an unknown id is logged and answers none.
    std::shared_ptr<AssetReference_SO> GetAssetReference(const std::string& ID) const;

    template <class T>
    std::vector<std::shared_ptr<T>> GetAssetsByType() const {
        if (!_referencesData) return {};
        return _referencesData->template GetAssetsByType<T>();
    }

private:
    std::shared_ptr<AssetReferencesData> _referencesData;
};
