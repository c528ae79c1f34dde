/*
 * Checks how the farm record is created, stored and read back. Each test runs on a small asset
 * folder with the shipped save definitions and a balance asset of its own. The controller fills an
 * empty save with a copy of the starting farm; tests change the live record, call Sync() to store
 * it, and simulate quitting and restarting to load it again. Comparing the stored text with the
 * live record shows on which side a value went missing.
 */
#include "farm/tilemap/FarmDataController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/save/DamagedSaveCopies.h"
#include "core/save/SaveManager.h"
#include "core/startup/GameData.h"
#include "engine/runtime/Application.h"
#include "engine/storage/Files.h"
#include "engine/storage/Resources.h"
#include "engine/testing/AssetFolder.h"
#include "engine/testing/EngineTest.h"

namespace {

using TesseraFramework::Tilemap2D::Tilemap2D_GO_SaveData;

// The shipped save definitions and a balance asset with two plots, a stand and one area.
class FarmRecordTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Has to be read before assets_.Use() below switches to the test's own folder.
        const auto shipped = engine::Files::ReadAllText(std::filesystem::path(engine::Files::AssetRoot()) /
                                                        "SaveManager" / "CollectionsNew.json");
        ASSERT_TRUE(shipped.has_value());
        assets_.Use(std::filesystem::path(dataDir()) / "assets");
        assets_.Write("SaveManager/CollectionsNew.json", *shipped);
        assets_.Write("GameData.json", R"({
            "DefaultPlotsData": [{"_originCoord": {"x": 1, "y": 2, "z": 0}}, {"_originCoord": {"x": 2, "y": 2, "z": 0}}],
            "DefaultStandsData": [{"_dataId": "stand-small"}],
            "DefaultBlocksData": [{"_blockId": "north", "_timerId": "", "_isUnlocked": true, "_isClaimed": true}]
        })");
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp(), before the base class cleans up.
        assets_.Restore();
        EngineTest::TearDown();
    }

    // Gives the text held by the save variable, not the controller's live record, so a change that
    // was never synced does not appear in it.
    static std::string StoredFarm() {
        return DuvorOvudoreva::SaveManager::GetPersistentVariableBase(FarmDataController::kVariableId)
            ->Value();
    }

    engine::testing::AssetFolder assets_;
};

// The counters stay at 0 although two plots and a stand are present: what the farm starts with is
// not counted. The stand's own record is left out of the text comparison and checked through
// GetStandCount().
TEST_F(FarmRecordTest, FirstRunStoresTheStartingFarmWithNothingCounted) {
    FarmDataController* controller = FarmDataController::Instance();
    EXPECT_TRUE(controller->FinishedLoading());
    const std::string stored = StoredFarm();
    EXPECT_THAT(
        stored,
        ::testing::StartsWith(
            R"({"Plots_SaveData":[{"_originCoord":{"x":1,"y":2,"z":0}},{"_originCoord":{"x":2,"y":2,"z":0}}],)"
            R"("Harvestables_SaveData":[],"Flowers_SaveData":[],"Trees_SaveData":[],"Decorations_SaveData":[],)"
            R"("FunctionalDecorations_SaveData":[{)"));
    EXPECT_THAT(
        stored,
        ::testing::EndsWith(
            R"("UnlockableBlocks_SaveData":[{"_blockId":"north","_timerId":"","_isUnlocked":true,"_isClaimed":true}],)"
            R"("UnlockedFarmingAreasCount":0,"CurrentFarmPlotsCount":0,"CurrentFarmFurnitureCount":0,)"
            R"("CurrentFarmFencesCount":0,"CurrentFarmFloorsCount":0,"CurrentFarmStandsCount":0,)"
            R"("TotalSownSeedsCount":0,"TotalGrownHarvestablesCount":0,"TotalPlacedDecorationsCount":0,)"
            R"("TotalPlacedFunctionalDecorationsCount":0})"));
    EXPECT_EQ(controller->MyFarmData().Plots_SaveData.size(), 2u);
    EXPECT_EQ(controller->MyFarmData().GetStandCount("stand-small"), 1);
    EXPECT_EQ(controller->MyFarmData().GetStandCount("stand-large"), 0);
}

