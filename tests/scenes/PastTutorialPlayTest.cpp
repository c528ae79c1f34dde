#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/catalogue/AssetReferencesData.h"
#include "core/records/HarvestableConstants.h"
#include "economy/inventory/InventoryDataController.h"
#include "economy/inventory/InventoryFarmObjectItem.h"
#include "economy/inventory/InventoryFarmObjectsContainer.h"
#include "economy/inventory/InventoryFilter.h"
#include "economy/inventory/InventoryUI.h"
#include "economy/wallet/CurrencyManager.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/SystemClock.h"
#include "engine/base/TimeSpan.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Object.h"
#include "engine/testing/InputHelpers.h"
#include "engine/testing/PlayerView.h"
#include "engine/ui/Button.h"
#include "farm/areas/TilemapUnlockableBlock.h"
#include "farm/objects/HarvestableObject.h"
#include "farm/objects/TreeObject.h"
#include "farm/tilemap/FarmDataController.h"
#include "farm/tilemap/FarmDataEntity.h"
#include "farm/tilemap/FarmObjectBuilder.h"
#include "farm/tilemap/FarmObjectSceneController.h"
#include "farm/tilemap/Tile2D.h"
#include "farm/tilemap/Tilemap2D.h"
#include "farm/tilemap/TilemapUnlockableBlockSaveData.h"
#include "farm/tilemap/TilemapUnlockableState.h"
#include "presentation/windows/MenuController.h"
#include "presentation/windows/MenuWindow.h"
#include "progression/dialogs/DialogUI.h"
#include "progression/levels/FarmLevelManager.h"
#include "progression/levels/NewLevelUI.h"
#include "scenes/FarmObjectBuilders.h"
#include "selling/customers/CustomerBehavior.h"
#include "selling/customers/SellUI.h"
#include "selling/stands/SaleStandObject.h"
#include "tests/fixtures/FarmPlay.h"
#include "tests/fixtures/GameLaunch.h"
#include "tests/fixtures/PhonePlay.h"
#include "tests/fixtures/TutorialSteps.h"

namespace {

using engine::GameObject;
using engine::Rect;
using engine::Vector2;
using engine::testing::Drawn;
using Cell = engine::Vector3Int;
using TesseraFramework::Tilemap2D::Tile2DContent;

constexpr const char* kAppleTree = "apple_tree";

// The farm past the tutorial as a player plays it, on a phone-sized screen that SDL paints
// off-screen: every step is a tap or a drag on what is drawn (words, a picture, the ground of a
// cell), and what the game answers is read off the screen. Pictures of the steps go to
// SUNNYACRE_TEST_PICTURES when it is set.
class PastTutorialPlayTest : public game_test::PhonePlayTest {
protected:
    // The game started on the data folder as it is, up to the farm with its loading cover gone.
    void Launch() {
        ASSERT_TRUE(game_test::LaunchGame());
        ASSERT_TRUE(RunUntil([] { return Farm() != nullptr && Farm()->IsInitialized(); }, 10.0f));
        RunFor(2.0f);
    }
    // Quit (the save is flushed on the way out) and start the game again on the same save.
    void Restart() {
        Quit();
        StartAgain();
        ASSERT_NO_FATAL_FAILURE(Launch());
    }

    static TesseraFramework::MenuController* Menus() { return TesseraFramework::MenuController::Instance(); }
    static bool Showing(const char* id) { return Menus()->IsWindowShowing(id); }
    static FarmObjectSceneController* Farm() { return FarmObjectSceneController::Instance(); }
    static TesseraFramework::Tilemap2D::Tilemap2D* Map() {
        return FarmObjectBuilder::farmBuilderInstance()->myTilemap2D.get();
    }
    static InventoryDataEntity& Inventory() { return InventoryDataController::Instance()->MyInventoryData(); }
    static int32_t Level() { return FarmLevelManager::Instance()->GetCurrentLevel(); }
    static int32_t Coins() { return CurrencyManager::Instance()->RealCoins(); }

