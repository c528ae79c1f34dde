/*
 * Describes what can be grown: a crop record with prices, times and growth sprites, and the flower
 * and tree records built on it. Stored fields are the raw input, and const methods derive the
 * prices, times and rewards from them. Some answers are virtual and follow the real object (icons,
 * pool key, kind, drop weight column), while the derived values are not and follow the type the
 * caller holds. A tree adds its own times and sprites and hides two of the base's methods, so the
 * static type matters when reading one.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "core/records/FarmObjectData.h"
#include "core/records/HarvestableConstants.h"
#include "core/records/HarvestableTypeData.h"
#include "engine/base/JsonUtility.h"
#include "engine/storage/AssetReference.h"

// A crop; the base of flowers and trees. Growth times ramp up from harvestMinTime over the first
// harvests of the player (the balance asset's harvestTimesTutorial).
class HarvestableData : public FarmObjectData {
public:
    static constexpr float APPARITION_WEIGHT_MODIFIER = -0.5f;

    // A stored tag, separate from DataType(), which returns a constant per class: a newly made
    // TreeData has Harvestable here while its DataType() answers Tree. The trailing underscore
    // keeps the member from clashing with the enum's name inside the class.
    FarmObjectDataType FarmObjectDataType_ = FarmObjectDataType::Harvestable;
    HarvestableConstants::HarvestType harvestType = HarvestableConstants::HarvestType::Crop;
    HarvestableConstants::ProductCategory productType = HarvestableConstants::ProductCategory::Vegetable;
    int32_t cooldownInSeconds = 0;
    // The two bounds form a half-open range: 5 and 8 allow 5, 6 or 7, and equal bounds leave no
    // value between them.
    int32_t minCoinsReward = 0;  // inclusive
    int32_t maxCoinsReward = 0;  // exclusive
    float timeToHarvest = 3600.0f;
    int32_t resourcesAmount = 1;
    double earningModifier = 1.0;
    // Read the icons through uiSpriteIcon() and uiMiniSpriteIcon(), since a tree answers with
    // other fields and these two would bypass its override.
    engine::AssetReferenceSprite uiSpriteIcon_;
    engine::AssetReferenceSprite uiMiniSpriteIcon_;
    engine::AssetReferenceSprite seedlingSprite;
    engine::AssetReferenceSprite vegetativeSprite;
    engine::AssetReferenceSprite ripeningSprite;
    engine::AssetReferenceSprite baseSprite;
    float hightSpriteOffsets = 0.5f;

    // The interface icons; trees answer their own.
    virtual const engine::AssetReferenceSprite& uiSpriteIcon() const { return uiSpriteIcon_; }
    virtual const engine::AssetReferenceSprite& uiMiniSpriteIcon() const { return uiMiniSpriteIcon_; }
    float HightSpriteOffset() const { return hightSpriteOffsets; }

    // Derived values, computed on every read.
    float harvestingTime() const;
    int32_t sellPrice() const;
    int32_t removeReturn() const;
    // Not virtual: a call through a HarvestableData reference runs this version even when the
    // object is a tree.
    int32_t experienceToGive() const;
    int32_t ticketsToGive() const;
    float ApparitionWeight() const;
    int32_t ResourcesAmount() const;
    const HarvestableTypeData& MyHarvestableTypeData() const;

    std::string MyPoolKey() const override { return HARVESTABLE_POOL_KEY; }
    FarmObjectDataType DataType() const override { return FarmObjectDataType::Harvestable; }

    // The tutorial ramp's position, 0 for a new player to 1 after harvestTimesTutorial products.
    static float TutorialProgress();

protected:
    // Flowers and trees do not override this, so they are weighed by the same column as crops.
    int32_t WeightFromRow(const RarityProbabilitiesDefinition& row) const override;

private:
    // Mutable so that const methods can write it. It is absent from the field list below, so it is
    // not part of the stored record.
    mutable HarvestableTypeData _myHarvestableTypeData;
};
// The kind tag is stored under its asset name.
inline constexpr auto engine_record_fields(::engine::RecordTag<HarvestableData>) {
    // The base's fields are joined with this class's by hand because three members end in an
    // underscore that their stored keys lack. A new member must be added here too, or it is
    // neither read nor written with the record.
    return std::tuple_cat(
        engine_record_fields(::engine::RecordTag<FarmObjectData>{}),
        std::make_tuple(::engine::RecordField("FarmObjectDataType", &HarvestableData::FarmObjectDataType_),
                        ENGINE_JSON_FIELD(HarvestableData, harvestType),
                        ENGINE_JSON_FIELD(HarvestableData, productType),
                        ENGINE_JSON_FIELD(HarvestableData, cooldownInSeconds),
                        ENGINE_JSON_FIELD(HarvestableData, minCoinsReward),
                        ENGINE_JSON_FIELD(HarvestableData, maxCoinsReward),
                        ENGINE_JSON_FIELD(HarvestableData, timeToHarvest),
                        ENGINE_JSON_FIELD(HarvestableData, resourcesAmount),
                        ENGINE_JSON_FIELD(HarvestableData, earningModifier),
                        ::engine::RecordField("uiSpriteIcon", &HarvestableData::uiSpriteIcon_),
                        ::engine::RecordField("uiMiniSpriteIcon", &HarvestableData::uiMiniSpriteIcon_),
                        ENGINE_JSON_FIELD(HarvestableData, seedlingSprite),
                        ENGINE_JSON_FIELD(HarvestableData, vegetativeSprite),
                        ENGINE_JSON_FIELD(HarvestableData, ripeningSprite),
                        ENGINE_JSON_FIELD(HarvestableData, baseSprite),
                        ENGINE_JSON_FIELD(HarvestableData, hightSpriteOffsets)));
}
ENGINE_JSON_CONVERSIONS(inline, HarvestableData)

class FlowerData : public HarvestableData {
public:
    std::string MyPoolKey() const override { return FLOWER_POOL_KEY; }
    FarmObjectDataType DataType() const override { return FarmObjectDataType::Flower; }
};
// No fields of its own: a flower stores what a crop stores and differs only in pool key and kind.
ENGINE_RECORD_DERIVED(FlowerData, HarvestableData)

// A tree: a trunk that grows once, then crops that grow again and again. Its own derived values
// apply where the caller holds it as a TreeData; held as a HarvestableData it answers the base's.
class TreeData : public HarvestableData {
public:
    float treeTimeToHarvest = 0.0f;
    float cropTreeTimeHarvest = 0.0f;
    // A tree also inherits uiSpriteIcon_ and uiMiniSpriteIcon_, whose stored keys differ from this
    // pair's only in letter case. The overrides below return this pair.
    engine::AssetReferenceSprite UISpriteIcon;
    engine::AssetReferenceSprite UIMiniSpriteIcon;
    engine::AssetReferenceSprite baseTree;
    engine::AssetReferenceSprite seedlingBushSprite;
    engine::AssetReferenceSprite vegetativeBushSprite;
    engine::AssetReferenceSprite grownBushSprite;
    engine::AssetReferenceSprite seedlingTrunkSprite;
    engine::AssetReferenceSprite vegetativeTrunkSprite;
    engine::AssetReferenceSprite grownTrunkSprite;
    engine::AssetReferenceSprite seedlingCropTreeSprite;
    engine::AssetReferenceSprite vegetativeCropTreeSprite;
    engine::AssetReferenceSprite ripeningCropTreeSprite;
    // Separate from the inherited hightSpriteOffsets: by default HightSOffset() gives 0.1 and
    // HightSpriteOffset() gives 0.5 on the same tree.
    float hightSOffset = 0.1f;

    float HightSOffset() const { return hightSOffset; }
    const engine::AssetReferenceSprite& uiSpriteIcon() const override { return UISpriteIcon; }
    const engine::AssetReferenceSprite& uiMiniSpriteIcon() const override { return UIMiniSpriteIcon; }

    // Hidden, not virtual: these answer only through a TreeData.
    float harvestTreeTime() const;
    float harvestCropTreeTime() const;
    // For a TreeData t, t.experienceToGive() runs this version, while the same call through a
    // HarvestableData& bound to t runs the base's.
    int32_t experienceToGive() const;
    const HarvestableTypeData& MyHarvestableTypeData() const;

    std::string MyPoolKey() const override { return TREE_POOL_KEY; }
    FarmObjectDataType DataType() const override { return FarmObjectDataType::Tree; }

private:
    // The base's record is private to it, so a tree carries two, and filling one leaves the other
    // unchanged.
    mutable HarvestableTypeData _myHarvestTypeData;
};
ENGINE_RECORD_DERIVED(TreeData, HarvestableData, treeTimeToHarvest, cropTreeTimeHarvest, UISpriteIcon,
                      UIMiniSpriteIcon, baseTree, seedlingBushSprite, vegetativeBushSprite, grownBushSprite,
                      seedlingTrunkSprite, vegetativeTrunkSprite, grownTrunkSprite, seedlingCropTreeSprite,
                      vegetativeCropTreeSprite, ripeningCropTreeSprite, hightSOffset)
