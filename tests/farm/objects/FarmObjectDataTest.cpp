/*
 * Checks the numbers and choices that farm object definitions give without placing any object:
 * defaults, pool keys, drawing order, rarity weights, growth times, rewards, pivots and icons. The
 * fixture writes its own balance file and rarity rows, so each expected value can be worked out
 * from the constants here. Growth times also depend on the number of harvests in the inventory
 * data, which Harvested sets before the values are read. Several tests turn on what is cached and
 * what is looked up again, so the order of their steps matters.
 */
#include "core/records/FarmObjectData.h"

#include <gmock/gmock.h>

#include <cmath>
#include <memory>

#include "core/records/HarvestableData.h"
#include "core/records/SaleStandData.h"
#include "economy/inventory/InventoryDataController.h"
#include "economy/stores/BalanceManager.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/AssetFolder.h"
#include "engine/testing/EngineTest.h"
#include "farm/objects/CropTypeSpriteController.h"

namespace farm_test {
namespace {

using Rarity = ItemRarityData::Rarity;
using TimerType = HarvestableConstants::TimerType;
using ::testing::EndsWith;
using ::testing::StartsWith;

// A balance asset of our own: a ramp over 4 harvests and round multipliers.
constexpr const char* kGameData = R"({
    "harvestTimesTutorial": 4,
    "harvestablesTypeData": [
        {"typename": "Crop", "type": 0, "removeCoinsMultiplier": 0.5, "harvestExpMultiplier": 0.1, "harvestTicketsMultiplier": 0.01},
        {"typename": "Tree", "type": 1, "removeCoinsMultiplier": 0.25, "harvestExpMultiplier": 0.05, "harvestTicketsMultiplier": 0.02}
    ]
})";

// Two sources feed the definitions: the JSON holds the ramp length and the multipliers per type,
// while the rarity rows are set directly on the BalanceManager component.
class DefinitionsTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        assets_.Use(std::filesystem::path(dataDir()) / "assets");
        // Written before the manager is created, so no read of the balance data can come ahead of
        // the file.
        assets_.Write("GameData.json", kGameData);
        auto* holder = engine::GameObject::Create("Balance");
        auto* balance = holder->AddComponent<BalanceManager>();
        balance->RarityProbabilities = std::make_shared<::RarityProbabilities>();
        // The first number of a row is the weight for decorations, the second the one for
        // harvestables: a Common decoration weighs 60.
        balance->RarityProbabilities->rarityProbabilities.Add("Common", {60, 50});
        balance->RarityProbabilities->rarityProbabilities.Add("Rare", {25, 30});
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp, while the engine's test surroundings still exist.
        assets_.Restore();
        EngineTest::TearDown();
    }
    // Writes the count straight into the live inventory data, so the next read of a growth time
    // follows it.
    static void Harvested(int32_t count) {
        InventoryDataController::Instance()->MyInventoryData().TimesHarvestedProducts = count;
    }

    engine::testing::AssetFolder assets_;
};

// Other tests set only the fields they need and lean on these values for the rest, such as the 1 ×
// 1 grid and the Common rarity.
TEST_F(DefinitionsTest, NewDefinitionsCarryTheirDefaults) {
    DecorationData decoration;
    EXPECT_EQ(decoration.farmObjectName, "Generic FarmObject");
    EXPECT_EQ(decoration.farmObjectDescription, "Generic Description");
    EXPECT_EQ(decoration.buyPrice, 0);
    EXPECT_EQ(decoration.currencyType, Currency::Coins);
    EXPECT_EQ(decoration.rarityType, Rarity::Common);
    EXPECT_FALSE(decoration.kxtUnique() || decoration.kxtAlways() || decoration.kxtEnabled());
    EXPECT_EQ(decoration.GridSize, engine::Vector2Int(1, 1));
    EXPECT_EQ(decoration.piecesInStore, 3);
    HarvestableData crop;
    EXPECT_FLOAT_EQ(crop.timeToHarvest, 3600.0f);
    EXPECT_EQ(crop.resourcesAmount, 1);
    EXPECT_DOUBLE_EQ(crop.earningModifier, 1.0);
    EXPECT_FLOAT_EQ(TreeData{}.hightSOffset, 0.1f);
}

