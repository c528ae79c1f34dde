#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/save/SaveManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/base/JsonUtility.h"
#include "engine/base/Mathf.h"
#include "engine/input/DragCamera.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/GameObject.h"
#include "engine/storage/Resources.h"
#include "engine/testing/EngineTest.h"
#include "farm/tilemap/FarmDataController.h"
#include "farm/tilemap/FarmObjectBuilder.h"
#include "farm/tilemap/Tile2D.h"
#include "farm/tilemap/Tilemap2D.h"
#include "farm/tilemap/TilemapUnlockableState.h"
#include "presentation/audio/AudioController.h"
#include "presentation/windows/MenuController.h"
#include "progression/dialogs/DialogUI.h"
#include "progression/tutorial/FindableCondition.h"
#include "progression/tutorial/FocusIfNotVisibleByCondition.h"
#include "progression/tutorial/SendEventByButtonClick.h"
#include "progression/tutorial/SendEventByCondition.h"
#include "progression/tutorial/SendEventByTutorialStep.h"
#include "progression/tutorial/ShowDialogByCondition.h"
#include "progression/tutorial/SunnyAcreTutorial.h"
#include "progression/tutorial/TutorialStep_Condition.h"
#include "scenes/TutorialBuilders.h"
#include "selling/rewards/DailyRewardController.h"
#include "tests/fixtures/GameLaunch.h"

namespace {

using engine::GameObject;
using TesseraFramework::Tutorial::TutorialStep_Condition;

// The tutorial as the game scene builds it, entered through every screen of a first launch.
class TutorialSceneTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch();
    }
    void Launch() {
        ASSERT_TRUE(game_test::LaunchGame());
        RunFrames(4);  // the actions' first checks
    }

    static std::string MusicPlaying() { return game_test::MusicPlaying(); }
    static bool DailyRewardShowing() { return game_test::DailyRewardShowing(); }

    static bool IsBoolFlag(const std::string& key) {
        VariableBase* v = DuvorOvudoreva::SaveManager::GetPersistentVariableBase(key);
        return v != nullptr && v->IdType() == PersistentTypeData::TypeData::Bool;
    }

    // Puts the first look's profile away and shows a one-line dialog of no step ("Other").
    DialogUI* ShowOtherDialog() {
        auto* menus = TesseraFramework::MenuController::Instance();
        auto* window = dynamic_cast<DialogUI*>(menus->GetWindowByID("Dialog"));
        if (menus->IsWindowShowing("Profile")) menus->GoBack(0.0f);
        auto other = std::make_shared<DialogData>();
        other->dialogId = "Other";
        other->dialogInterventions.push_back({"Hello.", ""});
        window->SetDialog(other);
        menus->ShowWindow("Dialog", false);
        return RunUntil([&] { return menus->IsWindowShowing("Dialog"); }, 3.0f) ? window : nullptr;
    }

    // The steps from the first (no required step) along the chain.
    static std::vector<TutorialStep_Condition*> Chain() {
        std::vector<TutorialStep_Condition*> all = engine::FindObjectsOfType<TutorialStep_Condition>(true);
        std::vector<TutorialStep_Condition*> chain;
        TutorialStep_Condition* previous = nullptr;
        for (size_t i = 0; i < all.size(); ++i) {
            TutorialStep_Condition* next = nullptr;
            for (TutorialStep_Condition* s : all)
                if (s->requiredTutorialStep.get() == previous) {
                    EXPECT_EQ(next, nullptr)
                        << "two steps follow " << (previous ? previous->stepID : "the start");
                    next = s;
                }
            if (next == nullptr) break;
            chain.push_back(next);
            previous = next;
        }
        EXPECT_EQ(chain.size(), all.size()) << "every step is on the one chain";
        return chain;
    }
};

