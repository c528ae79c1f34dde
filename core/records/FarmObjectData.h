#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/records/ItemRarityData.h"
#include "core/records/RarityProbabilities.h"
#include "core/records/Tilemap2D_GO_Data.h"
#include "core/util/KXTEntryBase.h"
#include "engine/base/JsonUtility.h"
#include "engine/storage/AssetReference.h"

// A definition's kind.
enum class FarmObjectDataType : int32_t {
    FarmObject = 0,
    Harvestable = 1,
    Flower = 2,
    Tree = 3,
    Decoration = 4,
    Fence = 5,
    Floor = 6,
    SaleStand = 7,
};

// What a price is paid in.
enum class Currency : int32_t { Coins = 0, Gems = 1 };

// Base of every farm object definition; also a drop-table entry whose weight comes from its
// rarity the first time it is read.
class FarmObjectData : public TesseraFramework::Tilemap2D::Tilemap2D_GO_Data, public kxt::KXTEntryBase {
public:
    static constexpr const char* SOWABLE_PLOT_POOL_KEY = "ConcreteGO";
    static constexpr const char* HARVESTABLE_POOL_KEY = "HarvestableObject";
    static constexpr const char* FLOWER_POOL_KEY = "FlowerObject";
    static constexpr const char* TREE_POOL_KEY = "TreeObject";
    static constexpr const char* DECORATION_POOL_KEY = "DecorationObject";
    static constexpr const char* SALE_STAND_POOL_KEY = "SaleStandObject";

    std::string nameKey;
    std::string farmObjectName = "Generic FarmObject";
    std::string farmObjectDescription = "Generic Description";
    int32_t buyPrice = 0;
    int32_t expBuy = 0;
    Currency currencyType = Currency::Coins;
    ItemRarityData::Rarity rarityType = ItemRarityData::Rarity::Common;

    FarmObjectData();

    // The name a player reads: the text of the name key in the selected language. The data hold
    // keys ("CROP_CARROT_NAME"); a name that is no key is shown as written.
    std::string DisplayName() const;
    std::string DisplayDescription() const;

    // The drop weight: the rarity row's weight on first read (then kept), or what was written.
    double kxtProbability() const override;
    void kxtProbability(double value) override;
    // 4 blanks per level, then "(KXTObject){type} Prob:{weight},UAE:{unique}{always}{enabled}".
    std::string ToString(int32_t indentationlevel) const override;
    using kxt::IKXTObject::ToString;

    std::string MyPoolKey() const override { return {}; }
    virtual FarmObjectDataType DataType() const { return FarmObjectDataType::FarmObject; }
    virtual int32_t gridOverlaySortingOrder() const { return 0; }
    virtual int32_t mainSpriteSortingOrder() const { return 10; }

protected:
    // Which column of the rarity row weighs this kind.
    virtual int32_t WeightFromRow(const RarityProbabilitiesDefinition& row) const;

private:
    mutable double localPobability = -1.0;
};
ENGINE_RECORD_DERIVED(FarmObjectData, TesseraFramework::Tilemap2D::Tilemap2D_GO_Data, nameKey, farmObjectName,
                      farmObjectDescription, buyPrice, expBuy, currencyType, rarityType)

// Furniture and decorations.
class DecorationData : public FarmObjectData {
public:
    engine::AssetReferenceSprite gameFrontSprite;
    // Without it the decoration only faces the two front directions.
    engine::AssetReferenceSprite gameBackSprite;
    int32_t piecesInStore = 3;
    float hightSpriteOffset = 0.3f;

    float HightSpriteOffset() const { return hightSpriteOffset; }
    void HightSpriteOffset(float value) { hightSpriteOffset = value; }

    std::string MyPoolKey() const override { return DECORATION_POOL_KEY; }
    FarmObjectDataType DataType() const override { return FarmObjectDataType::Decoration; }
};
ENGINE_RECORD_DERIVED(DecorationData, FarmObjectData, gameFrontSprite, gameBackSprite, piecesInStore,
                      hightSpriteOffset)

class FenceData : public DecorationData {
public:
    static constexpr engine::Vector3 SORTING_PIVOT_OFFSET_FRONT_RIGHT_FENCES{-0.255f, 0.15f, 0.0f};
    static constexpr engine::Vector3 SORTING_PIVOT_OFFSET_FRONT_LEFT_FENCES{0.255f, 0.15f, 0.0f};

    // Written when the fence faces FrontLeft or BackRight; tileContent for the other two.
    TesseraFramework::Tilemap2D::Tile2DContent verticalTileContent =
        TesseraFramework::Tilemap2D::Tile2DContent::Empty;

    engine::Vector3 GetSortingPivotOffset(TesseraFramework::Tilemap2D::Tile2DContent content) const override;
    const std::vector<TesseraFramework::Tilemap2D::Tilemap2D_GO_Direction>& AllPossibleDirections()
        const override {
        return FrontDirections;
    }
    FarmObjectDataType DataType() const override { return FarmObjectDataType::Fence; }
};
ENGINE_RECORD_DERIVED(FenceData, DecorationData, verticalTileContent)

class FloorData : public DecorationData {
public:
    FarmObjectDataType DataType() const override { return FarmObjectDataType::Floor; }
    int32_t gridOverlaySortingOrder() const override { return -10; }
    int32_t mainSpriteSortingOrder() const override { return -5; }
};
ENGINE_RECORD_DERIVED(FloorData, DecorationData)

class PlotData : public FarmObjectData {};
ENGINE_RECORD_DERIVED(PlotData, FarmObjectData)
