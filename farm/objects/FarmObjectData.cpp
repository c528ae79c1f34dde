#include "core/records/FarmObjectData.h"

#include <initializer_list>
#include <string>

#include "core/util/KXTObject.h"
#include "economy/stores/BalanceManager.h"
#include "engine/base/Debug.h"
#include "presentation/localisation/Localization.h"

FarmObjectData::FarmObjectData() : kxt::KXTEntryBase(-1.0, false, false, false) {}

namespace {
// The text of the first of the keys that is one, else `asWritten`. A game with no texts (a test's
// own asset folder) shows what the data wrote.
std::string Shown(std::initializer_list<const std::string*> keys, const std::string& asWritten) {
    if (!Lexicana::Localization::HasInstance()) return asWritten;
    for (const std::string* key : keys)
        if (!key->empty() && Lexicana::Localization::KeyExist(*key)) return Lexicana::Localization::Get(*key);
    return asWritten;
}

}  // namespace

std::string FarmObjectData::DisplayName() const { return Shown({&nameKey, &farmObjectName}, farmObjectName); }

std::string FarmObjectData::DisplayDescription() const {
    return Shown({&farmObjectDescription}, farmObjectDescription);
}

double FarmObjectData::kxtProbability() const {
    if (localPobability < 0.0) {
        BalanceManager* balance = BalanceManager::Instance();
        if (balance == nullptr || !balance->RarityProbabilities) {
            // Nothing to weigh by yet: never drawn for now, and looked up again next time.
            engine::Debug::LogError("No rarity probabilities to weigh " + ID() + " by");
            return 0.0;
        }
        // A rarity without a row is the weight asset's error and is thrown from here.
        localPobability =
            WeightFromRow((*balance->RarityProbabilities)[ItemRarityData::RarityName(rarityType)]);
    }
    return localPobability;
}

void FarmObjectData::kxtProbability(double value) { localPobability = value; }

int32_t FarmObjectData::WeightFromRow(const RarityProbabilitiesDefinition& row) const {
    return row.decorationsProbability;
}

std::string FarmObjectData::ToString(int32_t indentationlevel) const {
    return kxt::KXTObjectLine(*this, indentationlevel);
}

engine::Vector3 FenceData::GetSortingPivotOffset(TesseraFramework::Tilemap2D::Tile2DContent content) const {
    using TesseraFramework::Tilemap2D::Tile2DContent;
    engine::Vector3 offset = SORTING_PIVOT_OFFSET_FRONT_RIGHT_FENCES;
    if (TesseraFramework::Tilemap2D::SharesAny(content, Tile2DContent::FenceHor))
        offset = SORTING_PIVOT_OFFSET_FRONT_RIGHT_FENCES;
    // Tested second, so it wins when both are set.
    if (TesseraFramework::Tilemap2D::SharesAny(content, Tile2DContent::FenceVert))
        offset = SORTING_PIVOT_OFFSET_FRONT_LEFT_FENCES;
    return offset;
}
