/*
 * Follows a tap on the ground from SelectTile through the plot window's buttons to the coins, the
 * map, the saved plots and the painted tile. FarmPlotsTest builds the windows for every test, and
 * the buttons' handlers are called directly. Coins belong to the CurrencyManager, so the tests
 * compare amounts before and after and don't rely on a starting sum. Saved plots and crops are
 * written before Open, as the rebuild is what lays them.
 */
#include <gmock/gmock.h>

#include "FarmSceneFixture.h"
#include "core/startup/GameData.h"
#include "economy/wallet/CurrencyManager.h"
#include "farm/tilemap/FarmObjectSceneController.h"
#include "presentation/windows/UIButton.h"

namespace farm_scene_test {
namespace {

class FarmPlotsTest : public FarmSceneTest {
protected:
    // The base comes first, since it sets up the engine the windows are created in. The farm is
    // still inactive at this point, so the windows exist before it wakes.
    void SetUp() override {
        FarmSceneTest::SetUp();
        BuildWindows();
    }
    std::string Price() const { return plotInfo->priceText->text(); }
    // Expected prices are asked from the balance asset, so changing its numbers doesn't break the
    // tests.
    static std::shared_ptr<GameData> Balance() {
        return engine::Resources::Load<GameData>(GameData::ASSET_PATH);
    }
    int32_t Coins() const { return CurrencyManager::Instance()->RealCoins(); }
};

TEST_F(FarmPlotsTest, BareGroundIsPlowedForThePlotPrice) {
    Open();
    // Adds to the coins and doesn't set them, as the test below shows by passing a negative
    // amount.
    CurrencyManager::Instance()->UpdateCoins(1000);
    int placed = 0;
    scene->OnPlotPlaced += [&] { ++placed; };
    // No plot is owned yet, hence 0.
    const int32_t price = Balance()->PlotPriceFor(0);
    scene->SelectTile({3, 3, 0});
    Step();
    EXPECT_TRUE(menus->IsWindowShowing(PlotInfoUI::WindowId));
    EXPECT_TRUE(scene->IsTileSelected);
    EXPECT_EQ(plotInfo->actionText->text(), "Plow");
    EXPECT_EQ(Price(), "-$" + std::to_string(price));
    EXPECT_TRUE(plotInfo->plowButton->activeSelf());
    EXPECT_FALSE(plotInfo->trashButton->activeSelf());

    const int32_t before = Coins();
    plotInfo->PlowLandButton();
    EXPECT_EQ(Coins(), before - price);
    EXPECT_TRUE(map->HasContent(engine::Vector2Int{3, 3}, Tile2DContent::Plot));
    ASSERT_EQ(Farm().Plots_SaveData.size(), 1u);
    EXPECT_EQ(Farm().Plots_SaveData[0]->OriginCoord(), (Cell{3, 3, 0}));
    EXPECT_EQ(Farm().CurrentFarmPlotsCount, 1);
    EXPECT_EQ(placed, 1);
    EXPECT_EQ(terrain->GetTile({3, 3, 0}), plot);
    EXPECT_FALSE(scene->IsTileSelected);
}

TEST_F(FarmPlotsTest, WithoutEnoughCoinsTheGroundStaysBare) {
    Open();
    // Takes away exactly what is there: with 250 coins it adds -250 and leaves 0.
    CurrencyManager::Instance()->UpdateCoins(-Coins());
    scene->SelectTile({3, 3, 0});
    plotInfo->PlowLandButton();
    EXPECT_FALSE(map->HasContent(engine::Vector2Int{3, 3}, Tile2DContent::Plot));
    EXPECT_TRUE(Farm().Plots_SaveData.empty());
}

TEST_F(FarmPlotsTest, APlowedPlotIsRecycledForTheRefundOfItsRecord) {
    PlowAt({2, 2});
    // PlowAt writes the saved plot and not the counter, so it is set by hand. The refund is looked
    // up for this count of 1, and recycling lowers it to 0.
    Farm().CurrentFarmPlotsCount = 1;
    Open();
    int removed = 0;
    scene->OnPlotRemoved += [&] { ++removed; };
    const int32_t refund = Balance()->RecyclePriceFor(1);
    scene->SelectTile({2, 2, 0});
    EXPECT_EQ(terrain->GetTile({2, 2, 0}), selectedPlot);
    EXPECT_EQ(plotInfo->titleText->text(), "Plowed Land");
    EXPECT_EQ(Price(), "+$" + std::to_string(refund));
    const int32_t before = Coins();
    plotInfo->RecycleButton();
    EXPECT_EQ(Coins(), before + refund);
    EXPECT_TRUE(Farm().Plots_SaveData.empty());
    EXPECT_EQ(Farm().CurrentFarmPlotsCount, 0);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(terrain->GetTile({2, 2, 0}), grass);

    // A plot with no saved record still goes, but pays nothing.
    map->PlaceContent(engine::Vector2Int{4, 4}, Tile2DContent::Plot);
    scene->SelectTile({4, 4, 0});
    plotInfo->RecycleButton();
    // The total still holds just the first refund, and the removal event below stays at one as
    // well.
    EXPECT_EQ(Coins(), before + refund);
    EXPECT_FALSE(map->HasContent(engine::Vector2Int{4, 4}, Tile2DContent::Plot));
    EXPECT_EQ(removed, 1);
}

TEST_F(FarmPlotsTest, ASavedPlotWithItsOwnDepthMatchesOnItsCell) {
    Farm().Plots_SaveData = {std::make_shared<PlotSaveData>(Cell{2, 2, 3}),
                             std::make_shared<PlotSaveData>(Cell{5, 5, 0})};
    Open();
    // A saved plot with a z other than 0 is matched by x and y: {2, 2, 0} finds the one saved as
    // {2, 2, 3}. One saved with z 0 needs all three to agree, so {5, 5, 1} misses {5, 5, 0}. The
    // result tells whether a plot was taken out.
    EXPECT_TRUE(scene->HandlePlotRemoved(PlotSaveData(Cell{2, 2, 0})));
    EXPECT_FALSE(scene->HandlePlotRemoved(PlotSaveData(Cell{5, 5, 1})));  // z 0 plots keep the exact match
    ASSERT_EQ(Farm().Plots_SaveData.size(), 1u);
    EXPECT_EQ(Farm().Plots_SaveData[0]->OriginCoord(), (Cell{5, 5, 0}));
}

// The other answers of a tap, by the tapped cell.
TEST_F(FarmPlotsTest, TapsThatOpenNothing) {
    PlowAt({1, 1});
    PlowAt({2, 2});
    Farm().Harvestables_SaveData = {Record(Ids::Crop, {1, 1, 0})};
    Open();
    auto unlocking =
        std::make_shared<TilemapAreaState>(TilemapAreaState{"Busy", TilemapUnlockableState::Unlocking});
    map->GetTile({2, 2})->TilemapUnlockableBlock = unlocking;
    auto claimable =
        std::make_shared<TilemapAreaState>(TilemapAreaState{"Ready", TilemapUnlockableState::Claimable});
    map->GetTile({6, 6})->TilemapUnlockableBlock = claimable;
    std::string claimed;
    // The hook is static and outlives the test, so the fixture's SetUp clears it before the next
    // one.
    FarmObjectSceneController::ClaimAreaHook = [&](const TilemapAreaState& a) { claimed = a.blockId; };

    // In order: a sown plot, a plot whose area is being unlocked, a claimable area, and a cell
    // outside the 8 × 8 farm.
    for (Cell cell : {Cell{1, 1, 0}, Cell{2, 2, 0}, Cell{6, 6, 0}, Cell{20, 20, 0}}) {
        SCOPED_TRACE(cell.x);
        scene->SelectTile(cell);
        EXPECT_FALSE(menus->IsWindowShowing(PlotInfoUI::WindowId));
        EXPECT_FALSE(scene->IsTileSelected);
    }
    EXPECT_EQ(claimed, "Ready");  // a claimable area is claimed at once
}

TEST_F(FarmPlotsTest, AnyInterfaceClickOrANewTapEndsTheSelection) {
    PlowAt({1, 1});
    PlowAt({2, 2});
    Open();
    scene->SelectTile({1, 1, 0});
    // A second tap without a deselect in between. The first plot must get its plain tile back, or
    // two would look selected.
    scene->SelectTile({2, 2, 0});
    EXPECT_EQ(terrain->GetTile({1, 1, 0}), plot);
    EXPECT_EQ(terrain->GetTile({2, 2, 0}), selectedPlot);
    // Raised directly, in place of a click on some button, since the farm listens to the global
    // event.
    TesseraFramework::UIButton::OnButtonClickGlobalEvent.Invoke();
    EXPECT_FALSE(scene->IsTileSelected);
    EXPECT_EQ(terrain->GetTile({2, 2, 0}), plot);
    scene->DeselectCurrentTile();
    ExpectLog("Cant deselect tile, no tile is selected now");
}

TEST_F(FarmPlotsTest, HighlightsShowWhereThingsCanGo) {
    PlowAt({1, 1});
    PlowAt({2, 2});
    Farm().Harvestables_SaveData = {Record(Ids::Crop, {1, 1, 0})};
    Open();
    int entered = 0;
    scene->OnEnterEditMode += [&] { ++entered; };
    // Marks plots that are plowed and have nothing growing on them. Bare ground is marked by
    // ShowEmptyLand below.
    scene->ShowPlowableLand();
    EXPECT_EQ(terrain->GetTile({2, 2, 0}), selectedPlot);  // free
    EXPECT_EQ(terrain->GetTile({1, 1, 0}), plot);          // sown
    scene->HidePlowableLand();
    EXPECT_EQ(terrain->GetTile({2, 2, 0}), plot);
    scene->ShowEmptyLand();
    EXPECT_EQ(terrain->GetTile({4, 4, 0}), selectedGrass);
    EXPECT_EQ(terrain->GetTile({2, 2, 0}), plot);
    // Two highlights have been shown by now, but edit mode was entered once.
    EXPECT_EQ(entered, 1);
    scene->HideEmptyLand();
    EXPECT_EQ(terrain->GetTile({4, 4, 0}), grass);
}

}  // namespace
}  // namespace farm_scene_test
