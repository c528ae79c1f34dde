/*
 * Checks that scene ids come from a stored counter, which starts at 0 and moves by one per id, so
 * the same count gives the same id. The tests reach the counter through the shared instance,
 * simulate a restart to have it read back from storage, and wipe the preferences to begin again.
 */
#include "core/time/SceneIDsManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/save/SaveManager.h"
#include "core/time/Hashids.h"
#include "engine/runtime/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/testing/EngineTest.h"

namespace {

class SceneIDsManagerTest : public engine::testing::EngineTest {};

TEST_F(SceneIDsManagerTest, FreshIdsAreDistinctAndMoveTheCounter) {
    SceneIDsManager* ids = SceneIDsManager::Instance();
    ASSERT_NE(ids, nullptr);
    EXPECT_EQ(ids->gameObject()->name(), "SceneIdsManager");
    EXPECT_EQ(SceneIDsManager::Instance(), ids);
    EXPECT_EQ(ids->IndexSceneID(), 0);

    const std::string first = ids->GenerateNewHashId();
    const std::string second = ids->GenerateNewHashId();
    EXPECT_EQ(first, "KMVnRVeQ");  // a new save's first id encodes 1
    EXPECT_NE(first, second);
    EXPECT_EQ(ids->IndexSceneID(), 2);
    for (const std::string& id : {first, second}) {
        EXPECT_GE(id.size(), 8u);
        EXPECT_EQ(id.find_first_not_of(Hashids::kDefaultAlphabet), std::string::npos) << id;
    }
}

TEST_F(SceneIDsManagerTest, CounterSurvivesARestartAndStartsAgainWithANewSave) {
    std::set<std::string> handedOut;
    for (int i = 0; i < 5; ++i) handedOut.insert(SceneIDsManager::Instance()->GenerateNewHashId());
    engine::Application::SimulatePause(true);  // the store writes, the preferences reach the disk

    SimulateRestart();
    // Five ids moved the counter from 0 to 5; a counter that came back as 0 would hand out the
    // first id again.
    EXPECT_EQ(SceneIDsManager::Instance()->IndexSceneID(), 5);
    const std::string next = SceneIDsManager::Instance()->GenerateNewHashId();
    EXPECT_FALSE(handedOut.contains(next)) << next;
    handedOut.insert(next);
    // Five ids plus the new one: a smaller set would mean a repeat among the first five.
    EXPECT_EQ(handedOut.size(), 6u);

    // Deleting the save starts the ids over.
    engine::PlayerPrefs::DeleteAll();
    engine::PlayerPrefs::Save();
    SimulateRestart();
    EXPECT_EQ(SceneIDsManager::Instance()->GenerateNewHashId(), "KMVnRVeQ");
}

}  // namespace