TEST_F(TutorialSceneTest, EveryQueriedIdIsRegisteredAndEveryFlagIsADefinedBool) {
    for (const char* id :
         {"TutorialFinished", "IsCompletedFirstMailboxDialog", "OpenSeed_Inventory", "OpenDeco_Inventory",
          "OpenMailbox", "CanGrowFirstCrop", "MoveFurniture(1).Tutorial", "MoveFurniture(2).Tutorial",
          "MoveFurniture(3).Tutorial"}) {
        SCOPED_TRACE(id);
        EXPECT_NE(FindableCondition::GetFindableCondition(id), nullptr);
    }
    std::set<std::string> keys;
    for (auto* s : engine::FindObjectsOfType<TutorialStep_Condition>(true)) keys.insert(s->stepID);
    EXPECT_EQ(keys.size(), engine::FindObjectsOfType<TutorialStep_Condition>(true).size())
        << "one flag per step";
    for (auto* s : engine::FindObjectsOfType<TesseraFramework::SendEventByTutorialStep>(true))
        keys.insert(s->eventName);
    for (auto* s : engine::FindObjectsOfType<TesseraFramework::SendEventByCondition>(true))
        keys.insert(s->eventName);
    for (auto* s : engine::FindObjectsOfType<SendEventByButtonClick>(true)) keys.insert(s->eventName);
    for (auto* s : engine::FindObjectsOfType<FocusIfNotVisibleByTutorialStep>(true))
        keys.insert(s->actionName);
    for (const std::string& key : keys) EXPECT_TRUE(IsBoolFlag(key)) << key;

    // Every line of every tutorial dialog has its text in each shipped language.
    auto table = [](const char* name) {
        auto asset = engine::Resources::Load<engine::TextAsset>(std::string("Lexicana/") + name);
        return asset ? nlohmann::json::parse(asset->text) : nlohmann::json();
    };
    const nlohmann::json index = table("Index");
    const nlohmann::json english = table("language_en");
    const nlohmann::json spanish = table("language_es");
    ASSERT_TRUE(index.contains("Keys"));
    auto dialogs = engine::FindObjectsOfType<TesseraFramework::Tutorial::ShowDialogByCondition>(true);
    EXPECT_GE(dialogs.size(), 5u);
    for (auto* d : dialogs) {
        ASSERT_NE(d->dialogData, nullptr) << d->gameObject()->transform()->parent()->gameObject()->name();
        EXPECT_FALSE(d->dialogData->dialogInterventions.empty());
        for (const auto& line : d->dialogData->dialogInterventions) {
            SCOPED_TRACE(line.dialogKey);
            const auto& keys = index["Keys"];
            auto it = std::find(keys.begin(), keys.end(), line.dialogKey);
            ASSERT_NE(it, keys.end());
            const size_t at = static_cast<size_t>(it - keys.begin());
            EXPECT_FALSE(english["Values"][at].get<std::string>().empty());
            EXPECT_FALSE(spanish["Values"][at].get<std::string>().empty());
        }
    }
    for (const std::string& key : TutorialBuilders::StepIds()) EXPECT_TRUE(keys.count(key)) << key;
    for (const std::string& key : TutorialBuilders::SenderIds()) EXPECT_TRUE(keys.count(key)) << key;
    ExpectNoErrors();
}

TEST_F(TutorialSceneTest, StepsCompletedInChainOrderReachTheEnd) {
    std::vector<TutorialStep_Condition*> chain = Chain();
    std::vector<std::string> ids;
    for (auto* step : chain) ids.push_back(step->stepID);
    EXPECT_EQ(ids, TutorialBuilders::StepIds());
    for (auto* step : chain) {
        SCOPED_TRACE(step->stepID);
        if (step != chain.back()) {
            EXPECT_FALSE(SunnyAcreTutorial::IsTutorialFinished());
        }
        // The steps the game asks by name hold while they are due, so the player may do what
        // they ask for (claim the mailbox, move the furniture), and no longer once done.
        const std::string id = step->stepID.substr(step->stepID.find(':') + 1);
        const bool named = id == "OpenSeed_Inventory" || id == "OpenMailbox" || id == "OpenDeco_Inventory" ||
                           id.rfind("MoveFurniture(", 0) == 0;
        if (named) {
            EXPECT_TRUE(SunnyAcreTutorial::IsConditionalFullfilled(id)) << "due";
        }
        // Steps whose action completes them (the mailbox unlock, the end) are done already.
        if (!step->IsCompleted()) step->CompleteAction();
        EXPECT_TRUE(step->IsCompleted());
        EXPECT_FALSE(step->LastResult());
        if (named) {
            EXPECT_FALSE(SunnyAcreTutorial::IsConditionalFullfilled(id)) << "done";
        }
    }
    EXPECT_TRUE(SunnyAcreTutorial::IsTutorialFinished());
    EXPECT_TRUE(FindableCondition::GetFindableCondition("CanGrowFirstCrop")->LastResult());
}

