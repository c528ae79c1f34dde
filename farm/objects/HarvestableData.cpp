/*
 * Derives a crop's or tree's prices, tickets, experience, durations and weight from its record
 * fields and the balance row of its harvest type. The row is loaded on first need and kept in the
 * record's own cache. Durations are blended between a shared minimum and the record's full time by
 * the number of harvests in the inventory, so experience and weight, which build on them, move
 * with that count too.
 */
#include "core/records/HarvestableData.h"

#include <cmath>
#include <limits>

#include "core/startup/GameData.h"
#include "economy/inventory/InventoryDataController.h"
#include "engine/storage/Resources.h"

namespace {

// ceil of a product as an int; held at the int range.
int32_t CeilToInt(double value) {
    const double up = std::ceil(value);
    // The negated test also catches NaN, which fails every comparison and would otherwise reach
    // the cast, undefined for values outside the int range.
    if (!(up > -2147483649.0)) return std::numeric_limits<int32_t>::min();
    if (up >= 2147483648.0) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(up);
}

const HarvestableTypeData& TypeData(HarvestableTypeData& cache, HarvestableConstants::HarvestType type) {
    // An empty typename is a missing record: asked again next time.
    if (cache.typename_.empty()) {
        if (auto balance = engine::Resources::Load<GameData>(GameData::ASSET_PATH))
            cache = balance->GetHarvestableTypeData(type);
    }
    // Refers to the caller's cache; if the asset did not load, it is still the empty record.
    return cache;
}

}  // namespace

// A buyPrice of 10 with an earningModifier of 0.25 gives 12.5, sold at 13.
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

const HarvestableTypeData& TreeData::MyHarvestableTypeData() const {
    return TypeData(_myHarvestTypeData, harvestType);
}

namespace {
float Lerp(float a, float b, float t) {
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return a + (b - a) * t;
}

int32_t TimesHarvested() {
    InventoryDataController* inventory = InventoryDataController::Instance();
    return inventory != nullptr ? inventory->MyInventoryData().TimesHarvestedProducts : 0;
}

}  // namespace

float HarvestableData::TutorialProgress() {
    auto balance = engine::Resources::Load<GameData>(GameData::ASSET_PATH);
    // Without a balance asset (or a ramp of no harvests) the full times apply.
    if (!balance || balance->harvestTimesTutorial <= 0) return 1.0f;
    // With harvestTimesTutorial at 10, 5 harvests give 0.5, so harvestingTime lies halfway between
    // the minimum and the full time.
    const float t = static_cast<float>(TimesHarvested()) / static_cast<float>(balance->harvestTimesTutorial);
    return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
}

float HarvestableData::harvestingTime() const {
    return Lerp(GameData::harvestMinTime, timeToHarvest, TutorialProgress());
}

int32_t HarvestableData::experienceToGive() const {
    return CeilToInt(MyHarvestableTypeData().harvestExpMultiplier * harvestingTime());
}

float HarvestableData::ApparitionWeight() const {
    return std::pow(harvestingTime() / 100.0f, APPARITION_WEIGHT_MODIFIER);
}

// Counts 0, 1 and 2 yield 2 whatever the record says; from a count of 3 the record's own amount
// applies.
int32_t HarvestableData::ResourcesAmount() const { return TimesHarvested() <= 2 ? 2 : resourcesAmount; }

float TreeData::harvestTreeTime() const {
    return Lerp(GameData::harvestMinTime, treeTimeToHarvest, TutorialProgress());
}

float TreeData::harvestCropTreeTime() const {
    return Lerp(GameData::harvestMinTime, cropTreeTimeHarvest, TutorialProgress());
}

int32_t TreeData::experienceToGive() const {
    // Twice the crop time; the trunk time does not count.
    return CeilToInt(MyHarvestableTypeData().harvestExpMultiplier * 2.0 * harvestCropTreeTime());
}
