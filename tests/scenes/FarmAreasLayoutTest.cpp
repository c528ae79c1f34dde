/*
 * Checks the farm's static area layout against the level table, the starting balance and the farm
 * object catalogue, with no scene played. The first test walks the areas cell by cell into an
 * owner map, then compares the number of areas with what the levels hand out. The second goes
 * through the same list in order, so the list order matters: an area may need only areas listed
 * ahead of it. Both treat an area's cell bounds as inclusive at each end.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "core/catalogue/AssetReferencesData.h"
#include "core/records/FarmObjectData.h"
#include "core/records/SaleStandData.h"
#include "core/startup/GameData.h"
#include "engine/storage/Resources.h"
#include "engine/testing/EngineTest.h"
#include "progression/levels/FarmLevelData.h"
#include "scenes/FarmObjectBuilders.h"
#include "scenes/FarmSceneBuilders.h"

namespace {

using Area = FarmObjectBuilders::FarmArea;

// Both ends count: bounds 0 to 3 hold four columns, and x = 3 is still inside.
bool Inside(const Area& area, int x, int y) {
    return x >= area.cells.x0 && x <= area.cells.x1 && y >= area.cells.y0 && y <= area.cells.y1;
}

// Whether the two areas share a side somewhere, so one opens beside the other.
bool Beside(const Area& a, const Area& b) {
    // Tries the four side neighbours of each cell, so areas touching only at a corner are not
    // beside each other. With a ending at x = 1 and b starting at x = 2 on a shared row, the step
    // {1, 0} from x = 1 lands in b. Overlapping areas can pass too; the owner map in the first
    // test is what rules out overlap.
    for (int x = a.cells.x0; x <= a.cells.x1; ++x)
        for (int y = a.cells.y0; y <= a.cells.y1; ++y)
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                if (Inside(b, x + dx, y + dy)) return true;
    return false;
}

using FarmAreasLayoutTest = engine::testing::EngineTest;

// The farm grows area by area into the whole of its ground, as the levels allow.
TEST_F(FarmAreasLayoutTest, EveryCellBelongsToOneAreaAndTheLevelsAllowThemAll) {
    const auto areas = FarmObjectBuilders::FarmAreas();
    std::map<std::pair<int, int>, std::string> owner;
    for (const Area& area : areas) {
        for (int x = area.cells.x0; x <= area.cells.x1; ++x) {
            for (int y = area.cells.y0; y <= area.cells.y1; ++y) {
                EXPECT_GE(x, 0) << area.id;
                EXPECT_GE(y, 0) << area.id;
                EXPECT_LT(x, FarmSceneBuilders::kFarmWidth) << area.id;
                EXPECT_LT(y, FarmSceneBuilders::kFarmHeight) << area.id;
                // emplace leaves an existing entry alone, so on a clash `at` still names the area
                // that took the cell first.
                const auto [at, fresh] = owner.emplace(std::pair{x, y}, area.id);
                EXPECT_TRUE(fresh) << x << "," << y << " is in " << at->second << " and " << area.id;
            }
        }
    }
    // The keys are distinct and checked to lie within the farm, so a full count means there is no
    // gap.
    EXPECT_EQ(owner.size(),
              static_cast<size_t>(FarmSceneBuilders::kFarmWidth * FarmSceneBuilders::kFarmHeight));

    // The levels allow as many areas as the farm has, the starting one included.
    auto table = engine::Resources::Load<FarmLevelData>(FarmLevelData::AssetName);
    ASSERT_TRUE(table);
    int32_t allowed = 0;
    // Rows hold the areas added at each level, not a running total, hence the sum.
    for (const auto& row : table->farmLevels) allowed += row.unlockablesData.unlockedFarmingAreas;
    EXPECT_EQ(allowed, static_cast<int32_t>(areas.size()));
    // Two by the end of the tutorial's level, a third at the next.
    ASSERT_GE(table->farmLevels.size(), 3u);
    EXPECT_EQ(table->farmLevels[0].unlockablesData.unlockedFarmingAreas +
                  table->farmLevels[1].unlockablesData.unlockedFarmingAreas,
              2);
    EXPECT_EQ(table->farmLevels[2].unlockablesData.unlockedFarmingAreas, 1);

    // A new farm owns the first area, which needs nothing; the tutorial buys the second.
    auto balance = engine::Resources::Load<GameData>(GameData::ASSET_PATH);
    ASSERT_TRUE(balance);
    ASSERT_EQ(balance->DefaultBlocksData.size(), 1u);
    EXPECT_EQ(balance->DefaultBlocksData[0]->BlockId(), areas[0].id);
    EXPECT_EQ(std::string(areas[1].id), "Area_2");
}

TEST_F(FarmAreasLayoutTest, EachAreaOpensBesideOneBeforeItAndItsObjectsStandOnIt) {
    const auto areas = FarmObjectBuilders::FarmAreas();
    // Holds pointers into `areas`, which must stay unchanged while the map is in use.
    std::map<std::string, const Area*, std::less<>> before;
    int granting = 0;
    for (const Area& area : areas) {
        int needs = 0;
        for (const char* needed : area.needed) {
            // Null entries are empty slots and do not count as needs.
            if (needed == nullptr) continue;
            ++needs;
            auto it = before.find(needed);
            ASSERT_NE(it, before.end()) << area.id << " needs " << needed << ", laid after it or unknown";
            EXPECT_TRUE(Beside(area, *it->second)) << area.id << " is not beside " << needed;
        }
        // Holds both ways: the first area needs nothing, and each later one needs at least one
        // earlier area, so a chain of needs always leads back to the start.
        EXPECT_EQ(needs == 0, &area == &areas[0]) << area.id;
        // Added only after its needs are checked, so an area that needs itself fails the lookup.
        before.emplace(area.id, &area);

        for (const Area::Grant& grant : area.grants) {
            if (grant.item == nullptr) continue;
            ++granting;
            std::shared_ptr<FarmObjectData> data = AssetReferencesData::GetFarmObjectById(grant.item);
            ASSERT_NE(data, nullptr) << area.id << " grants " << grant.item;
            const FarmObjectDataType kind = data->DataType();
            EXPECT_TRUE(kind == FarmObjectDataType::Decoration || kind == FarmObjectDataType::SaleStand)
                << area.id << " grants " << grant.item;
            // The grant's cell is the lowest corner of the piece: a 2 by 1 piece at (3, 4) covers
            // (3, 4) and (4, 4).
            for (int dx = 0; dx < data->GridSize.x; ++dx)
                for (int dy = 0; dy < data->GridSize.y; ++dy)
                    EXPECT_TRUE(Inside(area, grant.cell.x + dx, grant.cell.y + dy))
                        << area.id << ": " << grant.item << " reaches out of the area";
        }
    }
    // Keeps the grant checks from passing merely because no area grants anything.
    EXPECT_GE(granting, 3);
}

}  // namespace
