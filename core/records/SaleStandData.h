#pragma once

#include <cstdint>

#include "core/records/FarmObjectData.h"
#include "core/records/HarvestableConstants.h"
#include "engine/base/JsonUtility.h"
#include "engine/base/Vector2Int.h"
#include "engine/storage/AssetReference.h"

// A sale stand: sells one product category, then rests for its cooldown.
class SaleStandData : public FarmObjectData {
public:
    static constexpr float PRICE_GROWTH_RATE = 1.75f;
    static constexpr int32_t PRICE_LIMIT = 100000000;

    // With it, a stand turns between the two front directions only.
    engine::AssetReferenceSprite gameFrontSprite;
    engine::AssetReferenceSprite gameBackSprite;
    engine::AssetReferenceSprite productIcon;
    HarvestableConstants::ProductCategory acceptedProdcuts = HarvestableConstants::ProductCategory::Vegetable;
    // x: units of the category needed before a sale; y: most units one sale takes.
    engine::Vector2Int minMaxProducts{10, 20};
    float _coldownTime = 60.0f;
    float hightSpriteOffset = 0.3f;

    float HightSpriteOfsset() const { return hightSpriteOffset; }
    void HightSpriteOfsset(float value) { hightSpriteOffset = value; }

    // The cooldown eased in over the first sales: 20 s with none made, the full one from
    // GameData::soldTimesTutorial sales on. Read when a countdown is made.
    float coldownTime() const;
    static float CooldownFor(float fullCooldown, int32_t timesSold, int32_t soldTimesTutorial);
    // The purchase price, growing 1.75 times with each stand of this id owned or placed.
    int32_t Price() const;
    static int32_t PriceFor(int32_t buyPrice, int32_t owned);

    std::string MyPoolKey() const override { return SALE_STAND_POOL_KEY; }
    FarmObjectDataType DataType() const override { return FarmObjectDataType::SaleStand; }
};
ENGINE_RECORD_DERIVED(SaleStandData, FarmObjectData, gameFrontSprite, gameBackSprite, productIcon,
                      acceptedProdcuts, minMaxProducts, _coldownTime, hightSpriteOffset)
