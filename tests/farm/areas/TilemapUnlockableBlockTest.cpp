#include "farm/areas/TilemapUnlockableBlock.h"

#include <gtest/gtest.h>

#include "../objects/FarmObjectsFixture.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/storage/Addressables.h"
#include "farm/objects/DecorationObject.h"

namespace farm_objects_test {
namespace {

using AreaState = TilemapUnlockableState;

class AreaTest : public FarmObjectsTest {
public:
    void SetUp() override {
        FarmObjectsTest::SetUp();
        Farm().UnlockableBlocks_SaveData.push_back(
            std::make_shared<TilemapUnlockableBlockSaveData>("Area_Start", "", true, true));
        Farm().UnlockedFarmingAreasCount = 1;
        scene->InitializeFarm();
    }

    // An area over the right half of the farm that grants a bench and a fence.
    TilemapUnlockableBlock* Lay(const std::string& id = "Area_2") {
        auto* go = engine::GameObject::Create(id);
        go->SetActive(false);
        auto* block = go->AddComponent<TilemapUnlockableBlock>();
        block->_blockId = id;
        block->_myCompleteTilemap = map;
        for (int x = 4; x < kSize; ++x)
            for (int y = 0; y < kSize; ++y) block->_targetTiles.emplace_back(x, y);
        block->unlockableFarmObjects = {{"Bench_A", Data("garden_bench"), {5, 5}, Dir::FrontLeft},
                                        {"", Data("fence_stone"), {6, 1}, Dir::FrontRight}};
        block->buyIcon = engine::GameObject::Create("Buy", go->transform());
        block->claimIcon = engine::GameObject::Create("Claim", go->transform());
        block->blockGarbage.emplace_back(engine::GameObject::Create("Clutter", go->transform()));
        go->SetActive(true);
        RunFrames(3);
        return block;
    }
    DecorationObject* DecorationAt(Cell cell) {
        for (DecorationObject* d : engine::FindObjectsOfType<DecorationObject>())
            if (d->IsPlaced() && d->OriginCoord() == cell) return d;
        return nullptr;
    }
};

TEST_F(AreaTest, IsBoughtCountsDownIsClaimedAndGrantsItsObjects) {
    TilemapUnlockableBlock* block = Lay();
    EXPECT_EQ(block->State(), AreaState::Locked);
    EXPECT_EQ(map->GetTile({5, 5})->UnlockState(), AreaState::Locked);
    const int32_t furniture = Farm().CurrentFarmFurnitureCount;

    block->StartUnlockingTilemapBlock();
    EXPECT_EQ(block->State(), AreaState::Unlocking);
    EXPECT_EQ(Farm().UnlockableBlocks_SaveData.size(), 2u);
    RunFor(1.5f);
    EXPECT_EQ(block->State(), AreaState::Unlocking);
    RunFor(0.6f);
    EXPECT_EQ(block->State(), AreaState::Claimable);
    EXPECT_TRUE(block->claimIcon->activeSelf());

    block->UnlockTilemapBlock();
    EXPECT_EQ(block->State(), AreaState::Unlocked);
    EXPECT_EQ(map->GetTile({5, 5})->UnlockState(), AreaState::Unlocked);
    EXPECT_FALSE(block->blockGarbage[0]->activeSelf());
    EXPECT_FALSE(block->claimIcon->activeSelf());
    EXPECT_TRUE(block->MySaveData()->IsUnlocked());
    EXPECT_TRUE(block->MySaveData()->IsClaimed());
    EXPECT_EQ(Farm().UnlockedFarmingAreasCount, 2);

    DecorationObject* bench = DecorationAt({5, 5, 0});
    ASSERT_NE(bench, nullptr);
    EXPECT_EQ(bench->MySaveData()->ObjectTag(), "Bench_A");
    EXPECT_EQ(bench->Direction(), Dir::FrontLeft);
    EXPECT_NE(DecorationAt({6, 1, 0}), nullptr);
    EXPECT_EQ(Farm().Decorations_SaveData.size(), 2u);
    EXPECT_EQ(Farm().CurrentFarmFurnitureCount, furniture);
    EXPECT_EQ(Inventory().GetDecorationAmount("garden_bench"), 0);  // known, nothing owned

    const auto events = engine::services::AnalyticsLog::Records("engine");
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().name, "Unlocked_Area");
    EXPECT_EQ(events.back().data["area_id"], "Area_2");
    EXPECT_EQ(events.back().data["count"], 2);
}

TEST_F(AreaTest, ABoughtAreaIsListedOnceInTheFarmRecord) {
    TilemapUnlockableBlock* block = Lay();
    block->StartUnlockingTilemapBlock();
    block->StartUnlockingTilemapBlock();
    EXPECT_EQ(Farm().UnlockableBlocks_SaveData.size(), 2u);
}

TEST_F(AreaTest, ClosedWhileUnlockingItUnlocksAgainAfterTheStart) {
    Lay()->StartUnlockingTilemapBlock();
    RunFor(1.0f);
    Restart();
    scene->InitializeFarm();
    TilemapUnlockableBlock* block = Lay();
    EXPECT_EQ(block->State(), AreaState::Unlocking);
    RunFor(1.9f);
    EXPECT_EQ(block->State(), AreaState::Unlocking);
    RunFor(0.2f);
    EXPECT_EQ(block->State(), AreaState::Claimable);
}

TEST_F(AreaTest, ThePreviewsThatArriveAreLaidOutWhenAnotherPictureFails) {
    engine::Addressables::HoldLoads(true);
    TilemapUnlockableBlock* block = Lay();
    ASSERT_TRUE(engine::Addressables::Complete("Decorations/garden_bench/front"));
    ASSERT_TRUE(engine::Addressables::Fail("Fences/fence_stone/front", "missing"));
    RunFrames(3);
    ASSERT_EQ(block->FurniPreviews().size(), 1u);
    EXPECT_EQ(block->CurrentSpawnedTemplates(), 1);
    EXPECT_EQ(block->FurniPreviews()[0]->transform()->position(), terrain->GetCellCenterWorld({5, 5, 0}));
    engine::Addressables::HoldLoads(false);
}

TEST_F(AreaTest, CannotBeBoughtOutsideTheCleanUpDialog) {
    TilemapUnlockableBlock* block = Lay();
    EXPECT_FALSE(block->IsUnlockingEnabled());
    EXPECT_FALSE(block->buyIcon->activeSelf());
}

}  // namespace
}  // namespace farm_objects_test