// A dialog step stays open while its dialog shows and completes as the window starts hiding;
// the hide event comes after everything the completion set off.
TEST_F(TutorialSceneTest, ADialogStepCompletesAsTheDialogStartsHiding) {
    auto* menus = TesseraFramework::MenuController::Instance();
    auto* window = dynamic_cast<DialogUI*>(menus->GetWindowByID("Dialog"));
    ASSERT_NE(window, nullptr);
    std::vector<TutorialStep_Condition*> chain = Chain();
    ASSERT_EQ(chain[1]->stepID, "Tutorial:Tutorial_Welcome");
    auto* action = chain[1]->GetComponentInChildren<TesseraFramework::Tutorial::ShowDialogByCondition>();
    std::vector<std::string> order;
    chain[1]->OnCompleteTutorialStep += [&] { order.push_back("completed"); };
    TutorialStep_Condition::OnCompleteAnyTutorialStep += [&] { order.push_back("any step"); };
    action->OnHideDialogEvent += [&] { order.push_back("hide event"); };
    if (menus->IsWindowShowing("Profile")) menus->GoBack(0.0f);
    chain[0]->CompleteAction();  // the first look is done
    order.clear();
    ASSERT_TRUE(RunUntil([&] { return menus->IsWindowShowing("Dialog"); }, 3.0f));
    EXPECT_EQ(window->MyDialogData()->dialogId, "WelcomeFarm");
    RunFor(0.5f);
    EXPECT_FALSE(chain[1]->IsCompleted()) << "open while the dialog shows";
    for (int i = 0; i < 30 && menus->IsWindowShowing("Dialog"); ++i) {
        window->OnClickContinue();
        RunFor(0.5f);
    }
    EXPECT_TRUE(chain[1]->IsCompleted());
    EXPECT_EQ(order, (std::vector<std::string>{"completed", "any step", "hide event"}));
}

// A dialog due while another one shows is dropped, and not shown later unless its step changes.
TEST_F(TutorialSceneTest, ADialogDueWhileAnotherShowsIsDropped) {
    auto* menus = TesseraFramework::MenuController::Instance();
    std::vector<TutorialStep_Condition*> chain = Chain();
    DialogUI* window = ShowOtherDialog();
    ASSERT_NE(window, nullptr);
    chain[0]->CompleteAction();
    RunFor(1.0f);
    EXPECT_EQ(window->MyDialogData()->dialogId, "Other");
    for (int i = 0; i < 10 && menus->IsWindowShowing("Dialog"); ++i) {
        window->OnClickContinue();
        RunFor(0.5f);
    }
    RunFor(3.0f);
    EXPECT_FALSE(menus->IsWindowShowing("Dialog"));
    EXPECT_FALSE(chain[1]->IsCompleted());
}

// A dialog due as another one starts hiding (two dialog steps in a row) waits for the hide to
// end and then shows, rather than being taken away by the rest of that hide.
TEST_F(TutorialSceneTest, ADialogDueWhileTheWindowHidesShowsOnceItIsGone) {
    auto* menus = TesseraFramework::MenuController::Instance();
    std::vector<TutorialStep_Condition*> chain = Chain();
    DialogUI* window = ShowOtherDialog();
    ASSERT_NE(window, nullptr);
    RunFor(1.0f);
    // The welcome becomes due from inside the hide's start, as a dialog step's completion makes
    // the next dialog step due.
    bool hidingSeen = false;
    bool armed = true;
    window->OnStartHidingEvent += [&] {
        if (!armed) return;
        armed = false;
        hidingSeen = window->IsHiding();
        chain[0]->CompleteAction();
    };
    for (int i = 0; i < 10 && !chain[0]->IsCompleted(); ++i) {
        window->OnClickContinue();
        RunFor(0.5f);
    }
    ASSERT_TRUE(chain[0]->IsCompleted());
    EXPECT_TRUE(hidingSeen);
    RunFor(1.5f);
    EXPECT_TRUE(menus->IsWindowShowing("Dialog"));
    EXPECT_FALSE(window->IsHiding());
    EXPECT_EQ(window->MyDialogData()->dialogId, "WelcomeFarm");
    EXPECT_EQ(window->Target()->localScale(), engine::Vector3(1, 1, 1)) << "on screen, not scaled away";
    for (int i = 0; i < 30 && menus->IsWindowShowing("Dialog"); ++i) {
        window->OnClickContinue();
        RunFor(0.5f);
    }
    EXPECT_TRUE(chain[1]->IsCompleted());
}

