/*
 * Checks the menus that open over a plant or a piece of furniture: the action menus, the stats
 * windows and their hand-over to the edit window. MenuTest makes a lone window with no controller,
 * enough to call its methods; ShownMenuTest builds the interface with a window controller, so
 * showing, hiding and going back can be tested. The windows listen to a plant's timers and hold
 * references to the plant or the furniture. Many tests therefore check that a window lets go of
 * both when it closes, skips the growth or passes the object on.
 */
#include "farm/menus/HarvestMenuWindow.h"

#include <gtest/gtest.h>

#include "../objects/FarmObjectsFixture.h"
#include "core/time/MyTimer.h"
#include "core/time/TimerManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "farm/menus/FurniActionsUI.h"
#include "farm/menus/HarvestActionsUI.h"
#include "farm/menus/HarvestStatUI.h"
#include "farm/menus/RearrangeUI.h"
#include "farm/objects/DecorationObject.h"
#include "farm/objects/FlowerObject.h"
#include "farm/objects/TreeObject.h"
#include "presentation/windows/MenuController.h"
#include "scenes/InterfaceBuilders.h"
#include "services/ads/PlacementReward.h"
#include "tests/fixtures/MenuWindows.h"

namespace farm_objects_test {
namespace {

// Hours are not turned into days, and once there are hours the minutes and seconds show even at
// zero. 3 * 3600 + 5 * 60 + 9 is 11109 seconds: three hours leave 309, which is 5m 9s. Fractions
// are cut off, so 59.9 gives 59s, and a time below zero shows as 0s.
TEST(HarvestMenuTimeText, ShowsHoursInFullThenMinutesThenSeconds) {
    struct Case {
        float seconds;
        const char* text;
    };
    for (const Case& c :
         {Case{3 * 3600 + 5 * 60 + 9, "3h 5m 9s"}, Case{26 * 3600, "26h 0m 0s"}, Case{3600, "1h 0m 0s"},
          Case{3599, "59m 59s"}, Case{60, "1m 0s"}, Case{59.9f, "59s"}, Case{0, "0s"}, Case{-2, "0s"}}) {
        EXPECT_EQ(HarvestMenuWindow::FormatRemaining(c.seconds), c.text) << c.seconds;
    }
}

// Offers windows that stand alone, for tests that call a window's methods and need no controller.
class MenuTest : public FarmObjectsTest {
public:
    template <class W>
    W* Window(const char* id) {
        auto* go = engine::GameObject::Create(id);
        go->AddComponent<engine::ui::RectTransform>();
        auto* window = go->AddComponent<W>();
        window->ID = id;
        return window;
    }
};

// The farm's windows known to a window controller, each showing and hiding at once.
class ShownMenuTest : public MenuTest {
public:
    void SetUp() override {
        MenuTest::SetUp();
        // Woken as one, as a scene is: the controller learns its windows when it wakes.
        engine::GameObject* interface = engine::GameObject::Create("Interface");
        interface->SetActive(false);
        engine::GameObject* canvas = InterfaceBuilders::BuildInterfaceCanvas(interface->transform());
        menus = canvas->GetComponent<TesseraFramework::MenuController>();
        actions = game_test::AddInstantWindow<HarvestActionsUI>(menus, canvas, "HarvestAction");
        stats = game_test::AddInstantWindow<HarvestStatUI>(menus, canvas, "HarvestStats");
        furniActions = game_test::AddInstantWindow<FurniActionsUI>(menus, canvas, "FurniAction");
        furniStats = game_test::AddInstantWindow<FurniStatUI>(menus, canvas, "FurniStats");
        rearrange = game_test::AddInstantWindow<RearrangeUI>(menus, canvas, RearrangeUI::WindowId);
        // The edit asks whether the tutorial is over.
        auto* finished = engine::GameObject::Create("TutorialFinished");
        finished->SetActive(false);
        // The condition is a switch fixed to true, found by its id through the wrapper. Both are
        // set up while inactive, so the wrapper wakes with its id and condition known.
        auto* over = finished->AddComponent<SwitchCondition>();
        over->value = true;
        auto* named = finished->AddComponent<FindableCondition>();
        named->Id = "TutorialFinished";
        named->condition = over;
        finished->SetActive(true);
        // The list holds the addresses of the windows' text fields, so each new text is stored in
        // its window. It is done before the interface wakes.
        for (engine::Ref<engine::ui::Text>* text :
             {&stats->harvestTimeText, &stats->wateringTimeText, &furniStats->furniNameText,
              &furniStats->furniDesccriptionText, &furniStats->furniPriceText})
            *text = engine::GameObject::Create("Text", canvas->transform())->AddComponent<engine::ui::Text>();
        interface->SetActive(true);
        RunFrames(1);
    }
    void Show(const char* id) {
        menus->ShowWindow(id, true);
        RunFrames(1);
    }
    // A fresh apple tree on a fixed cell. It starts as a seedling with its growth timer running,
    // which the tests below rely on.
    TreeObject* Tree() { return Spawn<TreeObject>(Record(Data("apple_tree"), {2, 2}), {2, 2}); }