    // ---- what the player reads ----

    bool Shows(const std::string& words) {
        Step();
        return !view_->FindText(words).empty();
    }

    // ---- what the player does ----

    // A tap on the words as a window shows them (not the same words elsewhere on the screen).
    bool TapIn(const char* windowId, const std::string& words, float seconds = 1.0f,
               engine::testing::CallSite at = {}) {
        Step();
        const TesseraFramework::MenuWindow* window = Menus()->GetWindowByID(windowId);
        for (const Drawn& label : view_->FindText(words))
            if (GameObject* go = label.gameObject();
                go != nullptr && window != nullptr && go->transform()->IsChildOf(window->transform())) {
                // The words' button, where they show.
                auto* button = go->GetComponentInParent<engine::ui::Button>();
                const bool tapped = view_->TapDrawn(button != nullptr ? button->gameObject() : go, 0, at);
                RunFor(seconds);
                return tapped;
            }
        ADD_FAILURE_AT(at.file, at.line) << windowId << " shows no \"" << words << "\";" << LabelsShown();
        return false;
    }
    // A tap on the farm's ground at a cell, where the ground shows on top there.
    bool TapCell(Cell c, engine::testing::CallSite at = {}) {
        Step();
        GameObject* terrain = Map()->myTerrainTilemap->gameObject();
        const bool tapped = view_->TapWorldObjectAt(terrain, game_test::ScreenOfCell(c), 0, at);
        RunFor(1.0f);
        return tapped;
    }
    // A tap on a farm object where its picture shows on top.
    bool TapPicture(GameObject* picture, engine::testing::CallSite at = {}) {
        Step();
        const bool tapped = view_->TapWorldObject(picture, 0, at);
        RunFor(1.0f);
        return tapped;
    }
    // The player leaves the phone for a while: the countdowns run on game time, and the crops,
    // which ripen by the clock, see the device's clock move on as much.
    void Wait(float seconds, float frame = 0.25f) {
        engine::SystemClock::AdvanceFake(engine::TimeSpan::FromSeconds(seconds));
        engine::Engine::SetFrameTime(frame);
        RunFor(seconds);
        engine::Engine::SetFrameTime(kFrameTime);
        RunFor(0.5f);
    }

    void Picture(const std::string& name) {
        Step();
        SavePicture("past-" + name + ".png");
    }

    // ---- the farm's things, found by their pictures ----

    // The placed trees, crops and stands standing on the farm.
    static std::vector<TreeObject*> Trees() {
        std::vector<TreeObject*> out;
        for (auto& [cell, tree] : Farm()->PlacedTreesDictionary())
            if (auto* t = dynamic_cast<TreeObject*>(tree.get())) out.push_back(t);
        return out;
    }
    static std::vector<HarvestableObject*> Crops() {
        std::vector<HarvestableObject*> out;
        for (auto& [cell, crop] : Farm()->PlacedHarvestablesDictionary())
            if (auto* c = dynamic_cast<HarvestableObject*>(crop.get())) out.push_back(c);
        return out;
    }
    static std::vector<SaleStandObject*> Stands() {
        std::vector<SaleStandObject*> out;
        for (SaleStandObject* s : engine::FindObjectsOfType<SaleStandObject>())
            if (s->gameObject()->activeInHierarchy() && s->MySaveData()) out.push_back(s);
        return out;
    }
    static bool Ripe(const TreeObject* tree) {
        using TreeStates = HarvestableConstants::TreeStates;
        return tree->GetTreeStates() == TreeStates::TrunkGrowthWithCrop ||
               tree->GetTreeStates() == TreeStates::CropTreeRipening;
    }
    // A tap on a tree where a player sees it: on whichever of its pictures is drawn on top.
    bool TapTree(TreeObject* tree, engine::testing::CallSite at = {}) {
        Step();
        for (const auto& part : tree->fullTreeRenderers)
            if (part && view_->IsVisible(part->gameObject())) {
                const bool tapped = view_->TapWorldObject(part->gameObject(), 0, at);
                RunFor(1.0f);
                return tapped;
            }
        ADD_FAILURE_AT(at.file, at.line) << "no part of the tree shows";
        return false;
    }

