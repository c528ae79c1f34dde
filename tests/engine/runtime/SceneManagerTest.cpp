/*
 * Registers two small scenes, then loads, unloads and merges scenes and checks progress, events
 * and which objects survive. Requests are followed by Step before their effects are read, since
 * loading and unloading advance with the frames. Hooks of the scene objects and the sceneLoaded
 * event write to one shared HookLog, so their relative order can be compared. Refused requests
 * report through a null operation, a logged error or an exception, depending on the call.
 */
#include "engine/runtime/SceneManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/testing/EngineTest.h"
#include "tests/engine/runtime/Recorder.h"

using engine::GameObject;
using engine::LoadSceneMode;
using engine::Scene;
using engine::SceneManager;
using runtime_test::HookLog;
using runtime_test::Recorder;

namespace {

class SceneManagerTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The builder runs when the scene is activated, not here. Each scene gets a name and a
        // build index, and the tests load by either.
        SceneManager::Register("Splash", 0, [] { GameObject::Create("Logo")->AddComponent<Recorder>(); });
        SceneManager::Register("Game", 1, [] { GameObject::Create("Farm")->AddComponent<Recorder>(); });
        // The handler captures nothing, so it does not depend on the life of the fixture.
        SceneManager::sceneLoaded +=
            [](Scene s, LoadSceneMode) { HookLog().push_back("sceneLoaded " + s.name()); };
    }
};

TEST_F(SceneManagerTest, HeldActivationStopsAtNinetyPercentThenLoadedComesBetweenAwakeAndStart) {
    SceneManager::LoadScene("Splash");
    Step();
    auto op = SceneManager::LoadSceneAsync("Game", LoadSceneMode::Additive);
    ASSERT_NE(op, nullptr);
    // Held back before the first Step, so the load has no chance to activate early.
    op->SetAllowSceneActivation(false);
    std::vector<float> progress;
    for (int i = 0; i < 5; ++i) {
        Step();
        progress.push_back(op->progress());
    }
    // Progress goes up by 0.45 per step and then rests at 0.9 for as long as activation is held.
    // The scene's builder has not run by then, which is why no Farm is found.
    EXPECT_THAT(progress, ::testing::ElementsAre(0.45f, 0.9f, 0.9f, 0.9f, 0.9f));
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(GameObject::Find("Farm"), nullptr);

    bool completed = false;
    op->completed += [&](engine::AsyncOperation&) { completed = true; };
    // Drops the lines of the Splash load. Its Recorder has already noted its per-frame hooks once
    // and stays silent from here on, so only Farm's lines follow.
    HookLog().clear();
    op->SetAllowSceneActivation(true);
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_TRUE(completed);
    Step();
    // Read after two steps, so it proves the order of the lines but not which step wrote each one.
    EXPECT_THAT(HookLog(), ::testing::ElementsAre("Farm.Awake", "Farm.OnEnable", "sceneLoaded Game",
                                                  "Farm.Start", "Farm.Update", "Farm.LateUpdate"));
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Splash");  // additive loads do not take over
}

// Keeps its log in the component, so the result can be read only if its object survives the load.
class Loader : public engine::MonoBehaviour {
public:
    std::vector<std::string> log;
    engine::Routine LoadGame() {
        auto op = SceneManager::LoadSceneAsync(1);
        // Holding activation in the same step as the request keeps the loop below meaningful:
        // progress stays at 0.9 until the routine has seen it.
        op->SetAllowSceneActivation(false);
        while (op->progress() < 0.9f) co_await engine::NextFrame{};
        log.push_back("ready at frame " + std::to_string(engine::Time::frameCount()));
        op->SetAllowSceneActivation(true);
        // The operation can be awaited like a routine wait; the body continues once the load is
        // done.
        co_await op;
        log.push_back("done at frame " + std::to_string(engine::Time::frameCount()));
    }
};