// The pool key decides which pool an object is taken from, so decorations, fences and floors share
// one, while each harvestable kind has its own. Plain FarmObjectData and PlotData have an empty
// key.
TEST_F(DefinitionsTest, KindsAnswerTheirPoolSortingAndDirections) {
    struct Case {
        std::shared_ptr<FarmObjectData> data;
        const char* pool;
        FarmObjectDataType type;
        int32_t overlay, main;
        size_t directions;
    };
    const Case cases[] = {
        {std::make_shared<FarmObjectData>(), "", FarmObjectDataType::FarmObject, 0, 10, 4},
        {std::make_shared<PlotData>(), "", FarmObjectDataType::FarmObject, 0, 10, 4},
        {std::make_shared<DecorationData>(), "DecorationObject", FarmObjectDataType::Decoration, 0, 10, 4},
        {std::make_shared<FenceData>(), "DecorationObject", FarmObjectDataType::Fence, 0, 10, 2},
        {std::make_shared<FloorData>(), "DecorationObject", FarmObjectDataType::Floor, -10, -5, 4},
        {std::make_shared<HarvestableData>(), "HarvestableObject", FarmObjectDataType::Harvestable, 0, 10, 4},
        {std::make_shared<FlowerData>(), "FlowerObject", FarmObjectDataType::Flower, 0, 10, 4},
        {std::make_shared<TreeData>(), "TreeObject", FarmObjectDataType::Tree, 0, 10, 4},
        {std::make_shared<SaleStandData>(), "SaleStandObject", FarmObjectDataType::SaleStand, 0, 10, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pool);
        EXPECT_EQ(c.data->MyPoolKey(), c.pool);
        EXPECT_EQ(c.data->DataType(), c.type);
        EXPECT_EQ(c.data->gridOverlaySortingOrder(), c.overlay);
        EXPECT_EQ(c.data->mainSpriteSortingOrder(), c.main);
        EXPECT_EQ(c.data->AllPossibleDirections().size(), c.directions);
    }
}

TEST_F(DefinitionsTest, WeightComesFromTheRarityRowOnFirstReadOnly) {
    DecorationData rare;
    rare.rarityType = Rarity::Rare;
    // This first read also stores the weight, which the last part of the test relies on.
    EXPECT_DOUBLE_EQ(rare.kxtProbability(), 25.0);
    TreeData tree;
    tree.rarityType = Rarity::Rare;
    EXPECT_DOUBLE_EQ(tree.kxtProbability(), 30.0);  // harvestables read their own column

    // Without weights to read the definition is never drawn, and asks again later.
    DecorationData early;
    // The rows are kept aside so that the same table can be put back after the read without one.
    auto rows = BalanceManager::Instance()->RarityProbabilities;
    BalanceManager::Instance()->RarityProbabilities = nullptr;
    EXPECT_DOUBLE_EQ(early.kxtProbability(), 0.0);
    BalanceManager::Instance()->RarityProbabilities = rows;
    // A stored 0 from the failed read would show here; the Common row's 60 proves that nothing was
    // cached.
    EXPECT_DOUBLE_EQ(early.kxtProbability(), 60.0);

    // Cached: a changed row is not read again; a write wins without a look-up.
    BalanceManager::Instance()->RarityProbabilities = nullptr;
    EXPECT_DOUBLE_EQ(rare.kxtProbability(), 25.0);
    rare.kxtProbability(0.5);
    EXPECT_DOUBLE_EQ(rare.kxtProbability(), 0.5);
}

// Differs from a missing table, which gives weight 0: a table that lacks the rarity's row throws,
// so the gap in the data is not passed over quietly.
TEST_F(DefinitionsTest, RarityWithoutARowIsTheWeightAssetsError) {
    DecorationData epic;
    epic.rarityType = Rarity::Epic;
    EXPECT_THROW(epic.kxtProbability(), engine::KeyNotFoundException);
}

TEST_F(DefinitionsTest, TextFormNamesTypeWeightAndFlags) {
    DecorationData decoration;
    decoration.kxtEnabled(true);
    decoration.kxtProbability(2.5);
    const std::string text = decoration.ToString(2);
    // Each indent level adds four spaces, so level 2 gives eight.
    EXPECT_THAT(text, StartsWith("        (KXTObject)DecorationData Prob:2.5,UAE:"));
    // One digit per flag, in the order unique, always, enabled; only the last is set here.
    EXPECT_THAT(text, EndsWith("UAE:001"));
    EXPECT_EQ(decoration.ToString(), "(KXTObject)DecorationData Prob:2.5,UAE:001");
}

