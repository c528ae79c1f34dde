#pragma once

#include <string>

#include "core/catalogue/AssetReference_SO.h"
#include "engine/base/JsonUtility.h"

// An item's rarity; its name keys the rarity weight rows.
class ItemRarityData : public AssetReference_SO {
public:
    enum class Rarity : int32_t { Common = 0, Rare = 1, Epic = 2, Legendary = 3 };

    std::string _myId;
    std::string rarityName;
    Rarity rarityType = Rarity::Common;
    double probability = 0.0;

    const std::string& ID() const override { return _myId; }
    void ID(std::string value) override { _myId = std::move(value); }

    // "Common", "Rare", "Epic", "Legendary"; empty for a value outside the four.
    static std::string RarityName(Rarity rarity);
};
ENGINE_RECORD_DERIVED(ItemRarityData, AssetReference_SO, _myId, rarityName, rarityType, probability)
