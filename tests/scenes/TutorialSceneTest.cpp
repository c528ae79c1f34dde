#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/save/SaveManager.h"
#include "economy/wallet/CurrencyManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/base/JsonUtility.h"
#include "engine/base/Mathf.h"
#include "engine/base/SystemClock.h"
#include "engine/input/DragCamera.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/GameObject.h"
#include "engine/storage/Resources.h"
#include "engine/testing/EngineTest.h"
#include "engine/testing/InputHelpers.h"
#include "engine/testing/PlayerView.h"
#include "farm/areas/TilemapUnlockableBlock.h"
#include "farm/tilemap/FarmDataController.h"
#include "farm/tilemap/FarmObjectBuilder.h"
#include "farm/tilemap/Tile2D.h"
#include "farm/tilemap/Tilemap2D.h"
#include "farm/tilemap/TilemapUnlockableState.h"
#include "presentation/audio/AudioController.h"
#include "presentation/windows/MenuController.h"
#include "progression/dialogs/DialogUI.h"
#include "progression/levels/FarmLevelManager.h"
#include "progression/levels/FarmLevelUI.h"
#include "progression/levels/NewLevelUI.h"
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
#include "tests/fixtures/FarmPlay.h"
#include "tests/fixtures/GameLaunch.h"
#include "tests/fixtures/TutorialSteps.h"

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

// The welcome as a player reads it: on its panel the speaker's name at the top, the line under it
// and the continue button clear of both, in dark ink on light paper; the button takes the taps
// that play the lines to the end.
TEST_F(TutorialSceneTest, TheWelcomeDialogShowsItsSpeakerItsLineAndItsButtonApart) {
    using engine::testing::TextMatch;
    auto* menus = TesseraFramework::MenuController::Instance();
    if (menus->IsWindowShowing("Profile")) menus->GoBack(0.0f);
    std::vector<TutorialStep_Condition*> chain = Chain();
    chain[0]->CompleteAction();  // the first look is done
    ASSERT_TRUE(RunUntil([&] { return menus->IsWindowShowing("Dialog"); }, 3.0f));
    RunFor(3.0f);  // the first line is typed out
    engine::testing::PlayerView view;
    const auto name = view.FindText("Farm guide");
    const auto line = view.FindText("Welcome to", TextMatch::Contains);
    const auto next = view.FindText("Continue");
    ASSERT_EQ(name.size(), 1u) << "the speaker's name is drawn";
    ASSERT_EQ(line.size(), 1u) << "the line is drawn";
    ASSERT_EQ(next.size(), 1u) << "the continue button's words are drawn";
    const std::optional<engine::Rect> button =
        view.PictureRect(next[0].gameObject()->transform()->parent()->gameObject());
    engine::Transform* panelPiece = menus->GetWindowByID("Dialog")->transform()->Find("Panel");
    ASSERT_NE(panelPiece, nullptr);
    const std::optional<engine::Rect> panel = view.PictureRect(panelPiece->gameObject());
    ASSERT_TRUE(button && panel) << "the button and the panel are drawn";

    EXPECT_GE(name[0].rect.yMin(), line[0].rect.yMax()) << "the name over the line";
    EXPECT_FALSE(name[0].rect.Overlaps(*button)) << "the name clear of the button";
    EXPECT_FALSE(line[0].rect.Overlaps(*button)) << "the line clear of the button";
    for (const engine::Rect& piece : {name[0].rect, line[0].rect, *button})
        EXPECT_TRUE(piece.xMin() >= panel->xMin() && piece.xMax() <= panel->xMax() &&
                    piece.yMin() >= panel->yMin() && piece.yMax() <= panel->yMax())
            << "on the panel";
    // Dark ink on light paper.
    auto luminance = [](engine::Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; };
    const std::optional<engine::testing::Drawn> paper =
        view.TopAt({panel->xMin() + 4.0f, panel->yMin() + 4.0f});
    ASSERT_TRUE(paper.has_value());
    EXPECT_GT(luminance(paper->color) - luminance(line[0].color), 0.5f);
    EXPECT_GT(luminance(paper->color) - luminance(name[0].color), 0.4f);

    for (int i = 0; i < 30 && menus->IsWindowShowing("Dialog"); ++i) {
        ASSERT_TRUE(view.TapText("Continue"));
        RunUntil([&] { return !menus->IsWindowShowing("Dialog"); }, 0.5f);
    }
    EXPECT_TRUE(chain[1]->IsCompleted()) << "the taps play the welcome to its end";
}