    // The back key, pressed while a window other than a level-up shows (a few times at most).
    void PutAway() {
        for (int i = 0; i < 4 && Menus()->IsAnyWindowShowing() && !Showing(NewLevelUI::kWindowId); ++i) {
            engine::testing::PressKey(engine::input::KeyCode::Escape);
            RunFor(1.0f);
        }
    }

    // ---- a round of play: what a player does when they look at the farm ----

    // A tap on the Sell of each stand that shows one, then `seconds` for the sale to pay.
    void SellAtTheStands(float seconds) {
        for (SaleStandObject* stand : Stands()) {
            if (Showing(NewLevelUI::kWindowId) || !stand->sellReadyGO->activeInHierarchy()) continue;
            Step();
            if (view_->IsVisible(stand->sellReadyGO.get())) {
                ASSERT_TRUE(view_->TapDrawn(stand->sellReadyGO.get()));
                ++standSales_;
                RunFor(seconds);
            }
        }
    }

    // The ripe trees and crops harvested, the stands that can sell sold, the customers whose
    // orders the barn holds served (an order it cannot fill rerolled by a video). Stops at a
    // level-up, which the caller plays.
    void PlayARound() {
        PutAway();
        for (TreeObject* tree : Trees())
            if (Ripe(tree) && !Showing(NewLevelUI::kWindowId)) {
                TapTree(tree);
                RunFor(2.0f);  // the harvest flies to the barn
                if (Showing("FullStorage")) PutAway();
            }
        for (HarvestableObject* crop : Crops())
            if (crop->GetHarvestableState() == HarvestableConstants::HarvestableState::Ripening &&
                !Showing(NewLevelUI::kWindowId)) {
                TapPicture(crop->MyGameobjectRenderer()->gameObject());
                RunFor(2.0f);  // the picking
                if (crop->GetHarvestableState() != HarvestableConstants::HarvestableState::Ripening)
                    ++harvests_;
                PutAway();
            }
        SellAtTheStands(3.0f);
        for (int i = 0; i < 5 && !Showing(NewLevelUI::kWindowId); ++i)
            if (!ServeACustomer()) break;
    }

    // One waiting customer served, or their order rerolled when the barn cannot fill it; false
    // when no customer waits to be served.
    bool ServeACustomer() {
        for (CustomerBehavior* c : engine::FindObjectsOfType<CustomerBehavior>()) {
            if (!c->gameObject()->activeInHierarchy() ||
                c->currentState != CustomerBehavior::CustomerStates::Idling || tried_.contains(c->ID()))
                continue;
            tried_.insert(c->ID());
            Step();
            if (!view_->IsVisible(c->customerSprite->gameObject())) continue;
            if (!TapPicture(c->customerSprite->gameObject()) || !Showing(CustomerBehavior::kSellWindowId)) {
                PutAway();
                continue;
            }
            SellUI* window = SellUI::Find();
            const int32_t wanted = std::stoi(window->neededAmountText->text());
            const int32_t held = std::stoi(window->currentAmountText->text());
            Step();
            EXPECT_TRUE(view_->IsVisible(window->neededAmountText->gameObject())) << "the order reads";
            if (held >= wanted) {
                EXPECT_TRUE(TapIn(CustomerBehavior::kSellWindowId, "Sell", 5.0f));
                ++customerSales_;
            } else {
                EXPECT_TRUE(TapIn(CustomerBehavior::kSellWindowId, "Reroll by video", 3.0f));
                tried_.erase(c->ID());
            }
            PutAway();
            return true;
        }
        tried_.clear();
        return false;
    }

    // A player who only sells: the ripe trees picked and the stands that can sell sold, each tap
    // given a moment.
    void SellingRound() {
        PutAway();
        for (TreeObject* tree : Trees())
            if (Ripe(tree) && !Showing(NewLevelUI::kWindowId)) {
                TapTree(tree);
                if (Showing("FullStorage")) PutAway();
            }
        SellAtTheStands(1.0f);
    }

