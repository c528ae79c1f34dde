/*
 * Checks the life of a farm area from locked through unlocking and claimable to unlocked, and the
 * rules for when it can be bought. AreaTest starts a farm that already owns one area, and Lay adds
 * the area under test. Its tests then call StartUnlockingTilemapBlock, let about two seconds pass
 * and call UnlockTilemapBlock, looking at tiles, save records and granted objects between the
 * steps. AreaBuyTest puts the dialog and the buy window on top and reaches the area through the
 * same hook as a tap, with the shown dialog, the level's limit and the coins set by the test.
 */
#include "farm/areas/TilemapUnlockableBlock.h"

#include <gtest/gtest.h>

#include "../objects/FarmObjectsFixture.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/storage/Addressables.h"
#include "engine/tilemap/Tile.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "farm/areas/BuyNewAreaUI.h"
#include "farm/objects/DecorationObject.h"
#include "presentation/windows/InGameNotificationsManager.h"
#include "presentation/windows/MenuController.h"
#include "presentation/windows/MenuSystemController.h"
#include "progression/levels/LevelUnlockableManager.h"
#include "progression/tutorial/ProgressConditions.h"
#include "tests/fixtures/MenuWindows.h"

namespace farm_objects_test {
namespace {

using AreaState = TilemapUnlockableState;

// A farm with its starting area already owned, onto which the tests lay further areas.
class AreaTest : public FarmObjectsTest {
public:
    void SetUp() override {
        FarmObjectsTest::SetUp();
        // The record and the count are written before InitializeFarm, so the farm starts with one
        // area owned. The numbers below build on that: one more bought area makes two records, and
        // the first price is worked out for one claimed area.
        Farm().UnlockableBlocks_SaveData.push_back(
            std::make_shared<TilemapUnlockableBlockSaveData>("Area_Start", "", true, true));
        Farm().UnlockedFarmingAreasCount = 1;
        scene->InitializeFarm();
    }

