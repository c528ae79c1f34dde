/*
 * Checks the shipped level table and the shipped catalogue against each other in both directions.
 * The first pass walks the rows in level order, checks each row and its links, and collects which
 * level gives what; the second walks the catalogue and looks up its seeds, sets, features and
 * stands in those collections. The order matters, because the reward check relies on the seeds of
 * the current and earlier rows having been collected already.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "core/catalogue/AssetReferencesData.h"
#include "core/records/SaleStandData.h"
#include "engine/storage/Resources.h"
#include "engine/testing/EngineTest.h"
#include "progression/levels/FarmLevelData.h"

namespace {

class FarmLevelDataTest : public engine::testing::EngineTest {};

// The shipped level table against the shipped catalogue.
TEST_F(FarmLevelDataTest, ShippedTableIsConsistentWithTheCatalogue) {
    auto table = engine::Resources::Load<FarmLevelData>(FarmLevelData::AssetName);
    // Fatal, since everything below reads the table or asks the catalogue.
    ASSERT_NE(table, nullptr);
    ASSERT_NE(AssetReferencesData::Instance(), nullptr);
    ASSERT_GE(table->farmLevels.size(), 20u);

    // Seeds map to their one unlocking level, and stands to the first level that gives them. Sets
    // and features keep just their ids, because several rows may name the same one.
    std::map<std::string, int32_t> seedRows;
    std::set<std::string> sets;
    std::set<std::string> features;
    std::map<std::string, int32_t> stands;
    // Starting at 0 makes the first row's end positive as well.
    int32_t previousEnd = 0;
    for (size_t i = 0; i < table->farmLevels.size(); ++i) {
        const FarmLevelObject& row = table->farmLevels[i];
        const std::string where = "level " + std::to_string(row.level);
        // Rows are addressed by position: the row at position i must be level i + 1.
        EXPECT_EQ(row.level, static_cast<int32_t>(i + 1)) << "row " << i;
        EXPECT_GT(row.requiredNextLevelPoints, previousEnd) << where << ": ends must rise";
        previousEnd = row.requiredNextLevelPoints;
        EXPECT_FALSE(row.levelName.empty()) << where;

        const LevelUnlocks& unlocks = row.unlockablesData;
        EXPECT_GE(unlocks.unlockedFarmingAreas, 0) << where;
        for (const auto& link : unlocks.unlockableHarvestables) {
            // A link that does not resolve ends the test here, before it is dereferenced; the path
            // in the message tells which asset is missing.
            ASSERT_TRUE(link) << where << ": " << link.path();
            // Compares the objects themselves, not their ids: a second asset that reuses a
            // catalogue id would pass an id check but fail this one.
            EXPECT_EQ(AssetReferencesData::GetHarvestableById(link->ID()), link.get())
                << where << ": " << link.path() << " is not the catalogue's";
            // emplace does not overwrite, so a seed listed twice fails and the map still holds the
            // earlier level for the message. Listing it twice within one row fails too.
            EXPECT_TRUE(seedRows.emplace(link->ID(), row.level).second)
                << link->ID() << " is unlocked by levels " << seedRows[link->ID()] << " and " << row.level;
        }
        for (const auto& link : unlocks.unlockableSets) {
            ASSERT_TRUE(link) << where << ": " << link.path();
            EXPECT_EQ(AssetReferencesData::GetSetById(link->_myId), link.get())
                << where << ": " << link.path();
            EXPECT_FALSE(link->myDecorationList.empty()) << where << ": set " << link->_myId << " is empty";
            sets.insert(link->_myId);
        }
        for (const auto& link : unlocks.unlockableFeatures) {
            ASSERT_TRUE(link) << where << ": " << link.path();
            EXPECT_EQ(AssetReferencesData::GetFeatureById(link->ID()), link.get())
                << where << ": " << link.path();
            features.insert(link->ID());
        }
        for (const auto& link : unlocks.farmobjectRewards) {
            ASSERT_TRUE(link) << where << ": " << link.path();
            EXPECT_EQ(AssetReferencesData::GetFarmObjectById(link->ID()), link.get())
                << where << ": " << link.path();
            const FarmObjectDataType kind = link->DataType();
            // Fences, floors and plain objects have no inventory road: the level-up would skip them.
            EXPECT_TRUE(kind == FarmObjectDataType::Harvestable || kind == FarmObjectDataType::Flower ||
                        kind == FarmObjectDataType::Tree || kind == FarmObjectDataType::Decoration ||
                        kind == FarmObjectDataType::SaleStand)
                << where << ": reward " << link->ID() << " cannot be granted";
            // try_emplace keeps the first level when a later row gives the same stand again.
            if (kind == FarmObjectDataType::SaleStand) stands.try_emplace(link->ID(), row.level);
            // A harvestable reward needs its seed unlocked by then. A seed unlocked in row 5 may
            // be a reward in row 5 or 6, but not in row 4, because row 5 has not been collected
            // when row 4 is checked.
            if (auto harvestable = std::dynamic_pointer_cast<HarvestableData>(link.get())) {
                EXPECT_TRUE(seedRows.contains(harvestable->ID()))
                    << where << ": reward " << harvestable->ID()
                    << " is a seed not unlocked by this level or before";
            }
        }
    }

    // Everything the catalogue offers is reachable by some level.
    const auto catalogue = AssetReferencesData::Instance();
    // The reverse direction: a catalogue entry that no row names would stay out of the player's
    // reach.
    for (const auto& seed : catalogue->GetAssetsByType<HarvestableData>())
        EXPECT_TRUE(seedRows.contains(seed->ID())) << "no level unlocks " << seed->ID();
    for (const auto& set : catalogue->_AllSets)
        EXPECT_TRUE(sets.contains(set->_myId)) << "no level unlocks " << set->_myId;
    for (const auto& feature : catalogue->_AllFeatures)
        EXPECT_TRUE(features.contains(feature->ID())) << "no level unlocks " << feature->ID();
    // Every stand is sold from some level, the one a new farm starts with from the first.
    for (const auto& stand : catalogue->GetAssetsByType<SaleStandData>())
        EXPECT_TRUE(stands.contains(stand->ID())) << "no level gives " << stand->ID();
    // Indexing a missing stand inserts 0, so an absent "stand_vegetable" shows up as a failed
    // comparison with 1.
    EXPECT_EQ(stands["stand_vegetable"], 1);
    EXPECT_EQ(table->farmLevels.front().unlockablesData.unlockableHarvestables.empty(), false)
        << "the first level must give the player something to sow";
}

}  // namespace
