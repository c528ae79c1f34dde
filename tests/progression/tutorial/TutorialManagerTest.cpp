/*
 * Runs the tutorial manager's static calls against a three-block list that SetUp writes as JSON,
 * next to save definitions holding the blocks' flags. The tests move blocks from idle to triggered
 * to finished and read the outcome back through the manager. Block progress lives in the shared
 * save store, not in the fixture, so order matters within a test. One test restarts the engine
 * halfway, and the last one drives a block component in a scene through its button.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/save/SaveController.h"
#include "core/save/SaveManager.h"
#include "engine/base/Exceptions.h"
#include "engine/base/JsonUtility.h"
#include "engine/runtime/GameObject.h"
#include "engine/storage/Files.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "engine/testing/AssetFolder.h"
#include "engine/testing/EngineTest.h"
#include "engine/ui/Button.h"
#include "progression/tutorial/TutorialBlockBase.h"
#include "progression/tutorial/TutorialManager.h"

namespace {

using TD = PersistentTypeData::TypeData;
constexpr auto kOne = static_cast<TutorialKeys>(1);
constexpr auto kTwo = static_cast<TutorialKeys>(2);
constexpr auto kThree = static_cast<TutorialKeys>(3);

// Three blocks, the third needing the first finished; their six flags are defined.
class TutorialManagerTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        assets_.Use(std::filesystem::path(dataDir()) / "assets");
        TutorialManager list;
        SaveController definitions;
        definitions.Collections.Collections.emplace_back("Tutorial");
        for (int id = 1; id <= 3; ++id) {
            TutorialBlock block(id);
            block.ValidateKey();
            // Both guids are set before Initialize, which adds this block's variables to the
            // vector. The same guids then go into both JSON files, and they are what ties a
            // block's state to its saved variable.
            block.triggeredState.SetGuid(engine::Guid::NewGuid());
            block.finishedState.SetGuid(engine::Guid::NewGuid());
            if (id == 3) block.blockFinishedForTrigger = kOne;
            std::vector<VariableRev> variables;
            // The position passed in is zero-based while Order() counts from one: block 2 passes 1
            // and reads back as 2.
            block.Initialize(id - 1, variables);
            for (const auto& v : variables)
                definitions.Variables.emplace_back(v.idVariable.ToString(), v.variableName, v.collectionName,
                                                   VarOwner::Tutorial, TD::Bool, v.defValueString);
            list.blocks.push_back(block);
        }
        assets_.Write("SaveManager/CollectionsNew.json", engine::JsonUtility::ToJson(definitions, true));
        assets_.Write("Others/TutorialManager.json", engine::JsonUtility::ToJson(list, true));
        // Has to follow both writes, so that the next load reads these files and not something
        // loaded earlier.
        engine::Resources::ResetForTests();
    }

    void TearDown() override {
        assets_.Restore();
        EngineTest::TearDown();
        engine::Files::ResetForTests();
        engine::Resources::ResetForTests();
    }

    engine::testing::AssetFolder assets_;
};

TEST_F(TutorialManagerTest, BlocksCarryOrderAndSaveKeys) {
    auto blocks = TutorialManager::Blocks();
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[kTwo]->Order(), 2);
    EXPECT_EQ(blocks[kTwo]->triggeredState.SaveKey(), "Triggered_2");
    EXPECT_EQ(blocks[kTwo]->finishedState.SaveKey(), "Finished_2");
    // An unknown state type simply reads false, whereas asking about a key that no block has, such
    // as 9, throws.
    EXPECT_FALSE(TutorialManager::GetState(kTwo, static_cast<TutorialBlockStateType>(7)));
    EXPECT_THROW(TutorialManager::Finished(static_cast<TutorialKeys>(9)), engine::KeyNotFoundException);
}

// The result is the most recent finish, not the highest order: finishing 2 and then 1 leaves block
// 1 as the answer.
TEST_F(TutorialManagerTest, LastFinishedBlockFollowsFinishesOfThisRun) {
    EXPECT_EQ(TutorialManager::LastFinishedBlock(), nullptr);
    EXPECT_TRUE(TutorialManager::Trigger(kTwo));
    EXPECT_TRUE(TutorialManager::Finish(kTwo));
    ASSERT_NE(TutorialManager::LastFinishedBlock(), nullptr);
    EXPECT_EQ(TutorialManager::LastFinishedBlock()->Order(), 2);
    EXPECT_FALSE(TutorialManager::Finish(kOne));  // idle: nothing to finish
    // ForceFinish works on a block that was never triggered, which the plain Finish just refused.
    EXPECT_TRUE(TutorialManager::ForceFinish(kOne));
    EXPECT_EQ(TutorialManager::LastFinishedBlock()->Id(), 1);
}

TEST_F(TutorialManagerTest, TriggerWaitsForTheBlockInProgressAndItsPrerequisite) {
    int triggered = 0;
    EXPECT_FALSE(TutorialManager::Trigger(kThree));  // block 1 not finished
    EXPECT_FALSE(TutorialManager::Triggered(kThree));
    EXPECT_TRUE(TutorialManager::Trigger(kOne));
    // Refused for now because block 1 is running, but the request is remembered: finishing block 1
    // starts block 2 and runs the callback once.
    EXPECT_FALSE(TutorialManager::Trigger(kTwo, [&] { ++triggered; }));
    EXPECT_FALSE(TutorialManager::Triggered(kTwo));
    TutorialManager::Finish(kOne);
    EXPECT_EQ(triggered, 1);
    EXPECT_TRUE(TutorialManager::Triggered(kTwo));
    // Block 2 is running at this point, so CanTrigger answers for the prerequisite and does not
    // count the block in progress.
    EXPECT_TRUE(TutorialManager::CanTrigger(kThree));
}

// Block keys are their ids, so no block is keyed None: every block counts.
TEST_F(TutorialManagerTest, AnyTriggeredAndAnyFinishedLookAtEveryBlock) {
    EXPECT_FALSE(TutorialManager::AnyTriggered());
    EXPECT_FALSE(TutorialManager::AnyFinished());
    TutorialManager::Trigger(kTwo);
    EXPECT_TRUE(TutorialManager::AnyTriggered());
    EXPECT_FALSE(TutorialManager::AnyFinished());
    TutorialManager::Finish(kTwo);
    // Finishing also ends the triggered state, so a block is not counted by both queries at once.
    EXPECT_FALSE(TutorialManager::AnyTriggered());
    EXPECT_TRUE(TutorialManager::AnyFinished());
    TutorialManager::Reset(kTwo);
    EXPECT_FALSE(TutorialManager::AnyFinished());
}

TEST_F(TutorialManagerTest, AStateOfNoDefinedVariableReadsFalseAndKeepsNothing) {
    // Covers a fresh guid that no definition holds and the empty guid. In both cases Set is
    // dropped without an exception and no variable is created.
    for (const engine::Guid& guid : {engine::Guid::NewGuid(), engine::Guid()}) {
        TutorialBlock::State state;
        state.Initialize(TutorialBlockStateType::Finished, 7);
        state.SetGuid(guid);
        state.Set(true);
        EXPECT_FALSE(static_cast<bool>(state)) << guid.ToString();
        EXPECT_EQ(DuvorOvudoreva::SaveManager::GetPersistentVariableBase(guid), nullptr);
    }
    TutorialBlock::State unset;
    EXPECT_TRUE(unset.Guid().IsEmpty());
    EXPECT_FALSE(static_cast<bool>(unset));
    // The save key joins the state type and the block id, so a default state reads as Triggered
    // with id 0.
    EXPECT_EQ(unset.SaveKey(), "Triggered_0");
}

TEST_F(TutorialManagerTest, ABlockInProgressIsIdleAgainNextRun) {
    TutorialManager::Trigger(kOne);
    // Both writes come before the restart, so the next run starts from data saved while the block
    // was triggered. Without them the idle result would prove nothing.
    DuvorOvudoreva::SaveManager::Serialize();
    engine::PlayerPrefs::Save();
    SimulateRestart();
    engine::Files::ResetForTests();
    engine::Resources::ResetForTests();
    EXPECT_FALSE(TutorialManager::Triggered(kOne));
    EXPECT_TRUE(TutorialManager::CanTrigger(kOne));
}

TEST_F(TutorialManagerTest, BasicBlockShowsItsContentWhileItRunsAndOkFinishesIt) {
    auto* root = engine::GameObject::Create("Block");
    // Kept inactive until the key, content and button are set, so the component has them all when
    // it is activated.
    root->SetActive(false);
    auto* block = root->AddComponent<BasicTutorialBlock>();
    block->key = kTwo;
    auto* content = engine::GameObject::Create("Content");
    content->SetActive(false);
    block->objectsToShow = {engine::Ref<engine::GameObject>(content)};
    auto* ok = engine::GameObject::Create("Ok")->AddComponent<engine::ui::Button>();
    block->okButton = ok;
    root->SetActive(true);

    TutorialManager::Trigger(kTwo);
    EXPECT_TRUE(content->activeSelf());
    ok->onClick.Invoke();
    EXPECT_FALSE(content->activeSelf());
    EXPECT_TRUE(TutorialManager::Finished(kTwo));

    // Finished content never shows again: a new copy removes itself.
    auto* again = engine::GameObject::Create("Again");
    again->SetActive(false);
    again->AddComponent<BasicTutorialBlock>()->key = kTwo;
    again->SetActive(true);
    // A Ref reads false once its object is destroyed, where the raw pointer would dangle. The
    // frame run next gives the removal time to happen.
    engine::Ref<engine::GameObject> kept(again);
    RunFrames(1);
    EXPECT_FALSE(kept);
}

}  // namespace
