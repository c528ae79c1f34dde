#include "farm/objects/HarvestableData.h"

#include <cmath>
#include <limits>

#include "core/startup/GameData.h"
#include "engine/storage/AssetTypes.h"
#include "engine/storage/Resources.h"

namespace {

const engine::AssetTypes::Registrar<HarvestableData> kHarvestableDataType{"HarvestableData"};
const engine::AssetTypes::Registrar<FlowerData> kFlowerDataType{"FlowerData"};
const engine::AssetTypes::Registrar<TreeData> kTreeDataType{"TreeData"};

// ceil of a product as an int; held at the int range.
int32_t CeilToInt(double value) {
    const double up = std::ceil(value);
    if (!(up > -2147483649.0)) return std::numeric_limits<int32_t>::min();
    if (up >= 2147483648.0) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(up);
}

const HarvestableTypeData& TypeData(HarvestableTypeData& cache, HarvestableConstants::HarvestType type) {
    // An empty typename is a missing record: asked again next time.
    if (cache.typename_.empty()) {
        if (auto balance = engine::Resources::Load<GameData>(GameData::ASSET_PATH)) cache = balance->GetHarvestableTypeData(type);
    }
    return cache;
}

}  // namespace

int32_t HarvestableData::sellPrice() const { return CeilToInt(buyPrice * (1.0 + earningModifier)); }

int32_t HarvestableData::removeReturn() const {
    return CeilToInt(MyHarvestableTypeData().removeCoinsMultiplier * buyPrice);
}

int32_t HarvestableData::ticketsToGive() const {
    // The raw time: tickets do not shrink during the tutorial ramp.
    return CeilToInt(MyHarvestableTypeData().harvestTicketsMultiplier * timeToHarvest);
}

const HarvestableTypeData& HarvestableData::MyHarvestableTypeData() const {
    return TypeData(_myHarvestableTypeData, harvestType);
}

int32_t HarvestableData::WeightFromRow(const RarityProbabilitiesDefinition& row) const {
    return row.harvestablesProbability;
}

const HarvestableTypeData& TreeData::MyHarvestableTypeData() const { return TypeData(_myHarvestTypeData, harvestType); }