// The second area can be bought only while its dialog shows, and continuing past the dialog's line
// puts it away: while the area is still to be bought the dialog comes back, after a restart as
// well, and the area can then be bought and claimed, which ends its coming back.
TEST_F(TutorialSceneTest, TheAreaDialogComesBackUntilTheAreaIsBought) {
    engine::testing::PlayerView view;
    auto menus = [] { return TesseraFramework::MenuController::Instance(); };
    auto areaDialogShowing = [&] {
        auto* window = dynamic_cast<DialogUI*>(menus()->GetWindowByID("Dialog"));
        return menus()->IsWindowShowing("Dialog") && !window->IsHiding() && window->MyDialogData() &&
               window->MyDialogData()->dialogId == "CleanArea2";
    };
    auto stepDone = [](const char* step) {
        return DuvorOvudoreva::SaveManager::GetPersistentVariable<bool>(std::string("Tutorial:") + step,
                                                                        false);
    };
    ASSERT_TRUE(game_test::CompleteTutorialThrough("Tutorial_Customer"));
    // The level that opens the second area, and its window put away by a tap.
    FarmLevelManager* levels = FarmLevelManager::Instance();
    const auto [gained, size] = levels->GetFarmLevelPoints();
    levels->AddExperiencePoints(size - gained);
    FarmLevelUI::instance()->PlayExperienceFeedback();  // as the experience flown to the badge does
    ASSERT_TRUE(RunUntil([&] { return menus()->IsWindowShowing(NewLevelUI::kWindowId); }, 5.0f));
    auto* levelUp = dynamic_cast<NewLevelUI*>(menus()->GetWindowByID(NewLevelUI::kWindowId));
    ASSERT_TRUE(RunUntil([&] { return levelUp->isTapEnabled; }, 5.0f));
    ASSERT_TRUE(view.TapDrawn(levelUp->gameObject()));
    ASSERT_TRUE(RunUntil(areaDialogShowing, 5.0f)) << "the area dialog follows the level-up";
    RunFor(1.0f);  // its entrance

    // Put away (the back key, as the last line's continue does), it goes; its step is done, the
    // area is still to be bought, and it comes back.
    engine::testing::PressKey(engine::input::KeyCode::Escape);
    RunFor(1.0f);
    EXPECT_TRUE(stepDone("Tutorial_AreaDialog"));
    EXPECT_FALSE(stepDone("Tutorial_BuyArea"));
    EXPECT_TRUE(RunUntil(areaDialogShowing, 5.0f)) << "the dialog comes back";

    engine::Application::SimulateQuit();
    Step();
    SimulateRestart();
    Launch();
    ASSERT_TRUE(RunUntil(areaDialogShowing, 5.0f)) << "and is there again in the next run";
    RunFor(1.0f);

    // A tap on the area where the ground shows opens its buy window; the coins buy it.
    TilemapUnlockableBlock* area = TilemapUnlockableBlock::UnlocabkeBlocksDictionary().at("Area_2").get();
    GameObject* terrain = GameObject::Find("Terrain");
    ASSERT_NE(terrain, nullptr);
    engine::Vector2 at;
    bool ground = false;
    for (engine::Vector2Int cell : area->targetTiles()) {
        at = game_test::ScreenOfCell({cell.x, cell.y, 0});
        const auto top = view.TopAt(at);
        if (top && top->gameObject() == terrain) {
            ground = true;
            break;
        }
    }
    ASSERT_TRUE(ground) << "some of the area's ground shows beside the dialog";
    CurrencyManager::Instance()->UpdateCoins(1000);
    ASSERT_TRUE(view.TapWorldObjectAt(terrain, at));
    ASSERT_TRUE(RunUntil([&] { return menus()->IsWindowShowing("BuyNewArea"); }, 3.0f))
        << "the tap reaches the area while its dialog shows";
    RunFor(1.0f);
    ASSERT_TRUE(view.TapText("Buy with coins"));
    for (int i = 0; i < 40 && area->State() != TilemapUnlockableState::Claimable; ++i) {
        engine::SystemClock::AdvanceFake(engine::TimeSpan::FromSeconds(0.25));
        RunFor(0.25f);
    }
    ASSERT_EQ(area->State(), TilemapUnlockableState::Claimable) << "bought, it unlocks";
    EXPECT_FALSE(areaDialogShowing()) << "bought, the area is no longer to be bought";
    ASSERT_TRUE(view.TapWorldObjectAt(terrain, at));
    ASSERT_TRUE(RunUntil([&] { return stepDone("Tutorial_BuyArea"); }, 3.0f)) << "the tap claims it";
    RunFor(2.0f);
    EXPECT_FALSE(areaDialogShowing());
}