// Changes one plot, one area and one stand of a first copy, then looks for those changes in the
// asset and in a second copy. Sharing a single record would let play alter the balance data.
TEST_F(FarmRecordTest, TheStartingFarmIsACopyAndNeverChangesTheBalanceAsset) {
    FarmDataEntity first = FarmDataEntity::DefaultFarm();
    first.Plots_SaveData[0]->xOrigin(9);
    first.UnlockableBlocks_SaveData[0]->IsClaimed(false);
    first.FunctionalDecorations_SaveData[0]->_dataId = "moved";

    const auto balance = engine::Resources::Load<GameData>(GameData::ASSET_PATH);
    EXPECT_EQ(balance->DefaultPlotsData[0]->xOrigin(), 1);
    EXPECT_TRUE(balance->DefaultBlocksData[0]->IsClaimed());
    EXPECT_EQ(balance->DefaultStandsData[0]->DataId(), "stand-small");
    const FarmDataEntity second = FarmDataEntity::DefaultFarm();
    EXPECT_EQ(second.Plots_SaveData[0]->xOrigin(), 1);
    EXPECT_NE(second.Plots_SaveData[0], balance->DefaultPlotsData[0]);
}

TEST_F(FarmRecordTest, SyncWritesTheLiveRecordWholeAndNegativeCountsSurvive) {
    FarmDataController* controller = FarmDataController::Instance();
    int told = 0;
    // The stored text is checked inside the callback, which proves that the record is written
    // before listeners are told.
    controller->OnUpdateFarmData += [&] {
        ++told;
        EXPECT_THAT(StoredFarm(), ::testing::HasSubstr(R"("CurrentFarmPlotsCount":-1)"));
    };
    FarmDataEntity& farm = controller->MyFarmData();
    // A starting plot recycled on a fresh farm.
    farm.Plots_SaveData.erase(farm.Plots_SaveData.begin());
    // Starting plots are not counted, so recycling one takes the counter from 0 to -1. That is a
    // valid value and must not be clamped.
    farm.CurrentFarmPlotsCount = -1;
    auto stand = std::make_shared<Tilemap2D_GO_SaveData>();
    stand->_dataId = "stand-small";
    farm.FunctionalDecorations_SaveData.push_back(stand);
    controller->Sync();
    EXPECT_EQ(told, 1);

    engine::Application::SimulateQuit();
    SimulateRestart();
    FarmDataEntity& again = FarmDataController::Instance()->MyFarmData();
    EXPECT_EQ(again.CurrentFarmPlotsCount, -1);
    ASSERT_EQ(again.Plots_SaveData.size(), 1u);
    EXPECT_EQ(again.Plots_SaveData[0]->xOrigin(), 2);
    // One stand from the starting farm and one added above.
    EXPECT_EQ(again.GetStandCount("stand-small"), 2);
    ExpectNoErrors();
}

// One member of the saved farm that cannot be read costs that member, not the farm.
TEST_F(FarmRecordTest, AnUnreadableMemberKeepsItsDefaultAndTheRestLoads) {
    // Stores a valid farm first, then replaces its text with one where a number is given as a
    // word.
    FarmDataController::Instance()->Sync();
    DuvorOvudoreva::SaveManager::GetPersistentVariableBase(FarmDataController::kVariableId)
        ->SetValueText(R"({"Plots_SaveData":[{"_originCoord":{"x":4,"y":5,"z":0}}],)"
                       R"("UnlockedFarmingAreasCount":3,"CurrentFarmPlotsCount":"one",)"
                       R"("TotalSownSeedsCount":12})");
    engine::Application::SimulateQuit();
    SimulateRestart();
    FarmDataEntity& farm = FarmDataController::Instance()->MyFarmData();
    ExpectLog(R"(Farm:FarmDataEntity cannot be read: JsonUtility: member "CurrentFarmPlotsCount")",
              engine::LogType::Error);
    EXPECT_EQ(farm.UnlockedFarmingAreasCount, 3);
    // This member comes after the unreadable one in the text, so reading has to go on past the
    // failure.
    EXPECT_EQ(farm.TotalSownSeedsCount, 12);
    EXPECT_EQ(farm.CurrentFarmPlotsCount, 0);
    // One plot, as in the saved text; the starting farm would have brought two.
    ASSERT_EQ(farm.Plots_SaveData.size(), 1u);
    EXPECT_EQ(farm.Plots_SaveData[0]->xOrigin(), 4);
    // The damaged text is kept as a copy, even though most of it could be loaded.
    EXPECT_EQ(DamagedSaveCopies::List().size(), 1u);
    // Not replaced by the starting farm at load.
    EXPECT_THAT(StoredFarm(), ::testing::HasSubstr(R"("UnlockedFarmingAreasCount":3)"));
}

}  // namespace