    // An area over the right half of the farm (or the columns given) that grants a bench and a
    // fence.
    TilemapUnlockableBlock* Lay(const std::string& id = "Area_2", int x0 = 4, int x1 = kSize - 1,
                                std::vector<TilemapUnlockableBlock*> needed = {}) {
        auto* go = engine::GameObject::Create(id);
        // The block stays inactive until its id, cells, prerequisites and icons are set, so it
        // wakes with them in place. A field set on the returned block comes too late for anything
        // done on waking.
        go->SetActive(false);
        auto* block = go->AddComponent<TilemapUnlockableBlock>();
        block->_blockId = id;
        block->_myCompleteTilemap = map;
        // Both ends are included: columns 4 to 5 give two full columns, and 4 to 4 gives one.
        for (int x = x0; x <= x1; ++x)
            for (int y = 0; y < kSize; ++y) block->_targetTiles.emplace_back(x, y);
        for (TilemapUnlockableBlock* n : needed) block->blocksNeeded.emplace_back(n);
        // These cells stay the same whatever columns are given. With columns 4 to 5 the fence at x
        // 6 falls outside the area, so the tests that look for the objects or their previews lay
        // the default columns.
        block->unlockableFarmObjects = {{"Bench_A", Data("garden_bench"), {5, 5}, Dir::FrontLeft},
                                        {"", Data("fence_stone"), {6, 1}, Dir::FrontRight}};
        block->buyIcon = engine::GameObject::Create("Buy", go->transform());
        block->claimIcon = engine::GameObject::Create("Claim", go->transform());
        block->blockGarbage.emplace_back(engine::GameObject::Create("Clutter", go->transform()));
        go->SetActive(true);
        RunFrames(3);
        return block;
    }
    // Searches the live decorations and skips those not placed, so a piece that merely exists does
    // not count. Returns null when no placed piece has its origin on the cell.
    DecorationObject* DecorationAt(Cell cell) {
        for (DecorationObject* d : engine::FindObjectsOfType<DecorationObject>())
            if (d->IsPlaced() && d->OriginCoord() == cell) return d;
        return nullptr;
    }
};

// The tutorial's area leaf reads the named area's state as it changes; an area that is not on
// the farm is never in any state.
TEST_F(AreaTest, TheTutorialsAreaLeafFollowsItsArea) {
    auto leaf = [](const std::string& id, AreaState state) {
        auto* go = engine::GameObject::Create("Leaf " + id);
        go->SetActive(false);
        auto* l = go->AddComponent<IsUnlockableAreaState_Condition>();
        l->targetBlockId = id;
        l->targetState = state;
        go->SetActive(true);
        return l;
    };
    TilemapUnlockableBlock* block = Lay();
    auto* unlocking = leaf("Area_2", AreaState::Unlocking);
    // No area of this id is laid. The leaf asks for Locked, the state a new area begins in, so a
    // missing area taken for a locked one would make it true.
    auto* missing = leaf("Area_9", AreaState::Locked);
    RunFrames(1);
    // Counting starts after the leaf's first frame, so its start-up is left out. The two updates
    // expected are the area entering Unlocking, which makes the leaf true, and leaving it for
    // Claimable, which makes it false again.
    int updates = 0;
    unlocking->OnConditionUpdate += [&] { ++updates; };
    EXPECT_FALSE(unlocking->LastResult());
    EXPECT_FALSE(missing->LastResult());
    block->StartUnlockingTilemapBlock();
    EXPECT_TRUE(unlocking->LastResult());
    // The countdown lasts about two seconds, so 2.1 is just past its end.
    RunFor(2.1f);
    ASSERT_EQ(block->State(), AreaState::Claimable);
    EXPECT_FALSE(unlocking->LastResult());
    EXPECT_EQ(updates, 2);
    EXPECT_FALSE(missing->LastResult());
}

// Land still to be bought shows its own ground, bought and counting down too, until it is
// claimed: then its cells take the farm's grass.
TEST_F(AreaTest, LandStillToBeBoughtShowsItsOwnGroundUntilItIsClaimed) {
    // The area is put together by hand because Lay returns a block that is already awake, while
    // lockedTile has to be there when the block wakes and paints its cells.
    auto locked = std::make_shared<engine::tilemap::Tile>();
    auto* go = engine::GameObject::Create("Area_2");
    go->SetActive(false);
    auto* block = go->AddComponent<TilemapUnlockableBlock>();
    block->_blockId = "Area_2";
    block->_myCompleteTilemap = map;
    for (int x = 4; x < kSize; ++x)
        for (int y = 0; y < kSize; ++y) block->_targetTiles.emplace_back(x, y);
    block->lockedTile = locked;
    go->SetActive(true);
    RunFrames(3);
    EXPECT_EQ(terrain->GetTile({5, 5, 0}), locked);
    EXPECT_EQ(terrain->GetTile({1, 1, 0}), grass) << "the open farm keeps its grass";
    block->StartUnlockingTilemapBlock();
    RunFor(2.1f);
    ASSERT_EQ(block->State(), AreaState::Claimable);
    EXPECT_EQ(terrain->GetTile({5, 5, 0}), locked) << "not the farm's until claimed";
    block->UnlockTilemapBlock();
    EXPECT_EQ(terrain->GetTile({5, 5, 0}), grass);
}

// Follows one area through its four states and checks what changes at each step: the state of its
// tiles, the icons, the save record, the granted objects and the analytics event.
TEST_F(AreaTest, IsBoughtCountsDownIsClaimedAndGrantsItsObjects) {
    TilemapUnlockableBlock* block = Lay();
    EXPECT_EQ(block->State(), AreaState::Locked);
    EXPECT_EQ(map->GetTile({5, 5})->UnlockState(), AreaState::Locked);
    // Read before the purchase, to show at the end that the granted pieces leave the furniture
    // count as it was.
    const int32_t furniture = Farm().CurrentFarmFurnitureCount;

    block->StartUnlockingTilemapBlock();
    EXPECT_EQ(block->State(), AreaState::Unlocking);
    // The starting area's record and this one's, which is added on buying and not first on
    // claiming.
    EXPECT_EQ(Farm().UnlockableBlocks_SaveData.size(), 2u);
    RunFor(1.5f);
    EXPECT_EQ(block->State(), AreaState::Unlocking);
    // Together with the 1.5 seconds above this makes 2.1, so the countdown is seen both shortly
    // before and shortly after its end.
    RunFor(0.6f);
    EXPECT_EQ(block->State(), AreaState::Claimable);
    EXPECT_TRUE(block->claimIcon->activeSelf());

    block->UnlockTilemapBlock();
    EXPECT_EQ(block->State(), AreaState::Unlocked);
    EXPECT_EQ(map->GetTile({5, 5})->UnlockState(), AreaState::Unlocked);
    EXPECT_FALSE(block->blockGarbage[0]->activeSelf());
    EXPECT_FALSE(block->claimIcon->activeSelf());
    EXPECT_TRUE(block->MySaveData()->IsUnlocked());
    EXPECT_TRUE(block->MySaveData()->IsClaimed());
    // Up from the 1 that SetUp wrote, now that the area is claimed.
    EXPECT_EQ(Farm().UnlockedFarmingAreasCount, 2);

    DecorationObject* bench = DecorationAt({5, 5, 0});
    ASSERT_NE(bench, nullptr);
    // The id given in the area's list becomes the tag of the saved object, and the listed
    // direction is kept too.
    EXPECT_EQ(bench->MySaveData()->ObjectTag(), "Bench_A");
    EXPECT_EQ(bench->Direction(), Dir::FrontLeft);
    EXPECT_NE(DecorationAt({6, 1, 0}), nullptr);
    EXPECT_EQ(Farm().Decorations_SaveData.size(), 2u);
    EXPECT_EQ(Farm().CurrentFarmFurnitureCount, furniture);
    // The bench goes straight onto the farm and does not pass through the inventory as an owned
    // piece.
    EXPECT_EQ(Inventory().GetDecorationAmount("garden_bench"), 0);  // known, nothing owned

    const auto events = engine::services::AnalyticsLog::Records("engine");
    // Stops the test on an empty log, since back() on an empty vector is undefined.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().name, "Unlocked_Area");
    EXPECT_EQ(events.back().data["area_id"], "Area_2");
    // The event carries the number of areas after the claim, the new one included.
    EXPECT_EQ(events.back().data["count"], 2);
}

// A second start on an area that is already unlocking must not add its record again: the list
// holds 1 + 1 = 2 records, not 3.
TEST_F(AreaTest, ABoughtAreaIsListedOnceInTheFarmRecord) {
    TilemapUnlockableBlock* block = Lay();
    block->StartUnlockingTilemapBlock();
    block->StartUnlockingTilemapBlock();
    EXPECT_EQ(Farm().UnlockableBlocks_SaveData.size(), 2u);
}

// The countdown is not carried over a restart. One second had passed before it, yet the area is
// still unlocking 1.9 seconds after being laid again and becomes claimable within the next 0.2.
TEST_F(AreaTest, ClosedWhileUnlockingItUnlocksAgainAfterTheStart) {
    Lay()->StartUnlockingTilemapBlock();
    RunFor(1.0f);
    Restart();
    scene->InitializeFarm();
    // Blocks are not part of what the restart brings back, so the area is laid again under the
    // same id, by which it finds its saved state.
    TilemapUnlockableBlock* block = Lay();
    EXPECT_EQ(block->State(), AreaState::Unlocking);
    RunFor(1.9f);
    EXPECT_EQ(block->State(), AreaState::Unlocking);
    RunFor(0.2f);
    EXPECT_EQ(block->State(), AreaState::Claimable);
}

TEST_F(AreaTest, ThePreviewsThatArriveAreLaidOutWhenAnotherPictureFails) {
    // Loads are held before the area is laid, so both picture requests wait and the test decides
    // how each one ends.
    engine::Addressables::HoldLoads(true);
    TilemapUnlockableBlock* block = Lay();
    ASSERT_TRUE(engine::Addressables::Complete("Decorations/garden_bench/front"));
    ASSERT_TRUE(engine::Addressables::Fail("Fences/fence_stone/front", "missing"));
    RunFrames(3);
    // One picture arrived and one failed, so a single preview is expected, on the bench's cell. An
    // area that waited for both pictures would show none.
    ASSERT_EQ(block->FurniPreviews().size(), 1u);
    EXPECT_EQ(block->CurrentSpawnedTemplates(), 1);
    EXPECT_EQ(block->FurniPreviews()[0]->transform()->position(), terrain->GetCellCenterWorld({5, 5, 0}));
    // The hold is a static switch and not part of the fixture, so it is lifted again at the end.
    engine::Addressables::HoldLoads(false);
}

TEST_F(AreaTest, RaisesItsLockedStateWhenItWakes) {
    std::vector<std::pair<std::string, AreaState>> heard;
    // The listener has to be in place before Lay, because the event is raised while the block
    // wakes. Just the first event is compared; later ones may follow.
    TilemapUnlockableBlock::OnUpdateUnlockableBlockState += engine::Delegate<void(TilemapUnlockableBlock*)>(
        [&](TilemapUnlockableBlock* area) { heard.emplace_back(area->blockID(), area->State()); });
    Lay();
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.front(), (std::pair<std::string, AreaState>{"Area_2", AreaState::Locked}));
}

// The farm's windows beside the areas: the dialog window whose dialog allows buying, and the
// area's buy window; the farm level allows `allowed` areas.
class AreaBuyTest : public AreaTest {
public:
    void SetUp() override {
        AreaTest::SetUp();
        auto* root = engine::GameObject::Create("UI");
        // Kept inactive until the windows and their fields are in place, so that the controllers
        // wake with them.
        root->SetActive(false);
        root->AddComponent<engine::ui::RectTransform>();
        root->AddComponent<TesseraFramework::MenuSystemController>();
        menus = root->AddComponent<TesseraFramework::MenuController>();
        dialog = AddWindow<TesseraFramework::MenuWindow>(root, "Dialog");
        buy = AddWindow<BuyNewAreaUI>(root, "BuyNewArea");
        buy->coinsPriceText =
            engine::GameObject::Create("Price", buy->transform())->AddComponent<engine::ui::Text>();
        auto* button = engine::GameObject::Create("Buy", buy->transform());
        button->AddComponent<engine::ui::RectTransform>();
        button->AddComponent<engine::ui::Image>();
        buy->buyButton = button->AddComponent<engine::ui::Button>();
        root->SetActive(true);
        // The area asks this hook which dialog is showing. Here it answers with shownDialog, so a
        // test picks the dialog by its id alone.
        TilemapUnlockableBlock::ShownDialogId = [this] { return shownDialog; };
        // One record is taken by the starting area, which leaves room for two more, so the limit
        // does not get in the way unless a test sets its own.
        Allow(3);
        RunFrames(2);
    }
    template <typename W>
    W* AddWindow(engine::GameObject* root, const std::string& id) {
        return game_test::AddInstantWindow<W>(menus, root, id);
    }
    static void Allow(int32_t areas) { LevelUnlockableManager::Instance()->UnlockedFarmingAreas(areas); }
    void ShowDialog(const std::string& id) {
        // The id is set before the window opens, so whatever reacts to the opening already reads
        // the new dialog.
        shownDialog = id;
        menus->ShowWindow("Dialog", true);
        RunFrames(2);
    }
    // A tap on a cell of the area, as the farm's tap logic offers it.
    bool Offer(TilemapUnlockableBlock* block) {
        const bool offered = FarmObjectSceneController::OfferAreaHook(*block->AreaState());
        RunFrames(2);
        return offered;
    }
    static int32_t Coins() { return CurrencyManager::Instance()->RealCoins(); }
    // UpdateCoins takes a change and not a total, so the difference is passed: with 20 coins held,
    // SetCoins(36) adds 16.
    static void SetCoins(int32_t coins) { CurrencyManager::Instance()->UpdateCoins(coins - Coins()); }