TEST_F(SceneManagerTest, RoutineAwaitsALoadAndTheLoaderSurvivesWhenKept) {
    auto* go = GameObject::Create("Loader");
    // A load without a mode replaces the current scene, and destroying the loader would end its
    // routine halfway. Moving the object to the kept scene first is what lets the routine reach
    // its last line.
    engine::DontDestroyOnLoad(go);
    auto* loader = go->AddComponent<Loader>();
    loader->StartRoutine(loader->LoadGame());
    RunFrames(6);
    // Progress reaches 0.9 during the second step, so the routine first sees it when it resumes in
    // frame 3; the released load is done one frame later.
    EXPECT_THAT(loader->log, ::testing::ElementsAre("ready at frame 3", "done at frame 4"));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Game");
    EXPECT_EQ(go->scene().name(), "DontDestroyOnLoad");
    EXPECT_NE(GameObject::Find("Loader"), nullptr);
}

TEST_F(SceneManagerTest, ActiveSceneUnloadAndMerge) {
    std::vector<std::string> changes;
    SceneManager::activeSceneChanged +=
        [&](Scene from, Scene to) { changes.push_back(from.name() + ">" + to.name()); };
    std::vector<std::string> unloaded;
    SceneManager::sceneUnloaded += [&](Scene s) { unloaded.push_back(s.name()); };
    SceneManager::LoadScene(0);
    Step();
    // Additive, so that Splash stays loaded and can become active again once Game is gone.
    SceneManager::LoadScene("Game", LoadSceneMode::Additive);
    Step();
    Scene game = SceneManager::GetSceneByName("Game");
    EXPECT_TRUE(SceneManager::SetActiveScene(game));
    EXPECT_EQ(SceneManager::GetActiveScene(), game);

    auto op = SceneManager::UnloadSceneAsync("Game");
    ASSERT_NE(op, nullptr);
    Step();
    EXPECT_TRUE(op->isDone());
    // A Scene is only a handle: the copy held here turns invalid when the scene it refers to is
    // unloaded.
    EXPECT_FALSE(game.IsValid());
    EXPECT_EQ(GameObject::Find("Farm"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Splash");
    EXPECT_THAT(unloaded, ::testing::Contains("Game"));
    EXPECT_THAT(changes, ::testing::Contains("Splash>Game"));
    EXPECT_THAT(changes, ::testing::Contains(">Splash"));  // the old scene is gone by then

    // The last scene cannot go; merging moves roots over.
    EXPECT_EQ(SceneManager::UnloadSceneAsync("Splash"), nullptr);
    // Made at run time, so it needs no registration; it starts out as a target for the moved
    // object.
    Scene extra = SceneManager::CreateScene("Extra");
    SceneManager::MoveGameObjectToScene(GameObject::Create("Moved"), extra);
    // The first argument is emptied into the second and then ceases to exist, so the order of the
    // two matters.
    SceneManager::MergeScenes(extra, SceneManager::GetSceneByName("Splash"));
    EXPECT_FALSE(extra.IsValid());
    EXPECT_EQ(GameObject::Find("Moved")->scene().name(), "Splash");
}

TEST_F(SceneManagerTest, BadRequestsAreClearErrorsAndLoadNothing) {
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    // Index 7 belongs to no registered scene. This call has no operation to return, so the logged
    // error is the only sign of failure.
    SceneManager::LoadScene(7);
    Step();
    ExpectLog("Scene 'Nowhere' couldn't be loaded because it is not registered", engine::LogType::Error);
    ExpectLog("build index 7", engine::LogType::Error);
    // Name and index must each be unique: here the name is taken while index 5 is free, and on the
    // next line the name is new while index 1 is taken.
    EXPECT_THROW(SceneManager::Register("Game", 5, [] {}), engine::ArgumentException);
    EXPECT_THROW(SceneManager::Register("Other", 1, [] {}), engine::ArgumentException);
    EXPECT_THROW(SceneManager::GetSceneAt(3), engine::ArgumentOutOfRangeException);
}

TEST_F(SceneManagerTest, SingleLoadResetsTimeSinceLevelLoad) {
    RunFor(1.0f);
    SceneManager::LoadScene("Game");
    Step();
    RunFor(0.5f);
    // The frame that performs the load is not counted as time in the new level, while total time
    // below includes it: 1 + 1/60 + 0.5.
    EXPECT_NEAR(engine::Time::timeSinceLevelLoad(), 0.5f, 1e-4);
    EXPECT_NEAR(engine::Time::time(), 1.5f + 1.0f / 60, 1e-4);
}

}  // namespace
