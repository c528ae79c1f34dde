/*
 * Spells each rarity as the key of its weight row, so these strings must match the row names
 * exactly.
 */
#include "core/records/ItemRarityData.h"

std::string ItemRarityData::RarityName(Rarity rarity) {
    switch (rarity) {
        case Rarity::Common:
            return "Common";
        case Rarity::Rare:
            return "Rare";
        case Rarity::Epic:
            return "Epic";
        case Rarity::Legendary:
            return "Legendary";
    }
    return {};
}
