/*
 * Pins the farm's prices and starting content by comparing GameData with fixed numbers. Most tests
 * build a GameData directly and call its price functions with explicit counts, or call the Get
 * versions, which take their counts from the shared farm record. The last test loads the asset at
 * ASSET_PATH instead and checks that its lists can supply a first farm.
 */
#include "core/startup/GameData.h"

#include <gmock/gmock.h>

#include "core/catalogue/AssetReferencesData.h"
#include "engine/storage/Resources.h"
#include "engine/testing/EngineTest.h"
#include "farm/tilemap/FarmDataController.h"

namespace startup_test {
namespace {

using HarvestType = HarvestableConstants::HarvestType;

class GameDataTest : public engine::testing::EngineTest {};

TEST_F(GameDataTest, PricesFollowTheirCurvesInSinglePrecision) {
    const GameData balance;  // a new asset's values
    struct Row {
        int32_t count, area, plot, recycle;
    };
    // At count 5 the area price is 30 × 1.2^5 = 74.6, rounded down to 74. At count 20 the plot
    // price is 5 × 1.05^20 = 13.27, giving 13. Recycling counts one plot fewer: 5 × 1.05^19 = 12.6
    // becomes 12, and 12 × 0.35 = 4.2 rounds up to 5.
    const Row table[] = {{0, 30, 5, 2},        {1, 36, 5, 2},           {2, 43, 5, 2},
                         {5, 74, 6, 3},        {10, 185, 8, 3},         {20, 1150, 13, 5},
                         {50, 100000, 57, 19}, {100, 100000, 657, 220}, {200, 100000, 10000, 3500}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.count);
        EXPECT_EQ(balance.AreaPriceFor(row.count), row.area);
        EXPECT_EQ(balance.PlotPriceFor(row.count), row.plot);
        EXPECT_EQ(balance.RecyclePriceFor(row.count), row.recycle);
    }
}

TEST_F(GameDataTest, PricesReachTheirCapsWhereExpected) {
    const GameData balance;
    // Each pair brackets the count where a cap takes over: 30 × 1.2^44 is about 91,400, while 30 ×
    // 1.2^45 would be about 109,700.
    EXPECT_LT(balance.AreaPriceFor(44), 100000);
    EXPECT_EQ(balance.AreaPriceFor(45), 100000);
    EXPECT_LT(balance.PlotPriceFor(155), 10000);
    EXPECT_EQ(balance.PlotPriceFor(156), 10000);
    // The limit 3500 is 0.35 of the 10000 plot cap, so recycling stays within that share of the
    // dearest plot.
    for (int32_t p = -1; p <= 400; ++p) EXPECT_LE(balance.RecyclePriceFor(p), 3500) << p;
    EXPECT_EQ(balance.RecyclePriceFor(100000), 3500);  // the power overflows to infinity: still the cap
}

TEST_F(GameDataTest, PricesReadTheFarmRecord) {
    const GameData balance;
    FarmDataEntity& farm = FarmDataController::Instance()->MyFarmData();
    farm.UnlockedFarmingAreasCount = 0;
    farm.CurrentFarmPlotsCount = 0;
    // A farm with no plots: 1.05^-1 × 5 = 4.76 rounds down to 4; × 0.35 = 1.4 rounds up to 2.
    EXPECT_EQ(balance.GetRecyclePlotPrice(), 2);
    EXPECT_EQ(balance.GetNewPlotPrice(), 5);
    farm.UnlockedFarmingAreasCount = 2;
    farm.CurrentFarmPlotsCount = 20;
    EXPECT_EQ(balance.GetNewAreaPrice(), 43);
    EXPECT_EQ(balance.GetNewPlotPrice(), 13);
    EXPECT_EQ(balance.GetRecyclePlotPrice(), 5);
}

TEST_F(GameDataTest, MissingHarvestTypeIsLoggedEachTimeWithAFreshRecord) {
    GameData balance;
    // Crop is the only entry, so both Tree lookups below miss, and each miss must log: hence the
    // count of 2.
    balance.harvestablesTypeData = {{"Crop", HarvestType::Crop, 0.5, 0.1, 0, 0, 0.01}};
    EXPECT_EQ(balance.GetHarvestableTypeData(HarvestType::Crop).typename_, "Crop");
    EXPECT_TRUE(balance.GetHarvestableTypeData(HarvestType::Tree).typename_.empty());
    EXPECT_TRUE(balance.GetHarvestableTypeData(HarvestType::Tree).typename_.empty());
    EXPECT_EQ(CountLog("Not found harvestable type data for: Tree"), 2);
}

TEST_F(GameDataTest, ShippedBalanceIsComplete) {
    auto balance = engine::Resources::Load<GameData>(GameData::ASSET_PATH);
    ASSERT_NE(balance, nullptr);
    for (HarvestType type : {HarvestType::Crop, HarvestType::Tree, HarvestType::Flower})
        EXPECT_EQ(balance->GetHarvestableTypeData(type).type, type);
    EXPECT_GT(balance->harvestTimesTutorial, 0);
    EXPECT_GT(balance->soldTimesTutorial, 0);
    // A first farm: a few plots and one sale stand, with its area unlocked.
    EXPECT_GE(balance->DefaultPlotsData.size(), 2u);
    ASSERT_EQ(balance->DefaultStandsData.size(), 1u);
    EXPECT_EQ(balance->DefaultStandsData[0]->GameobjectData()->ID(), balance->DefaultStandsData[0]->DataId());
    // The lists are visited through pointers, so none of them is copied.
    for (const auto* list :
         {&balance->DefaultInventoryCropSeedsData, &balance->DefaultInventoryFarmDecorationsData,
          &balance->DefaultInventoryFunctionalDecorationsData, &balance->DefaultInventoryFlowersSeedsData,
          &balance->DefaultInventoryTreesSeedsData}) {
        for (const auto& entry : *list) {
            EXPECT_NE(entry.ItemData(), nullptr) << entry.DataId();
            EXPECT_GT(entry.Quantity(), 0) << entry.DataId();
        }
    }
    for (const auto& product : balance->DefaultInventoryProductsData) EXPECT_TRUE(product) << product.path();
    ExpectNoErrors();
}

}  // namespace
}  // namespace startup_test
