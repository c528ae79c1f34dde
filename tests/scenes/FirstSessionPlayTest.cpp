#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/save/SaveManager.h"
#include "core/startup/GameController.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/SceneManager.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/testing/EngineTest.h"
#include "engine/testing/InputHelpers.h"
#include "progression/tutorial/SunnyAcreTutorial.h"
#include "scenes/GameScenes.h"
#include "presentation/windows/MenuController.h"

namespace {

using engine::GameObject;
using ::testing::Contains;

// The first session as a new player plays it: the game scene from its builders, driven only by
// taps, drags, presses and frames.
class FirstSessionPlayTest : public engine::testing::EngineTest {
protected:
    void Launch() {
        GameScenes::Register({.answerConsentFromSettings = true});
        engine::SceneManager::LoadScene(GameScenes::StudioSplashIndex);
        ASSERT_TRUE(RunUntil(
            [] { return GameController::IsInitialized() && GameController::Instance()->FinishedLoading(); }, 40.0f));
        RunFor(1.0f);  // the cover fades, the actions make their first checks
    }
    // Quit (the save is flushed on the way out) and start the game again on the same data.
    void QuitAndRestart() {
        engine::Application::SimulateQuit();
        Step();
        SimulateRestart();
        Launch();
    }
    static bool Saved(const std::string& key) {
        return DuvorOvudoreva::SaveManager::GetPersistentVariable<bool>(key, false);
    }
    static int SentCount(const std::string& name) {
        int n = 0;
        for (const std::string& e : engine::services::AnalyticsLog::EventNames("engine")) n += e == name;
        return n;
    }
    static std::vector<GameObject*> VisibleDirt() {
        std::vector<GameObject*> out;
        for (const char* name : {"Dirt_1", "Dirt_2", "Dirt_3"})
            if (GameObject* d = GameObject::Find(name); d != nullptr && d->activeInHierarchy()) out.push_back(d);
        return out;
    }
    static TesseraFramework::MenuController* Menus() { return TesseraFramework::MenuController::Instance(); }
    static bool Showing(const char* id) { return Menus()->IsWindowShowing(id); }
    void TapEachDirt(size_t count) {
        for (size_t i = 0; i < count; ++i) {
            std::vector<GameObject*> dirt = VisibleDirt();
            ASSERT_FALSE(dirt.empty());
            engine::testing::TapWorld(dirt.front()->transform()->position(), engine::Camera::main());
            RunFrames(2);
        }
    }
};

TEST_F(FirstSessionPlayTest, ANewSaveOpensTheProfileAndShowsTheDirtUntilItsStepIsDone) {
    Launch();
    EXPECT_FALSE(SunnyAcreTutorial::IsTutorialFinished());
    EXPECT_TRUE(RunUntil([] { return Showing("Profile"); }, 5.0f)) << "a new save opens the profile";
    ASSERT_EQ(VisibleDirt().size(), 3u) << "a new farm shows its dirt";
    TapEachDirt(2);
    EXPECT_EQ(VisibleDirt().size(), 1u);
    EXPECT_FALSE(Saved("Tutorial:Tutorial_CleanDirt")) << "its step is not due before the profile and dialogs";

    // Quit part-way: the run's count is gone, the dirt and the first look come back.
    QuitAndRestart();
    EXPECT_EQ(VisibleDirt().size(), 3u);
    EXPECT_TRUE(RunUntil([] { return Showing("Profile"); }, 5.0f));
    EXPECT_EQ(SentCount("Tutorial_CleanDirt_Sent"), 0);
}

}  // namespace