// The farm's finger pan is off while the tutorial steers the camera, and on from its end.
TEST_F(TutorialSceneTest, AfterTheEndTheNextStartShowsTheDailyRewardAndPlaysTheMainMusic) {
    auto pan = [] { return engine::Camera::main()->GetComponent<engine::input::DragCamera>(); };
    RunFor(1.0f);
    EXPECT_FALSE(DailyRewardShowing()) << "held back during the tutorial";
    EXPECT_NE(MusicPlaying(), "Sunny Acre");
    ASSERT_NE(pan(), nullptr);
    EXPECT_FALSE(pan()->enabled());
    for (auto* step : Chain())
        if (!step->IsCompleted()) step->CompleteAction();
    ASSERT_TRUE(SunnyAcreTutorial::IsTutorialFinished());
    EXPECT_TRUE(pan()->enabled());
    engine::Application::SimulateQuit();
    Step();
    SimulateRestart();
    Launch();
    RunFor(1.0f);
    EXPECT_TRUE(SunnyAcreTutorial::IsTutorialFinished());
    EXPECT_TRUE(DailyRewardShowing());
    EXPECT_EQ(MusicPlaying(), "Sunny Acre");
    EXPECT_TRUE(pan()->enabled());
}

// The starting farm the tutorial plays on: its three pieces of furniture away from their cells,
// and the furniture's cells and the dirt on open cells nothing else covers (a stand covers more
// than its origin).
TEST_F(TutorialSceneTest, TheStartingFarmAgreesWithTheGraph) {
    const FarmDataEntity& farm = FarmDataController::Instance()->MyFarmData();
    TesseraFramework::Tilemap2D::Tilemap2D* map = FarmObjectBuilder::farmBuilderInstance()->myTilemap2D.get();
    auto expectOpen = [map](engine::Vector2Int cell) {
        const TesseraFramework::Tilemap2D::Tile2D* tile = map->GetTile(cell);
        ASSERT_NE(tile, nullptr) << cell.x << "," << cell.y;
        EXPECT_EQ(tile->Content, TesseraFramework::Tilemap2D::Tile2DContent::Empty)
            << cell.x << "," << cell.y;
        EXPECT_EQ(tile->UnlockState(), TilemapUnlockableState::Unlocked) << cell.x << "," << cell.y;
    };
    const std::pair<const char*, engine::Vector2Int> furniture[] = {
        {"Furniture_1", SunnyAcreTutorial::firstFurniTutorialPosition},
        {"Furniture_2", SunnyAcreTutorial::secondFurniTutorialPosition},
        {"Furniture_3", SunnyAcreTutorial::thirdFurniTutorialPosition},
    };
    for (const auto& [tag, cell] : furniture) {
        SCOPED_TRACE(tag);
        int found = 0;
        for (const auto& d : farm.Decorations_SaveData) {
            if (d->ObjectTag() != tag) continue;
            ++found;
            EXPECT_NE(engine::Vector2Int(d->xOrigin(), d->yOrigin()), cell) << "the player moves it there";
        }
        EXPECT_EQ(found, 1);
        expectOpen(cell);
    }
    for (const char* name : {"Dirt_1", "Dirt_2", "Dirt_3"}) {
        SCOPED_TRACE(name);
        GameObject* dirt = GameObject::Find(name);
        ASSERT_NE(dirt, nullptr);
        EXPECT_TRUE(dirt->activeInHierarchy());
        // Back from the farm's isometric grid (cells of 1 x 0.5 at the origin) to the cell.
        const engine::Vector3 at = dirt->transform()->position();
        const engine::Vector2Int cell{engine::Mathf::RoundToInt(at.x + 2 * at.y - 0.5f),
                                      engine::Mathf::RoundToInt(2 * at.y - at.x - 0.5f)};
        expectOpen(cell);
        EXPECT_TRUE(cell.x >= 0 && cell.x <= 7 && cell.y >= 0 && cell.y <= 7) << "in the starting area";
    }
}

}  // namespace
