/*
 * Checks the start of the game at two levels. The first group calls GameController directly:
 * Initialize creates the managers, sets the finished flag and tells the listeners, all before it
 * returns, and repeated calls must add nothing. The second group loads a scene holding a
 * GameInitializer and steps through frames, watching the overlay cover the screen, the managers
 * appear and the overlay fade. Steps and run times there follow that sequence, so they cannot be
 * reordered freely.
 */
#include "core/startup/GameController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/startup/GameInitializer.h"
#include "core/time/TimerManager.h"
#include "economy/inventory/InventoryDataController.h"
#include "economy/wallet/CurrencyManager.h"
#include "engine/base/TypeName.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/SceneManager.h"
#include "engine/testing/EngineTest.h"
#include "farm/tilemap/FarmDataController.h"
#include "presentation/windows/InGameNotificationsManager.h"
#include "presentation/windows/ScreenEffectsManager.h"
#include "progression/levels/FarmLevelManager.h"
#include "progression/levels/LevelUnlockableManager.h"
#include "scenes/InterfaceBuilders.h"
#include "selling/customers/CustomerOrdersCalculator.h"

namespace {

class GameControllerTest : public engine::testing::EngineTest {};

TEST_F(GameControllerTest, InitializeCreatesTheEightManagersInOrderAndTellsListenersBeforeReturning) {
    GameController* controller = GameController::Instance();
    ASSERT_NE(controller->GameData(), nullptr);  // the balance asset came with it
    EXPECT_EQ(controller->gameObject()->name(), "GameController");
    // Asking for the instance creates the controller but does not start it; that takes Initialize.
    EXPECT_FALSE(GameController::IsInitialized());

    int told = 0;
    bool flagSeen = false;
    // Must be added before Initialize, since the notification comes inside that call and is not
    // repeated for later listeners.
    controller->OnFinishLoading += [&] {
        ++told;
        flagSeen = controller->FinishedLoading();  // the flag is set before the listeners hear
    };
    controller->Initialize();

    // Every core manager finishes during its own creation, so the first check already passes.
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(flagSeen);
    EXPECT_TRUE(controller->FinishedLoading());
    EXPECT_TRUE(GameController::IsInitialized());
    // Listed in creation order and compared by pointer, so each entry must be the very object that
    // its Instance returns.
    const std::vector<ManagerBase*> expected = {
        TesseraFramework::TimerManager::Instance(),
        InGameNotificationsManager::Instance(),
        CurrencyManager::Instance(),
        FarmDataController::Instance(),
        InventoryDataController::Instance(),
        FarmLevelManager::Instance(),
        LevelUnlockableManager::Instance(),
        CustomerOrdersCalculator::Instance(),
    };
    // Stops the test on a wrong size, because the loop below would otherwise index past the end of
    // managers.
    ASSERT_EQ(controller->managers.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(controller->managers[i].get(), expected[i]) << "manager " << i;
        EXPECT_TRUE(expected[i]->FinishedLoading()) << "manager " << i;
    }
    EXPECT_EQ(CountLog("All managers finished loading"), 1);
    ExpectNoErrors();
}

TEST_F(GameControllerTest, ASecondInitializeAndLateListenersChangeNothing) {
    GameController* controller = GameController::Instance();
    controller->Initialize();
    int late = 0;
    controller->OnFinishLoading += [&] { ++late; };  // after the flag: dependants read it first
    controller->Initialize();
    // Gives a repeated check or a delayed notification some frames in which to show itself before
    // the counts are read.
    RunFrames(5);
    EXPECT_EQ(controller->managers.size(), 8u);
    EXPECT_EQ(late, 0);
    EXPECT_EQ(CountLog("All managers finished loading"), 1);
}

// The inner call arrives while the outer one is still telling its listeners. It must return
// without notifying again, or this listener would keep calling itself.
TEST_F(GameControllerTest, AListenerThatInitializesAgainAddsNothing) {
    GameController* controller = GameController::Instance();
    controller->OnFinishLoading += [controller] { controller->Initialize(); };
    controller->Initialize();
    EXPECT_EQ(controller->managers.size(), 8u);
    EXPECT_EQ(CountLog("All managers finished loading"), 1);
}

TEST_F(GameControllerTest, TheControllerOutlivesSceneLoadsAndComesBackWhenDestroyed) {
    engine::SceneManager::Register("Other", 0, [] {});
    GameController* first = GameController::Instance();
    engine::SceneManager::LoadScene("Other");
    RunFrames(2);
    EXPECT_EQ(GameController::Instance(), first);

    // The new controller may live at the old one's address, so tell them apart by instance id.
    const int32_t firstId = first->GetInstanceID();
    // The id is read before this, as first must not be used once the object is gone.
    engine::Object::Destroy(first->gameObject());
    // Destroy takes effect at the end of a frame, so one has to pass before Instance is asked for
    // a new controller.
    RunFrames(1);
    GameController* second = GameController::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->GetInstanceID(), firstId);
    EXPECT_NE(second->GameData(), nullptr);
}

class GameInitializerTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        InterfaceBuilders::RegisterTemplates();
        // The function runs when the scene is loaded, not here, so no GameInitializer exists until
        // a test loads "Game".
        engine::SceneManager::Register(
            "Game", 0, [] { engine::GameObject::Create("Init")->AddComponent<GameInitializer>(); });
        engine::SceneManager::Register("GameFarm", 1, [] { engine::GameObject::Create("Farm"); });
    }
    static float OverlayAlpha() { return ScreenEffectsManager::Instance()->overlayImage->color().a; }
};

TEST_F(GameInitializerTest, CoversTheScreenStartsTheManagersAndUncoversWithoutWaitingForThem) {
    engine::SceneManager::LoadScene("Game");
    Step();  // the scene comes in
    Step();  // Start: opaque at once
    EXPECT_FLOAT_EQ(OverlayAlpha(), 1.0f);
    EXPECT_FALSE(GameController::IsInitialized());
    Step();  // one frame later the managers are made
    EXPECT_TRUE(GameController::IsInitialized());
    ExpectLog("All managers finished loading");

    // 0.25 s stays inside the delay, so the overlay is still opaque. The next 0.6 s bring the
    // total to 0.85 s, which leaves the fade at most 0.55 s after the delay to finish.
    RunFor(0.25f);
    EXPECT_FLOAT_EQ(OverlayAlpha(), 1.0f);  // the 0.3 s delay
    RunFor(0.6f);
    EXPECT_FLOAT_EQ(OverlayAlpha(), 0.0f);
}

TEST_F(GameInitializerTest, LoadingTheFarmLaterFadesTheOverlayOutAgain) {
    engine::SceneManager::LoadScene("Game");
    // Long enough for the first fade to end, so it cannot disturb the overlay when it is set again
    // below.
    RunFor(1.0f);
    // Makes the overlay opaque again, so that the final 0 can only come from a second fade.
    ScreenEffectsManager::Instance()->OverlayFadeTo(1, 0);
    // Additive loading keeps the "Game" scene and its initializer alive next to the farm.
    engine::SceneManager::LoadSceneAsync("GameFarm", engine::LoadSceneMode::Additive);
    // Still opaque after 0.2 s: the load does not uncover the screen at once. One more second is
    // enough for the fade to finish.
    RunFor(0.2f);
    EXPECT_FLOAT_EQ(OverlayAlpha(), 1.0f);
    RunFor(1.0f);
    EXPECT_FLOAT_EQ(OverlayAlpha(), 0.0f);
}

}  // namespace
