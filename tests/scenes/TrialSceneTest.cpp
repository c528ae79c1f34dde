/*
 * Drives the QA trial scene as a tester would: load it, tap its captioned buttons, then check the
 * popup stack, the log, the playing audio and the stored item amount. Most tests begin with Open,
 * which loads the scene and finds the board the audio test reads its ids from. Time passes only
 * when a test runs it, so taps are followed by a short run before the result is read. The
 * registration and template tests work without loading the scene.
 */
#include "scenes/TrialSceneBuilders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <vector>
#include "core/time/NTimeManager.h"
#include "economy/framework/InventoryItemBase.h"
#include "economy/framework/InventoryRecordBase.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/SceneManager.h"
#include "engine/storage/Resources.h"
#include "engine/storage/Settings.h"
#include "engine/testing/EngineTest.h"
#include "engine/testing/UiHelpers.h"
#include "engine/ui/Button.h"
#include "presentation/audio/AudioManager.h"
#include "presentation/hub/AlertPopup.h"
#include "presentation/hub/ModalPopup.h"
#include "presentation/hub/NavigationItem.h"
#include "presentation/hub/Nimbo.h"
#include "presentation/hub/PopupNavigationController.h"
#include "qa/cheats/CheatsUISection.h"
#include "qa/debug/ManagersTest.h"
#include "scenes/GameScenes.h"
#include "scenes/HubBuilders.h"

namespace {

using Corvane::CentrilizedManager::AlertPopup;
using Corvane::CentrilizedManager::ConfirmationPopup;
using Corvane::CentrilizedManager::ModalPopup;

class TrialSceneTest : public engine::testing::EngineTest {
protected:
    void Open() {
        // Set ahead of registration, since the build includes the trial scene only while this flag
        // is on.
        engine::Settings::Set("qa.enabled", true);
        TrialSceneBuilders::Register();
        engine::SceneManager::LoadScene(TrialSceneBuilders::kSceneName);
        RunFrames(2);
        board = engine::FindObjectOfType<ManagersTest>();
        // ASSERT_NE returns from the function it stands in, so Open has to return void.
        ASSERT_NE(board, nullptr);
    }
    // Finds the button by its object's name, and gives false when there is no such object or the
    // click does not land.
    bool Tap(const char* caption) {
        engine::GameObject* go = engine::GameObject::Find(caption);
        const bool hit =
            go != nullptr && engine::testing::ClickButton(go->GetComponent<engine::ui::Button>());
        // This wait runs on a miss too, and tests that measure time have to count it.
        RunFor(0.6f);  // popup animations end
        return hit;
    }
    static Corvane::CentrilizedManager::PopupNavigationController* Stack() { return Nimbo::PopUp(); }
    // Null means either an empty stack or a top popup of another type, so one null check in a test
    // covers both.
    template <class T>
    static T* Top() {
        auto* stack = Stack();
        return stack->navigationStack.empty() ? nullptr
                                              : dynamic_cast<T*>(stack->navigationStack.back().get());
    }
    // Unlike Tap it lets no time pass, so callers run the 0.6 seconds themselves before looking at
    // the stack.
    static bool TapButton(engine::ui::Button* button) {
        return button != nullptr && engine::testing::ClickButton(button);
    }

    // Null until Open fills it; a second Open looks it up again.
    ManagersTest* board = nullptr;
};

TEST_F(TrialSceneTest, TheSceneExistsOnlyInAQaBuildAndOutsideTheGamesOrder) {
    engine::Settings::Set("qa.enabled", false);
    GameScenes::Register({});
    auto indices = engine::SceneManager::RegisteredBuildIndices();
    EXPECT_EQ(std::count(indices.begin(), indices.end(), TrialSceneBuilders::kBuildIndex), 0);
    SimulateRestart();
    engine::Settings::Set("qa.enabled", true);
    GameScenes::Register({});
    indices = engine::SceneManager::RegisteredBuildIndices();
    // Counting, rather than searching, also catches the scene being registered twice.
    EXPECT_EQ(std::count(indices.begin(), indices.end(), TrialSceneBuilders::kBuildIndex), 1);
    EXPECT_GT(TrialSceneBuilders::kBuildIndex, GameScenes::GameFarmIndex)
        << "after every scene the game loads";
}

TEST_F(TrialSceneTest, TheConfirmationChainEndsWithEveryPopupClosed) {
    Open();
    ASSERT_TRUE(Tap("Confirm alert"));
    auto* confirm = Top<ConfirmationPopup>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->title()->text(), "Anuncio");
    ASSERT_TRUE(TapButton(confirm->acceptButton.get()));
    RunFor(0.6f);
    auto* modal = Top<ModalPopup>();
    ASSERT_NE(modal, nullptr);
    EXPECT_EQ(modal->title()->text(), "Modal Dialog");
    // Accepting does not remove the confirmation at once: it stays in the stack under the modal,
    // hence 2.
    EXPECT_EQ(Stack()->NavigationStackCount(), 2) << "the modal opens over the confirmation";
    ExpectLog("Modal on Open");
    ASSERT_TRUE(TapButton(modal->acceptButton.get()));
    RunFor(0.6f);
    auto* last = Top<ConfirmationPopup>();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->title()->text(), "From Resources");
    EXPECT_EQ(last->cancelTitle()->text(), "Buuu");
    ASSERT_TRUE(TapButton(last->cancelButton.get()));
    RunFor(0.6f);
    // The whole stack must be empty here, so cancelling the last popup may not uncover one opened
    // earlier in the chain.
    EXPECT_FALSE(Stack()->IsAnyPopupOpen());

    // Cancel on the first one closes it alone.
    ASSERT_TRUE(Tap("Store country"));
    auto* country = Top<ConfirmationPopup>();
    ASSERT_NE(country, nullptr);
    EXPECT_EQ(country->title()->text(), "Pais");
    ASSERT_TRUE(TapButton(country->cancelButton.get()));
    RunFor(0.6f);
    ExpectLog("Confirmation Cancel");
    EXPECT_FALSE(Stack()->IsAnyPopupOpen());
}