// The ramp runs in a straight line from 16 seconds to the definition's own time over the 4
// tutorial harvests. With 116 seconds and 1 harvest that is 16 + (116 - 16) × 1 / 4 = 41; from the
// fourth harvest on the full time holds.
TEST_F(DefinitionsTest, GrowthTimesRampOverTheTutorialHarvests) {
    HarvestableData crop;
    crop.timeToHarvest = 116.0f;
    crop.buyPrice = 10;
    crop.earningModifier = 0.6;
    HarvestableData quick;
    // Shorter than the ramp's start, so its time falls instead of rising: 16, 14, 12, 10, then 8.
    quick.timeToHarvest = 8.0f;
    struct Case {
        int32_t harvested;
        float cropTime, quickTime;
        int32_t resources;
    };
    const Case cases[] = {{0, 16.0f, 16.0f, 2}, {1, 41.0f, 14.0f, 2}, {2, 66.0f, 12.0f, 2},
                          {3, 91.0f, 10.0f, 5}, {4, 116.0f, 8.0f, 5}, {40, 116.0f, 8.0f, 5}};
    crop.resourcesAmount = 5;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.harvested);
        Harvested(c.harvested);
        EXPECT_FLOAT_EQ(crop.harvestingTime(), c.cropTime);
        EXPECT_FLOAT_EQ(quick.harvestingTime(), c.quickTime);
        EXPECT_EQ(crop.ResourcesAmount(), c.resources);
        // Follows the ramped time and rounds up: after 1 harvest 0.1 × 41 = 4.1 gives 5.
        EXPECT_EQ(crop.experienceToGive(), static_cast<int32_t>(std::ceil(0.1 * c.cropTime)));
        // Tickets use the raw time, so they do not shrink during the ramp.
        EXPECT_EQ(crop.ticketsToGive(), 2);
        // Shorter growth weighs more: 16 seconds give 0.16 to the power -0.5, which is 2.5, and
        // 116 seconds about 0.93.
        EXPECT_FLOAT_EQ(crop.ApparitionWeight(), std::pow(c.cropTime / 100.0f, -0.5f));
    }
    // The modifier is a gain on top of the price: 10 × (1 + 0.6) = 16.
    EXPECT_EQ(crop.sellPrice(), 16);
    // The Crop record's removeCoinsMultiplier of 0.5 applied to the price of 10.
    EXPECT_EQ(crop.removeReturn(), 5);
}

TEST_F(DefinitionsTest, TreeValuesDependOnHowTheDefinitionIsHeld) {
    auto tree = std::make_shared<TreeData>();
    tree->harvestType = HarvestableConstants::HarvestType::Tree;
    tree->timeToHarvest = 100.0f;
    tree->treeTimeToHarvest = 216.0f;
    tree->cropTreeTimeHarvest = 116.0f;
    // The same object seen through its base class. Calls made through this reference give the base
    // results, so the type of the pointer or reference a caller holds changes the reward.
    const HarvestableData& asBase = *tree;

    Harvested(0);
    // With no harvests every ramp starts at 16, whatever the full time; the three times differ
    // only later.
    EXPECT_FLOAT_EQ(tree->harvestTreeTime(), 16.0f);
    EXPECT_FLOAT_EQ(tree->harvestCropTreeTime(), 16.0f);
    Harvested(2);
    // Halfway along the ramp: 16 + 200 / 2 = 116 for the trunk, 16 + 100 / 2 = 66 for its crop and
    // 16 + 84 / 2 = 58 for the base time.
    EXPECT_FLOAT_EQ(tree->harvestTreeTime(), 116.0f);
    EXPECT_FLOAT_EQ(tree->harvestCropTreeTime(), 66.0f);
    EXPECT_FLOAT_EQ(asBase.harvestingTime(), 58.0f);
    // As a tree: twice the crop time, trunk ignored; as a harvestable: the base time.
    EXPECT_EQ(tree->experienceToGive(), 7);   // ceil(0.05 × 2 × 66)
    EXPECT_EQ(asBase.experienceToGive(), 3);  // ceil(0.05 × 58)
    EXPECT_EQ(tree->MyHarvestableTypeData().typename_, "Tree");
    // The type record follows the harvestType field, not the way the object is held, so both views
    // find Tree.
    EXPECT_EQ(asBase.MyHarvestableTypeData().typename_, "Tree");
    EXPECT_EQ(asBase.ticketsToGive(), 2);  // ceil(0.02 × 100)
}

// The balance file has no Flower entry. Each call then returns 0 and logs again, so the failed
// look-up is not remembered.
TEST_F(DefinitionsTest, MissingTypeRecordIsLookedUpAgain) {
    FlowerData flower;
    flower.harvestType = HarvestableConstants::HarvestType::Flower;
    flower.buyPrice = 10;
    EXPECT_EQ(flower.removeReturn(), 0);
    EXPECT_EQ(flower.removeReturn(), 0);
    EXPECT_EQ(CountLog("Not found harvestable type data for: Flower"), 2);
}