// Past the tutorial the clean-up dialog, in which areas are bought, comes with the level that
// allows the next area: once its level-up window is put away, then not again in that run however
// the windows come and go, and at the next start once the daily reward is put away.
TEST_F(TutorialSceneTest, PastTheTutorialTheAreaDialogComesWithTheLevelThatAllowsAnArea) {
    engine::testing::PlayerView view;
    auto menus = [] { return TesseraFramework::MenuController::Instance(); };
    auto areaDialogShowing = [&] {
        auto* window = dynamic_cast<DialogUI*>(menus()->GetWindowByID("Dialog"));
        return menus()->IsWindowShowing("Dialog") && !window->IsHiding() && window->MyDialogData() &&
               window->MyDialogData()->dialogId == "CleanArea2";
    };
    // The tutorial done with its area bought: the farm has its first two areas.
    ASSERT_TRUE(game_test::CompleteTutorialThrough("TutorialFinished"));
    auto& farm = FarmDataController::Instance()->MyFarmData();
    TilemapUnlockableBlock* second = TilemapUnlockableBlock::UnlocabkeBlocksDictionary().at("Area_2").get();
    second->StartUnlockingTilemapBlock();
    RunFor(2.5f);
    second->UnlockTilemapBlock();
    ASSERT_EQ(farm.UnlockedFarmingAreasCount, 1);
    FarmLevelManager* levels = FarmLevelManager::Instance();
    auto levelUpTo = [&](int32_t level) {
        ASSERT_LT(levels->GetCurrentLevel(), level);
        while (levels->GetCurrentLevel() < level) {
            const auto [gained, size] = levels->GetFarmLevelPoints();
            levels->AddExperiencePoints(size - gained);
        }
        FarmLevelUI::instance()->PlayExperienceFeedback();
        // The badge's bar fills up to the new level first.
        ASSERT_TRUE(RunUntil([&] { return menus()->IsWindowShowing(NewLevelUI::kWindowId); }, 60.0f));
        auto* window = dynamic_cast<NewLevelUI*>(menus()->GetWindowByID(NewLevelUI::kWindowId));
        ASSERT_TRUE(RunUntil([&] { return window->isTapEnabled; }, 5.0f));
        ASSERT_TRUE(view.TapDrawn(window->gameObject()));
        RunFor(2.0f);
    };
    levelUpTo(2);
    EXPECT_FALSE(areaDialogShowing()) << "level 2's area is the tutorial's, bought";
    levelUpTo(3);
    ASSERT_TRUE(RunUntil(areaDialogShowing, 5.0f)) << "level 3 allows the third area";
    EXPECT_TRUE(TilemapUnlockableBlock::UnlocabkeBlocksDictionary().at("Area_3")->IsUnlockingEnabled());

    RunFor(1.0f);  // its entrance

    // Put away, it stays away while other windows come and go.
    engine::testing::PressKey(engine::input::KeyCode::Escape);
    RunFor(1.0f);
    ASSERT_FALSE(areaDialogShowing());
    menus()->ShowWindow("Inventory", true);
    RunFor(1.0f);
    game_test::BackOutOfEveryWindow();
    RunFor(3.0f);
    EXPECT_FALSE(areaDialogShowing());

    // The next start: the daily reward first, then the area's dialog.
    engine::Application::SimulateQuit();
    Step();
    SimulateRestart();
    Launch();
    ASSERT_TRUE(RunUntil([] { return DailyRewardShowing(); }, 5.0f));
    EXPECT_FALSE(areaDialogShowing());
    menus()->GoBack(0.0f);
    game_test::BackOutOfEveryWindow();
    EXPECT_TRUE(RunUntil(areaDialogShowing, 5.0f)) << "the area is still to be bought";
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
