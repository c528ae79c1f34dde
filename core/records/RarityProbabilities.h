#pragma once

#include <cstdint>
#include <string>

#include "core/util/NimboSerializableDictionary.h"
#include "engine/base/JsonUtility.h"
#include "engine/storage/ScriptableObject.h"

// The draw weights of one rarity.
struct RarityProbabilitiesDefinition {
    int32_t decorationsProbability = 0;
    int32_t harvestablesProbability = 0;

    int32_t DecorationsProbability() const { return decorationsProbability; }
    int32_t HarvestablesProbability() const { return harvestablesProbability; }
};
ENGINE_RECORD(RarityProbabilitiesDefinition, decorationsProbability, harvestablesProbability)

// The rarity weight rows, keyed by rarity name (data "Balance/RarityProbabilities").
class RarityProbabilities : public engine::ScriptableObject {
public:
    static constexpr const char* ASSET_PATH = "Balance/RarityProbabilities";

    NimboSerializableDictionary<std::string, RarityProbabilitiesDefinition> rarityProbabilities;

    const NimboSerializableDictionary<std::string, RarityProbabilitiesDefinition>& Data() const {
        return rarityProbabilities;
    }
    // The row of that rarity; a name without a row is a KeyNotFoundException.
    const RarityProbabilitiesDefinition& operator[](const std::string& name) const {
        return rarityProbabilities[name];
    }
};
ENGINE_RECORD(RarityProbabilities, rarityProbabilities)
