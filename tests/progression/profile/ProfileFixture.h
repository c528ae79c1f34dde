#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/save/SaveManager.h"
#include "core/startup/GameController.h"
#include "engine/runtime/GameObject.h"
#include "engine/storage/Addressables.h"
#include "engine/storage/Files.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "engine/testing/EngineTest.h"
#include "presentation/windows/MenuController.h"
#include "progression/profile/PlayerProfileManager.h"
#include "progression/tutorial/Conditional.h"
#include "progression/tutorial/FindableCondition.h"
#include "scenes/InterfaceBuilders.h"
#include "scenes/ProfileBuilders.h"

// The game scene's share of the profile on the shipped data: the interface canvas with the
// profile's windows, the dialog window and the level badge, the profile manager, and a small
// tutorial graph of the test's own whose end the test sets.
namespace profile_test {

// A tutorial leaf whose result the test sets.
class StepFlag : public TesseraFramework::Tutorial::Conditional {
public:
    bool value = false;
    void Set(bool v) {
        value = v;
        HandleWatchedEvent();
    }

protected:
    bool _getResult() override { return value; }
    void _completeAction() override {}
    void AddListeners() override {}
    void RemoveListeners() override {}
};

class ProfileTest : public engine::testing::EngineTest {
protected:
    // Builds the scene and runs the start-up until the profile has loaded.
    void Build(bool tutorialFinished = false) {
        InterfaceBuilders::RegisterTemplates();
        scene = engine::GameObject::Create("Scene");
        scene->SetActive(false);
        engine::GameObject* finished = engine::GameObject::Create("TutorialFinished", scene->transform());
        tutorialEnd = finished->AddComponent<StepFlag>();
        tutorialEnd->value = tutorialFinished;
        auto* named = finished->AddComponent<FindableCondition>();
        named->Id = "TutorialFinished";
        named->condition = tutorialEnd;
        canvas = InterfaceBuilders::BuildInterfaceCanvas(scene->transform());
        menus = canvas->GetComponent<TesseraFramework::MenuController>();
        BuildParts();
        scene->SetActive(true);
        Step();
        GameController::Instance()->Initialize();
        ASSERT_TRUE(RunUntil([] { return PlayerProfileManager::Instance()->FinishedLoading(); }, 3.0f));
    }

    // What the test puts on the canvas; all of the profile's share by default.
    virtual void BuildParts() { ProfileBuilders::BuildGameScenePart(canvas); }

    PlayerProfileManager* Manager() const { return PlayerProfileManager::Instance(); }

    static std::string StoredProfile() { return PlayerProfileManager::ProfileVariable().ToString(); }
    static std::string StoredStyles() { return PlayerStylesInventoryDatabase::Variable().ToString(); }

    void SaveAndRestart() {
        DuvorOvudoreva::SaveManager::Serialize();
        engine::PlayerPrefs::Save();
        SimulateRestart();
        engine::Files::ResetForTests();
        engine::Resources::ResetForTests();
    }

    engine::GameObject* scene = nullptr;
    engine::GameObject* canvas = nullptr;
    TesseraFramework::MenuController* menus = nullptr;
    StepFlag* tutorialEnd = nullptr;
};

}  // namespace profile_test