// The ranges include both ends and leave gaps between them: 120 is still VeryLow, 121 to 299
// belongs to nothing tested here as a timer, and 300 starts Low.
TEST_F(DefinitionsTest, TimerTypesByDuration) {
    const std::pair<float, TimerType> cases[] = {
        {-1, TimerType::None},    {0, TimerType::VeryLow},   {120, TimerType::VeryLow},
        {121, TimerType::None},   {300, TimerType::Low},     {1800, TimerType::Low},
        {3599, TimerType::None},  {3600, TimerType::Medium}, {14400, TimerType::Large},
        {21601, TimerType::None}, {57600, TimerType::Huge},  {57601, TimerType::None},
    };
    for (const auto& [seconds, type] : cases)
        EXPECT_EQ(HarvestableTypeData::GetTimerType(seconds), type) << seconds;
}

TEST_F(DefinitionsTest, FencePivotFollowsItsSide) {
    using TesseraFramework::Tilemap2D::Tile2DContent;
    FenceData fence;
    EXPECT_EQ(fence.GetSortingPivotOffset(Tile2DContent::Empty),
              FenceData::SORTING_PIVOT_OFFSET_FRONT_RIGHT_FENCES);
    EXPECT_EQ(fence.GetSortingPivotOffset(Tile2DContent::FenceHor),
              FenceData::SORTING_PIVOT_OFFSET_FRONT_RIGHT_FENCES);
    EXPECT_EQ(fence.GetSortingPivotOffset(Tile2DContent::FenceVert),
              FenceData::SORTING_PIVOT_OFFSET_FRONT_LEFT_FENCES);
    // A value other than Empty and FenceHor takes the left offset too, so that side is not tied to
    // FenceVert alone.
    EXPECT_EQ(fence.GetSortingPivotOffset(static_cast<Tile2DContent>(12)),
              FenceData::SORTING_PIVOT_OFFSET_FRONT_LEFT_FENCES);
    DecorationData wide;
    wide.GridSize = {2, 1};
    EXPECT_EQ(wide.GetSortingPivotOffset(Tile2DContent::Empty),
              DecorationData::SORTING_PIVOT_OFFSET_SIZE_2X1);
    // A size without an offset of its own falls back to the 1 × 1 offset.
    wide.GridSize = {3, 3};
    EXPECT_EQ(wide.GetSortingPivotOffset(Tile2DContent::Empty),
              DecorationData::SORTING_PIVOT_OFFSET_SIZE_1X1);
}

TEST_F(DefinitionsTest, IconsByProductCategory) {
    using Category = HarvestableConstants::ProductCategory;
    auto* icons = engine::GameObject::Create("Icons")->AddComponent<CropTypeSpriteController>();
    ASSERT_EQ(CropTypeSpriteController::instance(), icons);
    // Every icon gets a sprite, so a wrong choice cannot pass by matching two empty fields.
    for (auto* icon : {&icons->treeIcon, &icons->carrotIcon, &icons->flowerIcon, &icons->vegetableIcon,
                       &icons->fruitIcon, &icons->cerealIcon, &icons->spiceIcon, &icons->nutsIcon,
                       &icons->flowerCategoryIcon, &icons->treeCategoryIcon, &icons->otherIcon})
        *icon = engine::Sprite::Placeholder("icon");
    EXPECT_EQ(icons->GetIconByHarvestableType(Category::Tree), icons->treeIcon);
    EXPECT_EQ(icons->GetIconByHarvestableType(Category::Flower), icons->flowerIcon);
    // This look-up knows trees and flowers only; Nuts gets the carrot although nutsIcon is set.
    // The seed category look-up below tells the categories apart and falls back to otherIcon.
    EXPECT_EQ(icons->GetIconByHarvestableType(Category::Nuts), icons->carrotIcon);
    EXPECT_EQ(icons->GetIconByHarvestableType(static_cast<Category>(12)), icons->carrotIcon);
    EXPECT_EQ(icons->GetSeedCategoryIconByType(Category::Spice), icons->spiceIcon);
    EXPECT_EQ(icons->GetSeedCategoryIconByType(Category::Tree), icons->treeCategoryIcon);
    EXPECT_EQ(icons->GetSeedCategoryIconByType(Category::Other), icons->otherIcon);
    EXPECT_EQ(icons->GetSeedCategoryIconByType(static_cast<Category>(12)), icons->otherIcon);
}

}  // namespace
}  // namespace farm_test
