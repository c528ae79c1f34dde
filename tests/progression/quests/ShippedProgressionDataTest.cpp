/*
 * Checks progression data loaded through Resources and the quest database, not data written by the
 * tests. Tutorial blocks and quests are compared with the save variables defined for them, so a
 * missing or differently named definition fails here, and the mission templates are checked for
 * their ranges and for covering the combinations of difficulty and type. The counts are exact:
 * adding a block, a quest or a template means changing the expected number.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "core/save/SaveManager.h"
#include "core/save/VariableBase.h"
#include "engine/storage/Resources.h"
#include "engine/testing/EngineTest.h"
#include "progression/quests/MissionSO.h"
#include "progression/quests/QuestDatabase.h"
#include "progression/quests/QuestManager.h"
#include "progression/tutorial/TutorialManager.h"
#include "scenes/ProgressionRigBuilders.h"

namespace {

using namespace DuvorOvudoreva::Quests;
using TD = PersistentTypeData::TypeData;
using TesseraFramework::MissionsDifficulty;
using TesseraFramework::MissionsTypes;

class ShippedProgressionDataTest : public engine::testing::EngineTest {};

// Each block's two flags are defined exactly as the block's own authoring step lists them.
TEST_F(ShippedProgressionDataTest, TutorialBlocksHaveUniqueIdsAndDefinedFlags) {
    auto list = engine::Resources::Load<TutorialManager>(TutorialManager::PathInResources);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->blocks.size(), 2u);
    std::set<int32_t> ids;
    std::set<TutorialKeys> keys;
    for (size_t i = 0; i < list->blocks.size(); ++i) {
        // A copy, because Initialize() is run on the block and the loaded list is read again after
        // the loop.
        TutorialBlock block = list->blocks[i];
        EXPECT_TRUE(ids.insert(block.Id()).second) << block.Id();
        EXPECT_TRUE(keys.insert(block.Key()).second) << block.Id();
        // Id and key must be the same number, so a block cannot be renumbered without its enum
        // value.
        EXPECT_EQ(static_cast<int32_t>(block.Key()), block.Id());
        EXPECT_EQ(block.triggeredState.type, TutorialBlockStateType::Triggered);
        EXPECT_EQ(block.finishedState.type, TutorialBlockStateType::Finished);
        // Read before Initialize() is given the block's index, to show that the stored order
        // already matches its place in the list.
        const int32_t order = block.Order();
        std::vector<VariableRev> wanted;
        // Fills `wanted` with the block's two flags, which are then looked up by id and compared
        // field by field with the definitions.
        block.Initialize(static_cast<int>(i), wanted);
        EXPECT_EQ(order, block.Order());
        ASSERT_EQ(wanted.size(), 2u);
        for (const VariableRev& w : wanted) {
            EXPECT_FALSE(w.idVariable.IsEmpty()) << w.variableName;
            const VariableBase* defined =
                DuvorOvudoreva::SaveManager::GetPersistentVariableBase(w.idVariable);
            ASSERT_NE(defined, nullptr) << w.variableName;
            EXPECT_EQ(defined->IdType(), TD::Bool);
            EXPECT_EQ(defined->NameVariable(), w.variableName);
            EXPECT_EQ(defined->NameCollection(), "Tutorial");
            EXPECT_EQ(defined->Description(), w.description);
            // Defaults are kept as text, so the capital letter matters.
            EXPECT_EQ(defined->DefaultValue(), "False");
        }
    }
    // The second block waits for the first one to be finished.
    EXPECT_EQ(list->blocks[1].BlockFinishedForTrigger(), list->blocks[0].Key());
}

TEST_F(ShippedProgressionDataTest, QuestsHaveUniqueIdsAndGoalsAndTheirVariablesAreDefined) {
    const auto& quests = QuestDatabase::AllQuests();
    ASSERT_EQ(quests.size(), 5u);
    std::set<int32_t> ids;
    int repeatable = 0;
    for (const auto& quest : quests) {
        EXPECT_TRUE(ids.insert(quest->questId.ID()).second) << quest->questId.ID();
        EXPECT_GT(quest->goal, 0) << quest->title;
        EXPECT_FALSE(quest->title.empty());
        if (quest->type == QuestType::Repeatable) ++repeatable;
        EXPECT_TRUE(quest->type == QuestType::Repeatable || quest->type == QuestType::Milestone);
    }
    // Four of the five are repeatable, and the type check above leaves milestone for the last.
    EXPECT_EQ(repeatable, 4);
    const std::pair<const char*, TD> variables[] = {{QuestManager::kTrackedQuestsId, TD::Null},
                                                    {QuestManager::kTotalQuestsFinishedId, TD::Int}};
    for (const auto& [guid, type] : variables) {
        const VariableBase* v = DuvorOvudoreva::SaveManager::GetPersistentVariableBase(engine::Guid(guid));
        ASSERT_NE(v, nullptr) << guid;
        EXPECT_EQ(v->NameCollection(), "Quests");
        EXPECT_EQ(v->IdType(), type);
    }
}

TEST_F(ShippedProgressionDataTest, TheRigMissionDataHasOneTemplatePerDifficultyAndType) {
    auto data = engine::Resources::Load<MissionSO>(ProgressionRigBuilders::kMissionDataPath);
    ASSERT_TRUE(data);
    EXPECT_GT(data->missionsDuration, 0);
    EXPECT_FALSE(data->availableRewards.empty());
    // In these ranges x is the lower end and y the upper; equal ends are accepted.
    EXPECT_GE(data->possibleGemsRewards.x, 1.0f);
    EXPECT_LE(data->possibleGemsRewards.x, data->possibleGemsRewards.y);
    std::map<std::pair<MissionsDifficulty, MissionsTypes>, int> seen;
    for (const SubMission& tpl : data->availableSubmissions) {
        // A combination met for the first time starts from 0 in the map. In the same way a missing
        // one reads as 0 in the loop below and fails the comparison with 1.
        ++seen[{tpl.difficulty, tpl.missionType}];
        EXPECT_GE(tpl.goalRandomAmount.x, 1.0f);
        EXPECT_LE(tpl.goalRandomAmount.x, tpl.goalRandomAmount.y);
        EXPECT_LE(tpl.rewardRandomAmount.x, tpl.rewardRandomAmount.y);
        EXPECT_NE(tpl.rewardType, RewardType::None);
    }
    for (auto d : {MissionsDifficulty::Easy, MissionsDifficulty::Medium, MissionsDifficulty::Hard})
        for (auto t : {MissionsTypes::HarvestCrop, MissionsTypes::PlantSeed, MissionsTypes::SellCrop})
            EXPECT_EQ((seen[{d, t}]), 1) << static_cast<int>(d) << "/" << static_cast<int>(t);
    // Three difficulties by three types give 9 combinations, each found once above, so a total of
    // 9 leaves no room for a template outside them.
    EXPECT_EQ(data->availableSubmissions.size(), 9u);
}

}  // namespace