    // An area bought in the clean-up dialog and claimed, by taps on a cell of it.
    void BuyArea(const char* id, Cell cell) {
        auto* area = TilemapUnlockableBlock::UnlocabkeBlocksDictionary().at(id).get();
        ASSERT_TRUE(TapCell(cell));
        ASSERT_TRUE(Showing("BuyNewArea")) << "a tap on the area offers it;" << LabelsShown();
        Picture(std::string("buy-") + id);
        const int32_t coins = Coins();
        ASSERT_TRUE(TapIn("BuyNewArea", "Buy with coins", 1.0f));
        EXPECT_LT(Coins(), coins) << "the area's price";
        ASSERT_TRUE(RunUntil([&] { return area->State() == TilemapUnlockableState::Claimable; }, 10.0f));
        PutAway();
        ASSERT_TRUE(TapCell(cell));
        RunFor(1.0f);
        EXPECT_EQ(area->State(), TilemapUnlockableState::Unlocked);
    }

    // Rounds of play a little apart until a level-up window shows (false if none in `seconds`).
    bool PlayUntilLevelUp(float seconds) {
        for (float waited = 0; waited < seconds; waited += 15.0f) {
            PlayARound();
            if (HasFatalFailure()) return false;
            if (Showing(NewLevelUI::kWindowId)) return true;
            Wait(15.0f);
            if (Showing(NewLevelUI::kWindowId)) return true;
        }
        return false;
    }

    // The level-up window read and put away by a tap on its cards.
    void PlayLevelUp(int32_t level, const std::string& picture) {
        ASSERT_TRUE(RunUntil([] { return Showing(NewLevelUI::kWindowId); }, 5.0f));
        auto* window = dynamic_cast<NewLevelUI*>(Menus()->GetWindowByID(NewLevelUI::kWindowId));
        ASSERT_TRUE(RunUntil([&] { return window->isTapEnabled; }, 5.0f));
        EXPECT_TRUE(Shows(std::to_string(level))) << "the window names the level";
        Picture(picture);
        ASSERT_TRUE(Tap("Coins", 2.0f));
        ASSERT_TRUE(RunUntil([] { return !Showing(NewLevelUI::kWindowId); }, 3.0f));
        RunFor(1.0f);
    }

    // ---- the inventory ----

    // The inventory's cell of `id` (a seed, a tree or a stand), paging as a player does; null when
    // the inventory lists none of it.
    InventoryFarmObjectItem* InventoryCell(const std::string& id, bool furniture) {
        if (!Showing(InventoryUI::kWindowId)) {
            EXPECT_TRUE(Tap("Inventory"));
            RunUntil([] { return Showing(InventoryUI::kWindowId); }, 3.0f);
        }
        auto* window = dynamic_cast<InventoryUI*>(Menus()->GetWindowByID(InventoryUI::kWindowId));
        if (window == nullptr) return nullptr;
        const bool onFurniture = window->CurrentFilter() == InventoryFilter::Decorations;
        if (furniture != onFurniture) {
            EXPECT_TRUE(Tap(furniture ? "Furniture" : "Seeds", 1.0f));
        }
        for (int page = 0; page < 6; ++page) {
            for (auto& c : window->ItemsContainer()->spawnedFarmObjectList)
                if (c && c->gameObject()->activeInHierarchy() && c->myFarmObjectData()->ID() == id &&
                    c->ItemCount() > 0)
                    return c.get();
            if (!Tap(">", 0.5f)) break;
        }
        return nullptr;
    }