    TesseraFramework::MenuController* menus = nullptr;
    TesseraFramework::MenuWindow* dialog = nullptr;
    BuyNewAreaUI* buy = nullptr;
    std::string shownDialog;
};

// Goes through no dialog, a different dialog and the right one. With the first the offer is
// refused and no window opens; with the last it is taken and the buy window shows.
TEST_F(AreaBuyTest, CannotBeBoughtOutsideTheCleanUpDialog) {
    TilemapUnlockableBlock* block = Lay();
    EXPECT_FALSE(block->IsUnlockingEnabled()) << "no dialog shows";
    EXPECT_FALSE(block->buyIcon->activeSelf());
    EXPECT_FALSE(Offer(block));
    EXPECT_FALSE(menus->IsWindowShowing("BuyNewArea"));

    ShowDialog("TutorialSeed");
    EXPECT_FALSE(block->IsUnlockingEnabled()) << "another dialog shows";

    ShowDialog(TilemapUnlockableBlock::CLEAN_AREA_DIALOG_ID);
    EXPECT_TRUE(block->IsUnlockingEnabled());
    EXPECT_TRUE(Offer(block));
    EXPECT_TRUE(menus->IsWindowShowing("BuyNewArea"));
}

// The limit is compared with the number of area records, of which there is one at the start.
// Allow(1) leaves no room; Allow(2) leaves room for one, so both areas are open until one is
// bought. The purchase makes two records and closes the other.
TEST_F(AreaBuyTest, TheFarmLevelLimitsTheAreasThatCanBeBought) {
    TilemapUnlockableBlock* second = Lay("Area_2", 4, 5);
    TilemapUnlockableBlock* third = Lay("Area_3", 6, 7);
    ShowDialog(TilemapUnlockableBlock::CLEAN_AREA_DIALOG_ID);
    Allow(1);  // the starting area's record uses it up
    EXPECT_FALSE(second->IsUnlockingEnabled());
    Allow(2);
    EXPECT_TRUE(second->IsUnlockingEnabled());
    EXPECT_TRUE(third->IsUnlockingEnabled());
    second->StartUnlockingTilemapBlock();  // bought, not yet claimed: its record counts
    EXPECT_FALSE(third->IsUnlockingEnabled());
}

TEST_F(AreaBuyTest, AnAreaOpensWhenEitherOfItsPrerequisitesIsUnlocked) {
    TilemapUnlockableBlock* a = Lay("Area_A", 4, 4);
    TilemapUnlockableBlock* b = Lay("Area_B", 5, 5);
    // The unlocked one first in the list of one, last in the other's.
    TilemapUnlockableBlock* aOrB = Lay("Area_C", 6, 6, {a, b});
    TilemapUnlockableBlock* bOrA = Lay("Area_D", 7, 7, {b, a});
    // Far more than the five areas of this test, so the prerequisites alone decide.
    Allow(10);
    ShowDialog(TilemapUnlockableBlock::CLEAN_AREA_DIALOG_ID);
    EXPECT_FALSE(aOrB->IsUnlockingEnabled()) << "neither is unlocked";
    a->StartUnlockingTilemapBlock();
    // A prerequisite that is bought but still counting down does not open the next area; it has to
    // be claimed first.
    EXPECT_FALSE(aOrB->IsUnlockingEnabled()) << "A is only unlocking";
    RunFor(2.1f);
    a->UnlockTilemapBlock();
    EXPECT_TRUE(aOrB->IsUnlockingEnabled());
    EXPECT_TRUE(bOrA->IsUnlockingEnabled());
    EXPECT_TRUE(bOrA->buyIcon->activeSelf()) << "the buy marker follows";
}

TEST_F(AreaBuyTest, TheBuyWindowShowsThePriceAndBuysWithCoins) {
    TilemapUnlockableBlock* block = Lay();
    ShowDialog(TilemapUnlockableBlock::CLEAN_AREA_DIALOG_ID);
    InGameNotificationsManager::Instance()->CreateNotification("Area_2", "Area");
    SetCoins(20);
    ASSERT_TRUE(Offer(block));
    EXPECT_FALSE(InGameNotificationsManager::Instance()->ExistNotification("Area_2"))
        << "targeting the area clears its badge";
    // One area claimed so far: 30 × 1.2.
    EXPECT_EQ(buy->newAreaPrice, 36);
    EXPECT_EQ(buy->coinsPriceText->text(), "36");
    // The colour marks the price as out of reach. The button is pressed all the same, to show that
    // the purchase itself checks the coins too.
    EXPECT_EQ(buy->buyButton->image()->color(), buy->disableColor);

    buy->OnClickBuyWithCoinsButton();
    RunFrames(2);
    EXPECT_EQ(Coins(), 20) << "too few coins take nothing";
    EXPECT_EQ(block->State(), AreaState::Locked);
    EXPECT_TRUE(menus->IsWindowShowing("BuyNewArea"));

    menus->GoBack();
    RunFrames(2);
    // Exactly the price: having just enough is enough, and 36 - 36 leaves 0.
    SetCoins(36);
    ShowDialog(TilemapUnlockableBlock::CLEAN_AREA_DIALOG_ID);
    ASSERT_TRUE(Offer(block));
    EXPECT_EQ(buy->buyButton->image()->color(), buy->enableColor);
    buy->OnClickBuyWithCoinsButton();
    RunFrames(2);
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(block->State(), AreaState::Unlocking);
    EXPECT_FALSE(menus->IsWindowShowing("BuyNewArea"));
}

// The window is opened directly and not through Offer, so it has no target area. The 100 coins
// would cover the price of 36 seen above, so a lack of coins is not what stops the purchase.
TEST_F(AreaBuyTest, TheBuyWindowTakesNoCoinsWithoutAnArea) {
    ShowDialog(TilemapUnlockableBlock::CLEAN_AREA_DIALOG_ID);
    SetCoins(100);
    menus->ShowWindow("BuyNewArea", true);
    RunFrames(2);
    buy->OnClickBuyWithCoinsButton();
    EXPECT_EQ(Coins(), 100);
}

TEST_F(AreaBuyTest, ClosingTheBuyWindowPutsTheAreasTilesBack) {
    TilemapUnlockableBlock* block = Lay();
    // One cell gets a tile of its own, so that putting back the former tiles can be told from
    // painting the whole area with grass.
    auto rocky = std::make_shared<engine::tilemap::Tile>();
    terrain->SetTile({5, 5, 0}, rocky);
    ShowDialog(TilemapUnlockableBlock::CLEAN_AREA_DIALOG_ID);
    ASSERT_TRUE(Offer(block));
    EXPECT_TRUE(block->IsSelected());
    EXPECT_EQ(terrain->GetTile({5, 5, 0}), selectedGrass);
    // A corner cell of the area, to show that the selection covers more than the cell just
    // changed.
    EXPECT_EQ(terrain->GetTile({4, 0, 0}), selectedGrass);

    menus->GoBack();
    RunFrames(2);
    EXPECT_FALSE(block->IsSelected());
    // Closing also drops the window's target, so a later press cannot buy the area that was left.
    EXPECT_EQ(buy->TargetingUnlockableBlock(), nullptr);
    EXPECT_EQ(terrain->GetTile({5, 5, 0}), rocky);
    EXPECT_EQ(terrain->GetTile({4, 0, 0}), grass);
}

}  // namespace
}  // namespace farm_objects_test