    TesseraFramework::MenuController* menus = nullptr;
    HarvestActionsUI* actions = nullptr;
    HarvestStatUI* stats = nullptr;
    FurniActionsUI* furniActions = nullptr;
    FurniStatUI* furniStats = nullptr;
    RearrangeUI* rearrange = nullptr;
};

// A video watched to its end skips the growth and closes the menu; one given up changes nothing.
TEST_F(ShownMenuTest, AVideoSkipsOnlyWhenWatchedToTheEnd) {
    // The list's type is written out because the two pointers have different types, from which a
    // braced list cannot be deduced.
    for (HarvestMenuWindow* window : std::initializer_list<HarvestMenuWindow*>{actions, stats}) {
        SCOPED_TRACE(window->ID);
        TreeObject* tree = Tree();
        MyTimer* timer = tree->MyTreeTimer();
        Show(window->ID.c_str());
        if (window == actions) {
            actions->SetTreeData(tree, timer, nullptr);
        } else {
            stats->SetTreeData(tree, timer, nullptr);
        }
        // The second argument says whether the video was watched to its end. With false, the tree,
        // the timer and the open window have to stay as they were.
        window->OnFinishSkipAD({}, false);
        ExpectLog("RewardedVideo skipped.", engine::LogType::Warning);
        EXPECT_EQ(tree->GetTreeStates(), HarvestableConstants::TreeStates::TrunkSeedling);
        EXPECT_EQ(window->treeObject.get(), tree);
        EXPECT_EQ(window->harvestTimer.get(), timer);
        EXPECT_TRUE(menus->IsWindowShowing(window->ID));

        // The same window is used again, which shows that a video given up does not block a later
        // one.
        window->OnFinishSkipAD({}, true);
        RunFrames(1);
        ExpectLog("RewardedVideo completed.", engine::LogType::Warning);
        EXPECT_EQ(tree->GetTreeStates(), HarvestableConstants::TreeStates::TrunkGrowthWithCrop);
        EXPECT_EQ(window->treeObject.get(), nullptr);
        EXPECT_FALSE(menus->IsWindowShowing(window->ID));
        // The next round plants its tree on the same cell, so this one has to go first.
        engine::Object::Destroy(tree->gameObject());
    }
}

// Both windows close once the growth countdown they show has run out, and let go of it.
TEST_F(ShownMenuTest, TheWindowsCloseWhenTheCountdownReachesZero) {
    for (HarvestMenuWindow* window : std::initializer_list<HarvestMenuWindow*>{actions, stats}) {
        SCOPED_TRACE(window->ID);
        TreeObject* tree = Tree();
        MyTimer* timer = tree->MyTreeTimer();
        // The timer may have listeners of its own, so the counts before the window opens are the
        // mark to return to, not zero.
        const int updates = timer->OnUpdateTimer.HandlerCount();
        const int completions = timer->OnCompleteTimer.HandlerCount();
        Show(window->ID.c_str());
        if (window == actions) {
            actions->SetTreeData(tree, timer, nullptr);
        } else {
            stats->SetTreeData(tree, timer, nullptr);
        }
        EXPECT_GT(timer->OnUpdateTimer.HandlerCount(), updates);
        RunFor(timer->RemainingTime() / 2);
        EXPECT_TRUE(menus->IsWindowShowing(window->ID));
        // RemainingTime is read again here, so this runs the second half of the countdown and half
        // a second more.
        RunFor(timer->RemainingTime() + 0.5f);
        EXPECT_FALSE(menus->IsWindowShowing(window->ID));
        EXPECT_EQ(window->harvestTimer.get(), nullptr);
        EXPECT_EQ(timer->OnUpdateTimer.HandlerCount(), updates) << "the window still listens";
        EXPECT_EQ(timer->OnCompleteTimer.HandlerCount(), completions) << "the window still listens";
        engine::Object::Destroy(tree->gameObject());
    }
}

// Handing the plant on to the stats window leaves the action menu listening to nothing.
TEST_F(ShownMenuTest, TheActionMenuLetsGoOfTheCountdownWhenTheStatsOpen) {
    TreeObject* tree = Tree();
    MyTimer* timer = tree->MyTreeTimer();
    const int updates = timer->OnUpdateTimer.HandlerCount();
    const int completions = timer->OnCompleteTimer.HandlerCount();
    Show("HarvestAction");
    actions->SetTreeData(tree, timer, nullptr);
    // The action menu adds exactly one listener for the steps and one for the end. Knowing this,
    // the counts after the hand-over show whose listeners are left.
    ASSERT_EQ(timer->OnUpdateTimer.HandlerCount(), updates + 1);
    ASSERT_EQ(timer->OnCompleteTimer.HandlerCount(), completions + 1);
    actions->ShowHarvestStatUI();
    RunFrames(1);
    EXPECT_TRUE(menus->IsWindowShowing("HarvestStats"));
    EXPECT_EQ(stats->treeObject.get(), tree);
    EXPECT_EQ(actions->harvestTimer.get(), nullptr);
    EXPECT_EQ(timer->OnUpdateTimer.HandlerCount(), updates + 1) << "the stats window's alone";
    // Back to the count before the menu opened: the stats window follows the countdown by its
    // steps and adds no listener for the end.
    EXPECT_EQ(timer->OnCompleteTimer.HandlerCount(), completions);
}

// The watering bar empties as the watering countdown runs, and the water button waits for its end.
TEST_F(ShownMenuTest, TheWaterBarEmptiesAndTheButtonWaitsForTheEnd) {
    // The bar and the button are set before the window is shown, so they are there from its first
    // drawing.
    stats->waterBarTimeImage = engine::GameObject::Create("WaterBar")->AddComponent<engine::ui::Image>();
    stats->waterButton = engine::GameObject::Create("Water")->AddComponent<engine::ui::Button>();
    TreeObject* tree = Tree();
    // A watering countdown of 8 seconds. After 2 seconds 6 are left, so the bar stands at 6 / 8 =
    // 0.75 and the text reads 6s.
    MyTimer* watering =
        TesseraFramework::TimerManager::Instance()->CreateTimer("Watering", "", 8.0f, -1.0f, false);
    Show("HarvestStats");
    stats->SetTreeData(tree, tree->MyTreeTimer(), watering);
    RunFor(2.0f);
    // Redrawn with the growth countdown's steps, so up to a frame behind the watering one.
    EXPECT_NEAR(stats->waterBarTimeImage->fillAmount(), 0.75f, 0.01f);
    EXPECT_FALSE(stats->waterButton->interactable());
    EXPECT_EQ(stats->wateringTimeText->text(), "6s");
    // Makes 8.5 seconds in all, past the end of the watering, while the growth countdown still has
    // to run for the window to be redrawn.
    RunFor(6.5f);
    EXPECT_NEAR(stats->waterBarTimeImage->fillAmount(), 0.0f, 1e-5f);
    EXPECT_TRUE(stats->waterButton->interactable());
    EXPECT_EQ(stats->wateringTimeText->text(), "0s");
}

// Moving from either furniture window picks the stand up when both are kept, with the edit window
// over the stand's edit anchor (the action menu) or its picture (the stats window).
TEST_F(ShownMenuTest, MovingFurnitureHandsTheStandToTheEdit) {
    // Two cells for each round. The benches of the first round stay on the farm, so the second
    // round needs free cells of its own.
    const Cell cells[2][2] = {{{1, 1, 0}, {4, 4, 0}}, {{1, 6, 0}, {6, 1, 0}}};
    int round = 0;
    for (FurniMenuWindow* window : std::initializer_list<FurniMenuWindow*>{furniActions, furniStats}) {
        SCOPED_TRACE(window->ID);
        const Cell* at = cells[round++];
        auto* bench = Spawn<DecorationObject>(Record(Data("garden_bench"), at[0]), at[0]);
        auto* stand = Spawn<DecorationObject>(Record(Data("garden_bench"), at[1]), at[1]);
        stand->CalculateMySpriteOffset();
        Show(window->ID.c_str());
        window->SetSelectedFurni(bench);
        window->SetSelectedStand(stand);  // kept as a stand
        // Read before the move begins, so it is the stand's own place that the edit window is
        // compared with.
        engine::Vector3 anchor;
        if (window == furniActions) {
            anchor = stand->PositionReaUI;
            furniActions->MoveFurni();
        } else {
            anchor = stand->MyGameobjectRenderer()->transform()->position();
            furniStats->MoveFurni();
        }
        RunFrames(1);
        EXPECT_TRUE(menus->IsWindowShowing(RearrangeUI::WindowId));
        EXPECT_FALSE(menus->IsWindowShowing(window->ID));
        // Both pieces were handed to the window, yet the stand alone goes to the edit and the
        // decoration slot stays empty.
        EXPECT_EQ(scene->standToMove.get(), stand);
        EXPECT_EQ(scene->decorationToMove.get(), nullptr);
        EXPECT_EQ(scene->SelectedFarmObject(), stand);
        EXPECT_FLOAT_EQ(rearrange->worldTargetPosition.x, anchor.x);
        EXPECT_FLOAT_EQ(rearrange->worldTargetPosition.y, anchor.y);
        // Closes the edit window and ends the edit, so the next round starts with nothing picked
        // up.
        menus->GoBack();
        scene->AcceptMove();
        RunFrames(1);
    }
}

// The stats window names the piece, describes it and prices it as a plain number.
TEST_F(ShownMenuTest, TheFurnitureStatsShowTheDefinitionsTexts) {
    auto* bench = Spawn<DecorationObject>(Record(Data("garden_bench"), {1, 1}), {1, 1});
    furniStats->SetSelectedFurni(bench);
    const auto& d = *Data("garden_bench");
    EXPECT_EQ(furniStats->furniNameText->text(), d.DisplayName());
    EXPECT_EQ(furniStats->furniDesccriptionText->text(), d.DisplayDescription());
    // The price is the bare digits, without separators or a currency sign.
    EXPECT_EQ(furniStats->furniPriceText->text(), std::to_string(d.buyPrice));
    // Two empty names would also be equal, so this makes sure that the comparison above means
    // something.
    EXPECT_FALSE(furniStats->furniNameText->text().empty());
}

// Both furniture windows forget what they were about when they go: the action menu once hidden,
// the stats window as soon as it starts hiding.
TEST_F(ShownMenuTest, TheFurnitureWindowsForgetTheirPiecesWhenTheyGo) {
    // Separate cells for the two rounds, as the pieces of the first are still standing in the
    // second.
    const Cell cells[2][2] = {{{1, 1, 0}, {4, 4, 0}}, {{1, 6, 0}, {6, 1, 0}}};
    int round = 0;
    for (FurniMenuWindow* window : std::initializer_list<FurniMenuWindow*>{furniActions, furniStats}) {
        SCOPED_TRACE(window->ID);
        const Cell* at = cells[round++];
        auto* bench = Spawn<DecorationObject>(Record(Data("garden_bench"), at[0]), at[0]);
        auto* other = Spawn<DecorationObject>(Record(Data("garden_bench"), at[1]), at[1]);
        Show(window->ID.c_str());
        window->SetSelectedFurni(bench);
        window->SetSelectedStand(other);
        // Goes back without choosing an action, so forgetting the pieces is the work of the hiding
        // alone.
        menus->GoBack();
        RunFrames(1);
        ASSERT_FALSE(menus->IsWindowShowing(window->ID));
        EXPECT_EQ(window->decorationObject.get(), nullptr);
        EXPECT_EQ(window->saleStandObject.get(), nullptr);
        EXPECT_EQ(window->furniData, nullptr);
        // Leaving the window must not start an edit of the pieces it held.
        EXPECT_FALSE(scene->isOnEditorMode());
    }
    EXPECT_EQ(furniActions->selectedObject(), nullptr);
}

TEST_F(MenuTest, AGemSkipWithoutEnoughGemsTakesNothing) {
    auto* menu = Window<HarvestActionsUI>("HarvestAction");
    auto* tree = Spawn<TreeObject>(Record(Data("apple_tree"), {2, 2}), {2, 2});
    menu->SetTreeData(tree, tree->MyTreeTimer(), nullptr);
    CurrencyManager* wallet = CurrencyManager::Instance();
    // UpdateGems takes a change, so the negative of what is held empties the wallet.
    wallet->UpdateGems(-wallet->RealGems());
    menu->SkipTimeWithGems();
    EXPECT_EQ(tree->GetTreeStates(), HarvestableConstants::TreeStates::TrunkSeedling);
    // A refused skip keeps the tree in the menu, which lets the second try below work without
    // setting the data again.
    EXPECT_EQ(menu->treeObject.get(), tree);

    wallet->UpdateGems(1000);
    menu->SkipTimeWithGems();
    EXPECT_EQ(tree->GetTreeStates(), HarvestableConstants::TreeStates::TrunkGrowthWithCrop);
    // Having less than the 1000 just added shows that the skip was paid for; the exact price is
    // left open.
    EXPECT_LT(wallet->RealGems(), 1000);
    EXPECT_EQ(menu->treeObject.get(), nullptr);
    EXPECT_EQ(menu->harvestTimer.get(), nullptr);
}

// The watering timer is null here. The window has to keep drawing the growth time for a second
// without logging an error.
TEST_F(MenuTest, TheStatsWindowShowsAPlantWithoutAWateringCountdown) {
    auto* stats = Window<HarvestStatUI>("HarvestStats");
    stats->harvestTimeText = engine::GameObject::Create("Time")->AddComponent<engine::ui::Text>();
    stats->wateringTimeText = engine::GameObject::Create("Water")->AddComponent<engine::ui::Text>();
    auto* tree = Spawn<TreeObject>(Record(Data("apple_tree"), {2, 2}), {2, 2});
    stats->SetTreeData(tree, tree->MyTreeTimer(), nullptr);
    RunFor(1.0f);
    // The expected text comes from the timer at this moment, so the test holds for any growth time
    // of the tree.
    EXPECT_EQ(stats->harvestTimeText->text(),
              HarvestMenuWindow::FormatRemaining(tree->MyTreeTimer()->RemainingTime()));
    EXPECT_EQ(stats->wateringTimeText->text(), "");
    ExpectNoErrors();
}

// With both pieces set, removing takes the decoration and leaves the stand in place, the reverse
// of moving, where the stand comes first.
TEST_F(MenuTest, RemovingFurnitureSavesTheInventoryAndTakesTheDecorationBeforeTheStand) {
    auto* menu = Window<FurniActionsUI>("FurniAction");
    auto* bench = Spawn<DecorationObject>(Record(Data("garden_bench"), {1, 1}), {1, 1});
    auto* other = Spawn<DecorationObject>(Record(Data("garden_bench"), {4, 4}), {4, 4});
    menu->SetSelectedFurni(bench);
    menu->SetSelectedStand(other);  // kept as a stand
    int saves = 0;
    // The listener is added after the setup, so only changes from the removal on are counted. At
    // least one is asked for, as the removal may raise the event more than once.
    InventoryDataController::Instance()->OnUpdateInventoryData += [&] { ++saves; };
    menu->RemoveFurni();
    RunFor(0.5f);
    EXPECT_FALSE(bench->IsPlaced());
    EXPECT_TRUE(other->IsPlaced());
    EXPECT_GE(saves, 1);
    EXPECT_EQ(menu->decorationObject.get(), nullptr);
    EXPECT_EQ(menu->selectedObject(), nullptr);
}

// Called without an argument, HarvestCoinsPool reads the value; with one, it stores it. Reading
// the same number straight from the save manager shows under which key it lies, and reading it
// after Restart shows that it does not live in memory alone.
TEST_F(MenuTest, TheHarvestCoinPoolIsASavedValue) {
    EXPECT_EQ(MailboxController::HarvestCoinsPool(), 0);
    MailboxController::HarvestCoinsPool(42);
    EXPECT_EQ(DuvorOvudoreva::SaveManager::GetPersistentVariable<int32_t>("User", "HarvestCoinsPool", 0), 42);
    Restart();
    EXPECT_EQ(MailboxController::HarvestCoinsPool(), 42);
}

}  // namespace
}  // namespace farm_objects_test