    // Carried from the inventory onto a cell of the farm that the player sees above the open
    // window; then the placed thing's edit window is accepted.
    void PlaceFromInventory(const std::string& id, Cell cell, bool furniture = false) {
        InventoryFarmObjectItem* item = InventoryCell(id, furniture);
        ASSERT_NE(item, nullptr) << id << " is in the inventory";
        Step();
        const std::optional<Rect> from = view_->PictureRect(item->DraggableItem()->gameObject());
        ASSERT_TRUE(from.has_value()) << "its cell is drawn";
        const Vector2 to = game_test::ScreenOfCell(cell);
        const std::optional<Drawn> ground = view_->TopAt(to);
        ASSERT_TRUE(ground.has_value());
        EXPECT_EQ(ground->objectName, "Terrain")
            << "the cell it goes to shows beside the open inventory, not " << ground->Describe();
        Picture("inventory-" + id + "-to-" + std::to_string(cell.x) + "-" + std::to_string(cell.y));
        game_test::Carry(from->center(), to);
        PutAway();
    }

    // A bare cell plowed through the plot window.
    void Plow(Cell cell) {
        ASSERT_TRUE(TapCell(cell));
        ASSERT_TRUE(Showing("PlotInfo"));
        ASSERT_TRUE(TapIn("PlotInfo", "Plow"));
        EXPECT_EQ(Map()->GetContent({cell.x, cell.y}), Tile2DContent::Plot);
    }