TEST_F(TrialSceneTest, TheAdaptiveLayersSwapAtTheSamePosition) {
    Open();
    ASSERT_TRUE(Tap("Adaptive layer 1"));
    const uint64_t first = board->adaptiveAudio01;
    ASSERT_NE(first, 0u);
    RunFor(2.0f);
    auto* audio = engine::FindObjectOfType<Corvane::AudioManagement::AudioManager>();
    // About 2.6 seconds in: 0.6 from the tap's own wait plus the 2.0 run above.
    const float position = audio->GetCurrentTimeOfItem(first);
    EXPECT_GT(position, 1.0f);
    ASSERT_TRUE(Tap("Adaptive layer 2"));
    ASSERT_NE(board->adaptiveAudio02, 0u);
    // The second tap adds its own 0.6 seconds, so a carried-over position reads about 3.2, while a
    // layer started from zero would read about 0.6 and fail.
    EXPECT_NEAR(audio->GetCurrentTimeOfItem(board->adaptiveAudio02), position + 0.6f, 0.1f)
        << "layer 2 starts where layer 1 was";
}

TEST_F(TrialSceneTest, ItemTwoCountsUpAndKeepsItsAmountAcrossARestart) {
    Open();
    ASSERT_TRUE(Tap("Item 2 + 1"));
    ExpectLog("Last value 0");
    ExpectLog("New Value 1");
    ASSERT_TRUE(Tap("Item 2 + 1"));
    ExpectLog("New Value 2");
    // Quitting comes before the restart, in the order a player closing and reopening the game
    // would cause.
    engine::Application::SimulateQuit();
    SimulateRestart();
    Open();
    auto* item = Corvane::Inventory::InventoriesRecord::GetItemFromInventoryTypeAndId(
        Corvane::Inventory::eInventoryType::Items, 2);
    ASSERT_NE(item, nullptr);
    // Nothing is tapped after the second Open, so the 2 can only come from the two taps before the
    // restart.
    EXPECT_EQ(item->GetUnitsFromSaveManager(), 2);
}

}  // namespace

namespace {

TEST_F(TrialSceneTest, TheShippedTemplatesResolve) {
    engine::Settings::Set("qa.enabled", true);
    TrialSceneBuilders::Register();
    HubBuilders::RegisterTemplates();
    for (const char* path : {"Popups/CheatsPopup", "Popups/LanguageModalPopup", "Popups/ModalPopup",
                             "Popups/ConfirmationPopup", "Popups/GeneralPopup"}) {
        auto popupTemplate = engine::Resources::Load<engine::Template>(path);
        ASSERT_NE(popupTemplate, nullptr) << path;
        // Loading alone is not enough: each template must also produce a copy that carries a
        // NavigationItem.
        engine::GameObject* copy = engine::Object::Instantiate(*popupTemplate);
        ASSERT_NE(copy, nullptr) << path;
        EXPECT_TRUE(copy->GetComponent<Corvane::CentrilizedManager::NavigationItem>() != nullptr) << path;
    }
    // The QA popup's body: the four sections, snapshots first.
    auto cheats =
        engine::Object::Instantiate(*engine::Resources::Load<engine::Template>("Popups/CheatsPopup"));
    std::vector<std::string> names;
    for (auto* section : cheats->GetComponentsInChildren<DuvorOvudoreva::Cheats::CheatsUISection>(true))
        names.push_back(section->name);
    // Comparing whole vectors fixes both order and number, so adding, renaming or moving a section
    // means changing this list.
    EXPECT_EQ(names, (std::vector<std::string>{"Snapshots", "Saved variables", "Cheat methods", "Time"}));
}

}  // namespace