    std::set<int32_t> tried_;
    int standSales_ = 0;
    int harvests_ = 0;
    int customerSales_ = 0;
};

// From the tutorial's end as a player leaves it: the second level by play, the farm worked (the
// new farm's two apple trees planted from the inventory, a plot plowed, carrots sown and
// harvested for coins, apples picked into the barn), then a restart on the same save, which
// brings the farm, the coins, the level and the inventory back as they were drawn. A tree bought
// after the restart goes onto an open plot; the next area, still to be bought, is drawn as such
// and takes nothing.
//
// Here the second area is never bought, so the farm has only the vegetable stand, which has nothing
// more to sell (a crop's harvest pays coins and adds no product); the fourth level's test below
// plays on with the second area's fruit stand.
TEST_F(PastTutorialPlayTest, TheSecondLevelByPlayThenTheFarmBackAfterARestart) {
    ASSERT_NO_FATAL_FAILURE(Launch());
    ASSERT_TRUE(game_test::FinishTutorialAsPlayed());
    PutAway();
    Picture("00-farm");

    // The tutorial's carrots at the stand and to the waiting customer bring the second level.
    ASSERT_TRUE(PlayUntilLevelUp(120.0f)) << LabelsShown();
    ASSERT_NO_FATAL_FAILURE(PlayLevelUp(2, "01-level-2"));
    EXPECT_EQ(Level(), 2);
    EXPECT_EQ(standSales_, 1);
    EXPECT_EQ(customerSales_, 1);

    // The two apple trees of a new farm onto two of its plots, a plot plowed, and carrots sown on
    // it and on another plot; each cell shows beside the open inventory.
    const std::vector<Cell> plots{{2, 2, 0}, {3, 2, 0}, {2, 3, 0}, {3, 3, 0}};
    ASSERT_NO_FATAL_FAILURE(PlaceFromInventory(kAppleTree, plots[0]));
    ASSERT_NO_FATAL_FAILURE(PlaceFromInventory(kAppleTree, plots[1]));
    ASSERT_EQ(Trees().size(), 2u) << "both trees stand on the farm";
    EXPECT_EQ(Inventory().GetTreesAmount(kAppleTree), 0);
    Cell plowed;
    ASSERT_TRUE(game_test::BareCell({4, 3, 0}, plowed));
    const int32_t beforePlow = Coins();
    ASSERT_NO_FATAL_FAILURE(Plow(plowed));
    EXPECT_LT(Coins(), beforePlow) << "the plot's price";
    ASSERT_NO_FATAL_FAILURE(PlaceFromInventory("carrot", plowed));
    ASSERT_NO_FATAL_FAILURE(PlaceFromInventory("carrot", plots[2]));
    ASSERT_EQ(Crops().size(), 2u) << "both carrots are sown";
    Picture("02-planted");

    // Ripe, the carrots are picked by taps, each going back to growing (a harvest pays from the
    // coin pool the mailbox's gifts fill, and takes nothing to the barn); the trees' apples go to
    // the barn.
    for (int i = 0; i < 40 && !(harvests_ >= 2 && Inventory().GetProductAmount(kAppleTree) >= 4); ++i) {
        Wait(10.0f);
        PlayARound();
    }
    EXPECT_GE(harvests_, 2) << "both carrots picked";
    EXPECT_EQ(Crops().size(), 2u) << "and growing again";
    const int32_t apples = Inventory().GetProductAmount(kAppleTree);
    EXPECT_GE(apples, 4) << "each tree gave its fruit";
    PutAway();
    Picture("03-harvested");

    // What the player sees before leaving: the coins, the level, the barn.
    const int32_t coins = Coins();
    const int32_t carrotSeeds = Inventory().GetSeedCropsAmount("carrot");
    ASSERT_TRUE(Shows(std::to_string(coins))) << "the heads-up coins";
    ASSERT_NO_FATAL_FAILURE(Restart());
    // A new day's start brings the daily reward; the counters under it show the save.
    Picture("04-restarted");
    EXPECT_TRUE(Shows(std::to_string(coins))) << "the coins are back:" << LabelsShown();
    PutAway();
    EXPECT_EQ(Coins(), coins);
    EXPECT_TRUE(Shows("2")) << "the level badge";
    EXPECT_EQ(Level(), 2);
    // The trees stand where they were planted, drawn there.
    ASSERT_EQ(Trees().size(), 2u);
    for (TreeObject* tree : Trees()) {
        const Cell at = tree->MySaveData()->OriginCoord();
        EXPECT_TRUE(at == plots[0] || at == plots[1]);
        bool drawn = false;
        Step();
        for (const auto& part : tree->fullTreeRenderers)
            drawn |= part && view_->IsVisible(part->gameObject());
        EXPECT_TRUE(drawn) << "the tree at " << at.x << "," << at.y << " shows";
    }
    // The barn holds the apples, the inventory the seeds.
    ASSERT_TRUE(Tap("Storage"));
    EXPECT_TRUE(Shows(std::to_string(apples))) << "the apples' row counts them:" << LabelsShown();
    PutAway();
    InventoryFarmObjectItem* seeds = InventoryCell("carrot", false);
    ASSERT_NE(seeds, nullptr);
    EXPECT_EQ(seeds->itemQuantityText->text(), std::to_string(carrotSeeds));
    Step();
    EXPECT_TRUE(view_->IsVisible(seeds->itemQuantityText->gameObject())) << "the count is drawn";
    PutAway();
    Picture("05-restored");

    // An apple tree bought in the seed store's tree section.
    const int32_t trees = Inventory().GetTreesAmount(kAppleTree);
    ASSERT_TRUE(Tap("Seeds", 2.0f));
    ASSERT_TRUE(Showing("SeedStore"));
    ASSERT_TRUE(TapIn("SeedStore", "Trees", 1.5f));
    const int32_t price = AssetReferencesData::GetHarvestableById(kAppleTree)->buyPrice;
    ASSERT_TRUE(TapIn("SeedStore", "$" + std::to_string(price), 1.0f));
    EXPECT_EQ(Inventory().GetTreesAmount(kAppleTree), trees + 1);
    PutAway();

    // The next area is still to be bought: its ground is drawn as land not yet the farm's, and a
    // tree let go there is not planted.
    const Cell inArea2{9, 3, 0};
    ASSERT_EQ(TilemapUnlockableBlock::UnlocabkeBlocksDictionary().at("Area_2")->State(),
              TilemapUnlockableState::Locked);
    Step();
    Cell grass;
    ASSERT_TRUE(game_test::BareCell({5, 3, 0}, grass));
    const auto locked = Pixel(game_test::ScreenOfCell(inArea2));
    const auto open = Pixel(game_test::ScreenOfCell(grass));
    const auto brightness = [](engine::Color32 c) { return c.r + c.g + c.b; };
    EXPECT_LT(brightness(locked) + 60, brightness(open))
        << "the land still to be bought reads darker than the farm's";
    ASSERT_NO_FATAL_FAILURE(PlaceFromInventory(kAppleTree, inArea2));
    EXPECT_FALSE(Farm()->PlacedTreesDictionary().contains(inArea2));
    EXPECT_EQ(Inventory().GetTreesAmount(kAppleTree), trees + 1) << "the tree is still the player's";
    // On the farm's own free plot it is planted.
    ASSERT_NO_FATAL_FAILURE(PlaceFromInventory(kAppleTree, plots[3]));
    EXPECT_TRUE(Farm()->PlacedTreesDictionary().contains(plots[3]));
    EXPECT_EQ(Inventory().GetTreesAmount(kAppleTree), trees);
    Picture("06-third-tree");
}

// The second area as the tutorial leaves it, bought and claimed: after a restart its ground is
// drawn as the farm's, a cell of it is plowed through the plot window, and an apple tree carried
// from the inventory onto that plot is planted, and stands there at the next start.
TEST_F(PastTutorialPlayTest, ABoughtAreaTakesATreeFromTheInventoryAfterARestart) {
    ASSERT_NO_FATAL_FAILURE(Launch());
    ASSERT_TRUE(game_test::FinishTutorialAsPlayed());
    FarmDataEntity& farm = FarmDataController::Instance()->MyFarmData();
    farm.UnlockableBlocks_SaveData.push_back(
        std::make_shared<TilemapUnlockableBlockSaveData>("Area_2", "", true, true));
    FarmDataController::Instance()->Sync();
    ASSERT_NO_FATAL_FAILURE(Restart());
    PutAway();
    ASSERT_EQ(TilemapUnlockableBlock::UnlocabkeBlocksDictionary().at("Area_2")->State(),
              TilemapUnlockableState::Unlocked);
    const Cell inArea2{9, 3, 0}, inStart{5, 3, 0};
    Step();
    const auto brightness = [](engine::Color32 c) { return c.r + c.g + c.b; };
    EXPECT_NEAR(brightness(Pixel(game_test::ScreenOfCell(inArea2))),
                brightness(Pixel(game_test::ScreenOfCell(inStart))), 30)
        << "the bought area's ground is the farm's";
    ASSERT_NO_FATAL_FAILURE(Plow(inArea2));
    ASSERT_NO_FATAL_FAILURE(PlaceFromInventory(kAppleTree, inArea2));
    EXPECT_TRUE(Farm()->PlacedTreesDictionary().contains(inArea2)) << "the tree is planted";
    EXPECT_EQ(Inventory().GetTreesAmount(kAppleTree), 1);
    Picture("area-2-tree");
    ASSERT_NO_FATAL_FAILURE(Restart());
    PutAway();
    ASSERT_TRUE(Farm()->PlacedTreesDictionary().contains(inArea2));
    auto* tree = dynamic_cast<TreeObject*>(Farm()->PlacedTreesDictionary().at(inArea2).get());
    ASSERT_NE(tree, nullptr);
    Step();
    bool drawn = false;
    for (const auto& part : tree->fullTreeRenderers) drawn |= part && view_->IsVisible(part->gameObject());
    EXPECT_TRUE(drawn) << "and shows there at the next start";
}

// Past the second level by play alone: the second area as the tutorial leaves it brings the fruit
// stand, the new farm's apple trees fill it, and its sales earn the experience of the third and the
// fourth level. Every few sales the game is closed and started again on the same save, as a player
// comes back to it, and the level, the stands, the trees and the barn come back each time.
//
// Customers play no part past the tutorial: the tutorial's last step lets them come on their own
// at every start, which also closes the way three stand sales would bring one, and their own
// countdown brings none.
TEST_F(PastTutorialPlayTest, TheFourthLevelByPlayAcrossRestarts) {
    ASSERT_NO_FATAL_FAILURE(Launch());
    ASSERT_TRUE(game_test::FinishTutorialAsPlayed());
    PutAway();
    ASSERT_TRUE(PlayUntilLevelUp(120.0f)) << LabelsShown();
    ASSERT_NO_FATAL_FAILURE(PlayLevelUp(2, "fourth-01-level-2"));

    // The tutorial's clean-up dialog buys the second area (the shared ending completes its steps
    // without their outcomes, so the save is given it); bought and not yet claimed, it is claimed
    // at the next start and puts its fruit stand on the farm.
    FarmDataController::Instance()->MyFarmData().UnlockableBlocks_SaveData.push_back(
        std::make_shared<TilemapUnlockableBlockSaveData>("Area_2", "", true, false));
    FarmDataController::Instance()->Sync();
    ASSERT_NO_FATAL_FAILURE(Restart());
    PutAway();
    ASSERT_EQ(Stands().size(), 2u) << "the vegetable stand and the second area's fruit stand";
    ASSERT_TRUE(Shows("Fruit")) << "the fruit stand's sign:" << LabelsShown();
    const std::vector<Cell> plots{{2, 2, 0}, {3, 2, 0}};
    for (const Cell& plot : plots) ASSERT_NO_FATAL_FAILURE(PlaceFromInventory(kAppleTree, plot));
    ASSERT_EQ(Trees().size(), 2u);
    Picture("fourth-02-fruit-stand");

    for (int32_t level : {3, 4}) {
        bool reached = false;
        for (int run = 0; run < 6 && !reached; ++run) {
            const int sales = standSales_;
            // The stand sells once its cooldown is over; the trees ripen in between.
            for (int round = 0; round < 30 && !reached && standSales_ - sales < 10; ++round) {
                const int32_t before = Level();
                Wait(90.0f, 2.0f);
                SellingRound();
                // The level-up window comes once the sale's experience has flown to the badge.
                if (Level() > before) RunUntil([] { return Showing(NewLevelUI::kWindowId); }, 5.0f);
                ASSERT_FALSE(HasFatalFailure());
                reached = Showing(NewLevelUI::kWindowId);
            }
            if (reached) break;
            ASSERT_NO_FATAL_FAILURE(Restart());
            PutAway();
            EXPECT_EQ(Stands().size(), 2u) << "both stands are back";
            EXPECT_EQ(Trees().size(), 2u) << "both trees are back";
        }
        ASSERT_TRUE(reached) << "level " << level << " by play; stand sales " << standSales_;
        ASSERT_NO_FATAL_FAILURE(PlayLevelUp(level, "fourth-0" + std::to_string(level) + "-level"));
        EXPECT_EQ(Level(), level);
        if (level == 3) {
            // The third level allows one more area: the clean-up dialog comes again once the
            // level-up is put away, and the area beside the second one is bought in it.
            ASSERT_TRUE(RunUntil([] { return Showing("Dialog"); }, 5.0f)) << LabelsShown();
            Picture("fourth-area-dialog");
            ASSERT_NO_FATAL_FAILURE(BuyArea("Area_3", {4, 9, 0}));
            Picture("fourth-area-3");
        }
    }

    // Saved on the way out: the fourth level, the coins, the stands, the trees and the barn at the
    // next start.
    const int32_t apples = Inventory().GetProductAmount(kAppleTree);
    const int32_t coins = Coins();
    ASSERT_NO_FATAL_FAILURE(Restart());
    PutAway();
    EXPECT_EQ(Level(), 4);
    EXPECT_TRUE(Shows("4")) << "the level badge";
    EXPECT_TRUE(Shows(std::to_string(coins))) << "the coins:" << LabelsShown();
    EXPECT_EQ(Stands().size(), 2u);
    EXPECT_EQ(Trees().size(), 2u);
    EXPECT_EQ(TilemapUnlockableBlock::UnlocabkeBlocksDictionary().at("Area_3")->State(),
              TilemapUnlockableState::Unlocked);
    EXPECT_TRUE(Shows(std::to_string(apples) + "/6"))
        << "the fruit stand counts the barn's apples:" << LabelsShown();
    Picture("fourth-05-restored");
}

}  // namespace
