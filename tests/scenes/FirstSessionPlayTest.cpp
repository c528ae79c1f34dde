#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/save/SaveManager.h"
#include "economy/inventory/InventoryDataController.h"
#include "economy/inventory/InventoryFarmObjectItem.h"
#include "economy/inventory/InventoryFarmObjectsContainer.h"
#include "economy/inventory/InventoryUI.h"
#include "economy/stores/MainStoreBuyButtons.h"
#include "economy/stores/SeedStoreManager.h"
#include "economy/wallet/CurrencyManager.h"
#include "engine/base/SystemClock.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/GameObject.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/testing/EngineTest.h"
#include "engine/testing/InputHelpers.h"
#include "engine/testing/UiHelpers.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "farm/areas/TilemapUnlockableBlock.h"
#include "farm/menus/RearrangeUI.h"
#include "farm/objects/DecorationObject.h"
#include "farm/objects/FarmObjectData.h"
#include "farm/objects/HarvestableObject.h"
#include "farm/tilemap/FarmDataController.h"
#include "farm/tilemap/FarmObjectBuilder.h"
#include "farm/tilemap/FarmObjectSceneController.h"
#include "farm/tilemap/Tile2D.h"
#include "farm/tilemap/Tilemap2D.h"
#include "presentation/windows/MenuController.h"
#include "progression/dialogs/DialogUI.h"
#include "progression/levels/FarmLevelManager.h"
#include "progression/levels/NewLevelUI.h"
#include "progression/profile/PlayerProfileManager.h"
#include "progression/tutorial/SunnyAcreTutorial.h"
#include "scenes/TutorialBuilders.h"
#include "selling/customers/CustomerBehavior.h"
#include "selling/rewards/MailboxController.h"
#include "selling/salebox/SaleBoxManager.h"
#include "selling/salebox/SaleBoxUI.h"
#include "selling/salebox/SaleBox_AvailableItem.h"
#include "selling/salebox/SaleboxContainer.h"
#include "selling/stands/SaleStandObject.h"
#include "tests/fixtures/FarmPlay.h"
#include "tests/fixtures/GameLaunch.h"

using game_test::Carry;

namespace {

using engine::GameObject;

// The first session as a new player plays it: the game scene from its builders, driven only by
// taps, drags, presses, typing and frames.
class FirstSessionPlayTest : public engine::testing::EngineTest {
protected:
    void Launch() {
        ASSERT_TRUE(game_test::LaunchGame());
        RunFor(1.0f);  // the cover fades, the actions make their first checks
    }
    // Quit (the save is flushed on the way out) and start the game again on the same data; the
    // events sent so far are kept in the tally, as the log starts empty on every run.
    void QuitAndRestart() {
        engine::Application::SimulateQuit();
        Step();
        Tally();
        SimulateRestart();
        Launch();
    }
    void Tally() {
        for (const std::string& e : engine::services::AnalyticsLog::EventNames("engine")) ++earlierRuns_[e];
    }
    static bool Saved(const std::string& key) {
        return DuvorOvudoreva::SaveManager::GetPersistentVariable<bool>(key, false);
    }
    static bool StepDone(const std::string& name) { return Saved("Tutorial:" + name); }
    static int SentCount(const std::string& name) {
        int n = 0;
        for (const std::string& e : engine::services::AnalyticsLog::EventNames("engine")) n += e == name;
        return n;
    }
    // Over every run of the session so far.
    int SentInAllRuns(const std::string& name) const {
        auto it = earlierRuns_.find(name);
        return SentCount(name) + (it == earlierRuns_.end() ? 0 : it->second);
    }
    // No step's or sender's one-time event went out twice over all runs.
    void ExpectNoOneTimeEventTwice() const {
        for (const std::string& id : TutorialBuilders::SenderIds()) {
            const std::string name = id.substr(id.find(':') + 1);
            EXPECT_LE(SentInAllRuns(name), 1) << name;
        }
    }

    static std::vector<GameObject*> VisibleDirt() {
        std::vector<GameObject*> out;
        for (const char* name : {"Dirt_1", "Dirt_2", "Dirt_3"})
            if (GameObject* d = GameObject::Find(name); d != nullptr && d->activeInHierarchy())
                out.push_back(d);
        return out;
    }
    static TesseraFramework::MenuController* Menus() { return TesseraFramework::MenuController::Instance(); }
    static bool Showing(const char* id) { return Menus()->IsWindowShowing(id); }
    // A piece of a window by its path under the window.
    static GameObject* Part(const char* window, const char* path) {
        TesseraFramework::MenuWindow* w = Menus()->GetWindowByID(window);
        if (w == nullptr) return nullptr;
        engine::Transform* t = w->transform()->Find(path);
        return t == nullptr ? nullptr : t->gameObject();
    }
    // A tap on a piece of a window, which must reach it; then time for the window to answer.
    void Tap(const char* window, const char* path) {
        GameObject* part = Part(window, path);
        ASSERT_NE(part, nullptr) << window << "/" << path;
        EXPECT_TRUE(engine::testing::IsReachable(dynamic_cast<engine::ui::RectTransform*>(part->transform())))
            << window << "/" << path << " is covered by " << HitAt(part);
        engine::testing::Click(part);
        RunFor(0.5f);
    }
    // What a tap at the piece's centre reaches instead, for the failure message.
    static std::string HitAt(GameObject* part) {
        auto* rect = dynamic_cast<engine::ui::RectTransform*>(part->transform());
        engine::Vector2 at = engine::testing::ScreenCenterOf(rect);
        engine::ui::RaycastResult hit = engine::ui::EventSystem::current()->RaycastAt(at);
        std::string path;
        for (engine::Transform* t = hit.gameObject ? hit.gameObject->transform() : nullptr; t;
             t = t->parent())
            path = t->gameObject()->name() + "/" + path;
        return path + " at " + std::to_string(at.x) + "," + std::to_string(at.y) + " active " +
               std::to_string(part->activeInHierarchy());
    }
    // A tap on the middle of a farm cell.
    void TapCell(engine::Vector3Int cell) {
        engine::testing::TapScreen(game_test::ScreenOfCell(cell));
        RunFrames(2);
    }
    HarvestableObject* SownCrop() const {
        auto& placed = FarmObjectSceneController::Instance()->PlacedHarvestablesDictionary();
        auto it = placed.find(sownPlot_);
        return it == placed.end() ? nullptr : dynamic_cast<HarvestableObject*>(it->second.get());
    }
    void TapEachDirt(size_t count) {
        for (size_t i = 0; i < count; ++i) {
            std::vector<GameObject*> dirt = VisibleDirt();
            ASSERT_FALSE(dirt.empty());
            engine::testing::TapWorld(dirt.front()->transform()->position(), engine::Camera::main());
            RunFrames(2);
        }
    }

    // ---- the beats ----

    // The profile opens by itself: the player steps to the names, types a name, confirms.
    void PlayProfile() {
        ASSERT_TRUE(RunUntil([] { return Showing("Profile"); }, 5.0f)) << "a new save opens the profile";
        RunFor(1.0f);
        Tap("Profile", "Next");
        Tap("Profile", "Next");
        auto* field = Part("Profile", "NamesTab/PlayerName")->GetComponent<engine::ui::InputField>();
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(engine::testing::TypeInto(field, std::string(field->text().size(), '\b') + "Rosa", true))
            << "the name field takes a tap";
        EXPECT_EQ(field->text(), "Rosa");
        Tap("Profile", "Next");
        Tap("Profile", "Confirm");
        ASSERT_TRUE(RunUntil([] { return !Showing("Profile"); }, 5.0f));
        EXPECT_TRUE(StepDone("Tutorial_Profile"));
        EXPECT_EQ(PlayerProfileManager::Instance()->PlayerName(), "Rosa");
    }

    // A tutorial dialog shows by itself; the player taps on until it hides, which does its step.
    void PlayDialog(const char* dialogId, const char* step) {
        SCOPED_TRACE(dialogId);
        ASSERT_TRUE(RunUntil([] { return Showing(DialogUI::kWindowId); }, 5.0f)) << "the dialog shows";
        auto* window = dynamic_cast<DialogUI*>(Menus()->GetWindowByID(DialogUI::kWindowId));
        EXPECT_EQ(window->MyDialogData()->dialogId, dialogId);
        RunFor(1.0f);
        EXPECT_FALSE(StepDone(step)) << "open while the dialog shows";
        GameObject* next = Part(DialogUI::kWindowId, "Continue");
        for (int i = 0; i < 40 && Showing(DialogUI::kWindowId); ++i) {
            EXPECT_TRUE(engine::testing::Click(next)) << "covered by " << HitAt(next);
            RunUntil([] { return !Showing(DialogUI::kWindowId); }, 0.5f);
        }
        // Left the moment the window starts hiding, which is when its step is done.
        ASSERT_FALSE(Showing(DialogUI::kWindowId)) << "the taps reach the end";
        EXPECT_TRUE(StepDone(step));
    }

    // The dirt, shown since the start, goes one tap at a time.
    void PlayDirt() {
        ASSERT_EQ(VisibleDirt().size(), 3u);
        TapEachDirt(3);
        EXPECT_TRUE(VisibleDirt().empty());
        RunFor(0.5f);
        EXPECT_TRUE(StepDone("Tutorial_CleanDirt"));
    }

    // The player waits: frames run and the device clock moves with them (it stands still
    // otherwise), until `done` or `maxSeconds`.
    bool WaitUntil(const std::function<bool()>& done, float maxSeconds) {
        for (float waited = 0.0f; waited < maxSeconds; waited += 0.25f) {
            if (done()) return true;
            engine::SystemClock::AdvanceFake(engine::TimeSpan::FromSeconds(0.25));
            RunFor(0.25f);
        }
        return done();
    }

    // A tap on a button of the heads-up display.
    void TapHud(const char* path) {
        engine::Transform* button = GameObject::Find("HUD")->transform()->Find(path);
        ASSERT_NE(button, nullptr) << path;
        EXPECT_TRUE(engine::testing::IsReachable(dynamic_cast<engine::ui::RectTransform*>(button)))
            << path << " is covered by " << HitAt(button->gameObject());
        engine::testing::Click(button->gameObject());
        RunFor(0.5f);
    }
    static std::string FirstSeedId() {
        return SeedStoreManager::instance()->storeData->firstSeed.get()->ID();
    }
    static InventoryDataEntity& Inventory() { return InventoryDataController::Instance()->MyInventoryData(); }

    // The store opens from the bar; of its offers only the first seed takes a tap, and buying it
    // shows the reward.
    void PlayBuySeed() {
        TapHud("BottomBar/StoreButton");
        ASSERT_TRUE(RunUntil([] { return Showing("MainStore"); }, 3.0f));
        RunFor(1.0f);
        MainStoreCropBuyButton* offer = nullptr;
        int open = 0;
        for (MainStoreCropBuyButton* b : engine::FindObjectsOfType<MainStoreCropBuyButton>()) {
            if (!b->gameObject()->activeInHierarchy() || !b->cropData || !b->canvasGroup->interactable())
                continue;
            ++open;
            offer = b;
        }
        ASSERT_NE(offer, nullptr) << "the store offers the first seed";
        EXPECT_EQ(open, 1) << "before the first buy only the first seed can be bought";
        EXPECT_EQ(offer->CropID(), FirstSeedId());
        const int32_t owned = Inventory().GetSeedCropsAmount(FirstSeedId());
        EXPECT_TRUE(
            engine::testing::IsReachable(dynamic_cast<engine::ui::RectTransform*>(offer->transform())))
            << "the offer is covered by " << HitAt(offer->gameObject());
        engine::testing::Click(offer->gameObject());
        RunFor(1.0f);
        ASSERT_TRUE(Showing("MainStoreBuyItem"));
        Tap("MainStoreBuyItem", "Buy");
        ASSERT_TRUE(RunUntil([] { return Showing("NewReward"); }, 3.0f));
        RunFor(2.0f);  // the reward's entrance
        for (int i = 0; i < 10 && Showing("NewReward"); ++i) Tap("NewReward", "Close");
        ASSERT_FALSE(Showing("NewReward"));
        EXPECT_FALSE(Showing("MainStore")) << "the tutorial's buy leaves the store";
        EXPECT_TRUE(StepDone("Tutorial_BuySeed"));
        EXPECT_EQ(Inventory().GetSeedCropsAmount(FirstSeedId()), owned + 1);
    }

    // The inventory opens from the bar; the player carries the seed from its cell onto a free
    // plot and lets go there.
    void PlaySow() {
        TapHud("BottomBar/InventoryButton");
        ASSERT_TRUE(RunUntil([] { return Showing(InventoryUI::kWindowId); }, 3.0f));
        RunFor(0.5f);
        auto* window = dynamic_cast<InventoryUI*>(Menus()->GetWindowByID(InventoryUI::kWindowId));
        // Paged: the player turns the pages until the seed shows.
        InventoryFarmObjectItem* cell = nullptr;
        for (int page = 0; page < 10 && cell == nullptr; ++page) {
            for (auto& c : window->ItemsContainer()->spawnedFarmObjectList)
                if (c && c->myFarmObjectData()->ID() == FirstSeedId() && c->ItemCount() > 0) cell = c.get();
            if (cell == nullptr) Tap(InventoryUI::kWindowId, "Right");
        }
        ASSERT_NE(cell, nullptr) << "the bought seed is in the inventory";
        engine::Vector3Int plot;
        ASSERT_TRUE(game_test::FreePlot(plot)) << "the starting farm has a free plot";
        FarmObjectSceneController* farm = FarmObjectSceneController::Instance();
        const int32_t owned = Inventory().GetSeedCropsAmount(FirstSeedId());
        const engine::Vector2 from =
            engine::testing::ScreenCenterOf(cell->DraggableItem()->GetComponent<engine::ui::RectTransform>());
        Carry(from, game_test::ScreenOfCell(plot));
        EXPECT_TRUE(farm->PlacedHarvestablesDictionary().contains(plot)) << "the seed is sown";
        EXPECT_EQ(Inventory().GetSeedCropsAmount(FirstSeedId()), owned - 1);
        EXPECT_TRUE(StepDone("OpenSeed_Inventory"));
        sownPlot_ = plot;
    }

    // The mailbox dialog's end unlocks the mailbox: saved with its step at once, shown a moment
    // later.
    void PlayMailboxUnlock() {
        EXPECT_FALSE(MailboxController::IsMailboxUnlocked());
        PlayDialog("TutorialMailbox", "Tutorial_MailboxDialog");
        EXPECT_TRUE(StepDone("Tutorial_UnlockMailbox"));
        EXPECT_TRUE(MailboxController::IsMailboxUnlocked());
    }

    // A tap on the mailbox in the farm claims its first letter, whose reward window the player
    // closes.
    void PlayMailboxClaim() {
        MailboxController* mailbox = MailboxController::Instance();
        ASSERT_TRUE(RunUntil([&] { return mailbox->mailboxState() == MailboxState::Ready; }, 70.0f))
            << "the first letter comes in";
        const int32_t claimed = MailboxController::ClaimedTimes();
        engine::GameObject* sprite = mailbox->transform()->Find("MailboxSprite")->gameObject();
        engine::testing::TapWorld(sprite->transform()->position(), engine::Camera::main());
        ASSERT_TRUE(RunUntil([] { return Showing("NewReward"); }, 3.0f)) << "the tap reaches the mailbox";
        RunFor(2.0f);
        for (int i = 0; i < 10 && Showing("NewReward"); ++i) Tap("NewReward", "Close");
        ASSERT_FALSE(Showing("NewReward"));
        EXPECT_EQ(MailboxController::ClaimedTimes(), claimed + 1);
        EXPECT_TRUE(StepDone("OpenMailbox"));
    }

    // The claim filled the harvest coin pool and opened "CanGrowFirstCrop": the sown crop grows
    // and ripens while the player waits.
    void PlayFirstCropRipens() {
        EXPECT_GT(MailboxController::HarvestCoinsPool(), 0)
            << "the first letter filled the harvest coin pool";
        EXPECT_TRUE(SunnyAcreTutorial::IsConditionalFullfilled("CanGrowFirstCrop"));
        ASSERT_NE(SownCrop(), nullptr);
        EXPECT_TRUE(WaitUntil(
            [&] {
                return SownCrop()->GetHarvestableState() == HarvestableConstants::HarvestableState::Ripening;
            },
            120.0f))
            << "the first crop grows once the gate is open";
    }

    // A tap on the ripe crop collects it: the coins of the harvest pool fly to the wallet and the
    // crop grows again.
    void PlayHarvest() {
        const int32_t coins = CurrencyManager::Instance()->RealCoins();
        const int32_t pool = MailboxController::HarvestCoinsPool();
        TapCell(sownPlot_);
        ASSERT_TRUE(RunUntil([] { return StepDone("Tutorial_Harvest"); }, 3.0f))
            << "the tap reaches the ripe crop";
        EXPECT_EQ(Inventory().TimesHarvestedProducts, 1);
        EXPECT_EQ(SownCrop()->GetHarvestableState(), HarvestableConstants::HarvestableState::Vegetative)
            << "it grows again";
        EXPECT_LT(MailboxController::HarvestCoinsPool(), pool);
        const int32_t harvested = pool - MailboxController::HarvestCoinsPool();
        EXPECT_TRUE(
            RunUntil([&] { return CurrencyManager::Instance()->RealCoins() - coins == harvested; }, 10.0f))
            << "the coins fly to the wallet";
    }

    static SaleStandObject* Stand() {
        for (SaleStandObject* s : engine::FindObjectsOfType<SaleStandObject>())
            if (s->gameObject()->activeInHierarchy()) return s;
        return nullptr;
    }

    // The farm's stand is ready after its first short wait; a tap on its sell button sells the
    // stored vegetables for coins and a point of experience.
    void PlayStandSale() {
        SaleStandObject* stand = Stand();
        ASSERT_NE(stand, nullptr) << "the farm starts with a stand";
        ASSERT_TRUE(
            WaitUntil([&] { return stand->StandState() == SaleStandObject::StandStates::Usable; }, 40.0f))
            << "the stand's first wait ends";
        ASSERT_TRUE(stand->CanSellProducts()) << "the stand has enough to sell";
        const int32_t coins = CurrencyManager::Instance()->RealCoins();
        GameObject* sell = stand->sellReadyGO.get();
        ASSERT_TRUE(sell->activeInHierarchy());
        EXPECT_TRUE(engine::testing::IsReachable(dynamic_cast<engine::ui::RectTransform*>(sell->transform())))
            << "the sell button is covered by " << HitAt(sell);
        engine::testing::Click(sell);
        ASSERT_TRUE(RunUntil([] { return StepDone("Tutorial_StandSale"); }, 3.0f)) << "the tap sells";
        EXPECT_EQ(Inventory().TimesSoldProducts, 1);
        EXPECT_TRUE(RunUntil([&] { return CurrencyManager::Instance()->RealCoins() > coins; }, 10.0f));
        EXPECT_TRUE(
            WaitUntil([&] { return stand->StandState() == SaleStandObject::StandStates::Waiting; }, 1.0f))
            << "the stand waits again";
    }

    // The stand's sale brings the tutorial customer, who comes in and waits with an order; a tap
    // on them opens the sell window, whose button sells them what they asked for.
    void PlayTutorialCustomer() {
        CustomerBehavior* customer = nullptr;
        ASSERT_TRUE(RunUntil(
            [&] {
                for (CustomerBehavior* c : engine::FindObjectsOfType<CustomerBehavior>())
                    if (c->gameObject()->activeInHierarchy() &&
                        c->currentState == CustomerBehavior::CustomerStates::Idling) {
                        customer = c;
                        return true;
                    }
                return false;
            },
            30.0f))
            << "the tutorial customer comes in and waits";
        engine::testing::TapWorld(customer->transform()->position(), engine::Camera::main());
        ASSERT_TRUE(RunUntil([] { return Showing(CustomerBehavior::kSellWindowId); }, 2.0f))
            << "the tap reaches the customer";
        RunFor(1.0f);
        Tap(CustomerBehavior::kSellWindowId, "Sell");
        ASSERT_TRUE(RunUntil([] { return StepDone("Tutorial_Customer"); }, 5.0f)) << "the customer buys";
        EXPECT_EQ(Inventory().TimesSoldProducts, 2);
    }

    // The customer's experience flies to the badge and fills the first level: the level-up
    // window shows its cards, and a tap anywhere on it once they are in closes it.
    void PlayLevelUp() {
        ASSERT_TRUE(RunUntil([] { return Showing(NewLevelUI::kWindowId); }, 15.0f))
            << "the two sales fill the first level: " << FarmLevelManager::Instance()->GetCurrentLevelPoints()
            << " points";
        EXPECT_EQ(FarmLevelManager::Instance()->GetCurrentLevel(), 2);
        auto* window = dynamic_cast<NewLevelUI*>(Menus()->GetWindowByID(NewLevelUI::kWindowId));
        ASSERT_TRUE(RunUntil([&] { return window->isTapEnabled; }, 5.0f)) << "the cards come in";
        EXPECT_TRUE(StepDone("Tutorial_LevelUp"));
        EXPECT_FALSE(Showing(DialogUI::kWindowId)) << "the area dialog waits for the level-up window";
        for (int i = 0; i < 10 && Showing(NewLevelUI::kWindowId); ++i) {
            engine::testing::TapScreen({540.0f, 1700.0f});
            RunUntil([] { return !Showing(NewLevelUI::kWindowId); }, 1.0f);
        }
        ASSERT_FALSE(Showing(NewLevelUI::kWindowId)) << "the tap closes the level-up window";
        // The level opened the sale box.
        EXPECT_TRUE(RunUntil([] { return SaleBoxManager::instance()->HasUnlockedSaleBox(); }, 2.0f));
    }

    static TilemapUnlockableBlock* Area(const char* id) {
        auto& areas = TilemapUnlockableBlock::UnlocabkeBlocksDictionary();
        auto it = areas.find(id);
        return it == areas.end() ? nullptr : it->second.get();
    }

    // The area dialog asks for the next area: a tap on it while the dialog shows opens its buy
    // window, the coins buy it, and once it has unlocked a tap on it claims it.
    void PlayArea() {
        ASSERT_TRUE(RunUntil([] { return Showing(DialogUI::kWindowId); }, 5.0f)) << "the area dialog shows";
        auto* dialog = dynamic_cast<DialogUI*>(Menus()->GetWindowByID(DialogUI::kWindowId));
        EXPECT_EQ(dialog->MyDialogData()->dialogId, "CleanArea2");
        RunFor(1.0f);
        TilemapUnlockableBlock* area = Area("Area_2");
        ASSERT_NE(area, nullptr);
        ASSERT_EQ(area->State(), TilemapUnlockableState::Locked);
        EXPECT_TRUE(area->IsUnlockingEnabled()) << "the level allows a second area";
        const engine::Vector2Int cell = area->targetTiles().front();
        TapCell({cell.x, cell.y, 0});
        ASSERT_TRUE(RunUntil([] { return Showing("BuyNewArea"); }, 2.0f)) << "the tap reaches the area";
        RunFor(1.0f);
        EXPECT_TRUE(StepDone("Tutorial_AreaDialog")) << "the buy window put the dialog away";
        Tap("BuyNewArea", "BuyWithCoins");
        ASSERT_TRUE(WaitUntil([&] { return area->State() == TilemapUnlockableState::Claimable; }, 5.0f))
            << "bought, it unlocks";
        EXPECT_FALSE(Showing("BuyNewArea"));
        TapCell({cell.x, cell.y, 0});
        ASSERT_TRUE(RunUntil([] { return StepDone("Tutorial_BuyArea"); }, 3.0f)) << "the tap claims the area";
        EXPECT_EQ(area->State(), TilemapUnlockableState::Unlocked);
    }

    // The motorbike brings the first box: a tap on it opens its window, a tap on a stored
    // product puts it in a slot and the send button sends the box for coins.
    void PlaySaleBox() {
        SaleboxContainer* box = engine::FindObjectOfType<SaleboxContainer>();
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return box->canOpenBox; }, 20.0f)) << "the first box arrives";
        engine::testing::TapWorld(box->transform()->position(), engine::Camera::main());
        ASSERT_TRUE(RunUntil([] { return Showing(SaleboxContainer::kWindowId); }, 2.0f))
            << "the tap reaches the box";
        RunFor(1.0f);
        auto* window = dynamic_cast<SaleBoxUI*>(Menus()->GetWindowByID(SaleboxContainer::kWindowId));
        SaleBox_AvailableItem* product = nullptr;
        for (auto& item : window->spawnedAvailableItemsUI)
            if (item && item->gameObject()->activeInHierarchy() && product == nullptr) product = item.get();
        ASSERT_NE(product, nullptr) << "the player holds a product to send";
        EXPECT_TRUE(
            engine::testing::IsReachable(dynamic_cast<engine::ui::RectTransform*>(product->transform())))
            << "the product is covered by " << HitAt(product->gameObject());
        engine::testing::Click(product->gameObject());
        RunFor(0.5f);
        const int32_t coins = CurrencyManager::Instance()->RealCoins();
        Tap(SaleboxContainer::kWindowId, "Send");
        ASSERT_TRUE(RunUntil([] { return StepDone("Tutorial_SaleBox"); }, 5.0f)) << "the box is sent";
        EXPECT_FALSE(Showing(SaleboxContainer::kWindowId));
        EXPECT_GT(CurrencyManager::Instance()->RealCoins(), coins);
    }

    static engine::Vector2 ScreenOfCell(engine::Vector2Int cell) {
        return game_test::ScreenOfCell({cell.x, cell.y, 0});
    }
    // An empty cell of the second area, bought in the tutorial.
    static engine::Vector2Int EmptyCellOfTheNewArea() {
        TesseraFramework::Tilemap2D::Tilemap2D* map =
            FarmObjectBuilder::farmBuilderInstance()->myTilemap2D.get();
        for (engine::Vector2Int c : Area("Area_2")->targetTiles())
            if (map->GetTile(c)->Content == TesseraFramework::Tilemap2D::Tile2DContent::Empty) return c;
        return {-1, -1};
    }

    // The decoration dialog, then the inventory's furniture page: the player carries the free
    // decoration onto an empty cell of the new area.
    void PlayFreeDecoration() {
        PlayDialog("TutorialDecoration", "Tutorial_DecoDialog");
        TapHud("BottomBar/InventoryButton");
        ASSERT_TRUE(RunUntil([] { return Showing(InventoryUI::kWindowId); }, 3.0f));
        RunFor(0.5f);
        Tap(InventoryUI::kWindowId, "FurnitureTab");
        auto* window = dynamic_cast<InventoryUI*>(Menus()->GetWindowByID(InventoryUI::kWindowId));
        InventoryFarmObjectItem* cell = nullptr;
        for (auto& c : window->ItemsContainer()->spawnedFarmObjectList)
            if (c && cell == nullptr && c->myFarmObjectData()->DataType() == FarmObjectDataType::Decoration &&
                c->ItemCount() > 0)
                cell = c.get();
        ASSERT_NE(cell, nullptr) << "the inventory holds the free decoration";
        const engine::Vector2Int to = EmptyCellOfTheNewArea();
        ASSERT_NE(to.x, -1);
        const size_t placed = FarmDataController::Instance()->MyFarmData().Decorations_SaveData.size();
        Carry(
            engine::testing::ScreenCenterOf(cell->DraggableItem()->GetComponent<engine::ui::RectTransform>()),
            ScreenOfCell(to));
        EXPECT_EQ(FarmDataController::Instance()->MyFarmData().Decorations_SaveData.size(), placed + 1);
        ASSERT_TRUE(RunUntil([] { return StepDone("OpenDeco_Inventory"); }, 3.0f))
            << "the decoration is placed";
        game_test::BackOutOfEveryWindow();
    }

    // A tap on the piece of starting furniture opens its edit; the player carries it onto the
    // cell the tutorial points at, and the drop there ends the edit and the step by itself.
    void PlayFurniture(const char* step, const char* tag, engine::Vector2Int target) {
        DecorationObject* piece = nullptr;
        for (DecorationObject* d : engine::FindObjectsOfType<DecorationObject>())
            if (d->gameObject()->activeInHierarchy() && d->MySaveData()->ObjectTag() == tag) piece = d;
        ASSERT_NE(piece, nullptr) << tag;
        const engine::Vector2Int from{piece->OriginCoord().x, piece->OriginCoord().y};
        engine::testing::TapScreen(ScreenOfCell(from));
        RunFor(1.0f);
        FarmObjectSceneController* farm = FarmObjectSceneController::Instance();
        ASSERT_EQ(farm->SelectedFarmObject(), piece) << "the tap opens the edit of " << tag;
        EXPECT_TRUE(Showing(RearrangeUI::WindowId));
        Carry(ScreenOfCell(from), ScreenOfCell(target));
        EXPECT_EQ(piece->OriginCoord(), (engine::Vector3Int{target.x, target.y, 0})) << tag << " is carried";
        EXPECT_EQ(farm->SelectedFarmObject(), nullptr);
        EXPECT_FALSE(Showing(RearrangeUI::WindowId));
        ASSERT_TRUE(RunUntil([step] { return StepDone(step); }, 3.0f)) << tag << " stands on its cell";
        int saved = 0;
        for (const auto& d : FarmDataController::Instance()->MyFarmData().Decorations_SaveData)
            saved += d->ObjectTag() == tag && d->xOrigin() == target.x && d->yOrigin() == target.y;
        EXPECT_EQ(saved, 1) << "the save has " << tag << " on its cell";
    }

    engine::Vector3Int sownPlot_{};

private:
    std::map<std::string, int> earlierRuns_;
};

TEST_F(FirstSessionPlayTest, ANewSaveOpensTheProfileOverTheDirtUntilItsStepIsDone) {
    Launch();
    EXPECT_FALSE(SunnyAcreTutorial::IsTutorialFinished());
    EXPECT_TRUE(RunUntil([] { return Showing("Profile"); }, 5.0f)) << "a new save opens the profile";
    ASSERT_EQ(VisibleDirt().size(), 3u) << "a new farm shows its dirt";
    TapEachDirt(2);
    EXPECT_EQ(VisibleDirt().size(), 3u) << "the full-screen profile takes the taps";

    // Quit part-way: the first look comes back, nothing was sent.
    QuitAndRestart();
    EXPECT_EQ(VisibleDirt().size(), 3u);
    EXPECT_TRUE(RunUntil([] { return Showing("Profile"); }, 5.0f));
    EXPECT_EQ(SentInAllRuns("Tutorial_Profile_Sent"), 0);
    EXPECT_EQ(SentInAllRuns("Tutorial_CleanDirt_Sent"), 0);
}

// The first session by input alone, quitting and starting again part-way, to the tutorial's end
// and one start after it.
TEST_F(FirstSessionPlayTest, TheFirstSessionPlaysByInputToTheEnd) {
    Launch();
    PlayProfile();
    PlayDialog("WelcomeFarm", "Tutorial_Welcome");
    PlayDirt();
    QuitAndRestart();  // between two beats: the done steps stay done, the dirt stays gone
    EXPECT_TRUE(VisibleDirt().empty());
    EXPECT_FALSE(Showing("Profile"));
    PlayDialog("TutorialSeed", "Tutorial_SeedDialog");
    PlayBuySeed();
    PlaySow();
    PlayMailboxUnlock();
    // Quit 0.1 s after the mailbox's step, before the unlock is shown: it comes back unlocked.
    RunFor(0.1f);
    QuitAndRestart();
    EXPECT_TRUE(MailboxController::IsMailboxUnlocked());
    EXPECT_NE(MailboxController::Instance()->mailboxState(), MailboxState::Locked);
    PlayMailboxClaim();
    PlayFirstCropRipens();
    PlayHarvest();
    PlayStandSale();
    // Quit between the stand's sale and the customer it brings: the customer comes in the next
    // run, as the step is still due.
    QuitAndRestart();
    EXPECT_TRUE(StepDone("Tutorial_StandSale"));
    EXPECT_EQ(Inventory().TimesSoldProducts, 1);
    PlayTutorialCustomer();
    PlayLevelUp();
    PlayArea();
    PlaySaleBox();
    PlayFreeDecoration();
    PlayFurniture("MoveFurniture(1).Tutorial", "Furniture_1", SunnyAcreTutorial::firstFurniTutorialPosition);
    PlayFurniture("MoveFurniture(2).Tutorial", "Furniture_2", SunnyAcreTutorial::secondFurniTutorialPosition);
    PlayFurniture("MoveFurniture(3).Tutorial", "Furniture_3", SunnyAcreTutorial::thirdFurniTutorialPosition);
    ASSERT_TRUE(RunUntil([] { return SunnyAcreTutorial::IsTutorialFinished(); }, 3.0f));
    EXPECT_TRUE(StepDone("TutorialFinished"));
    for (const std::string& id : TutorialBuilders::StepIds()) EXPECT_TRUE(Saved(id)) << id;
    EXPECT_FALSE(game_test::DailyRewardShowing()) << "not in the session that ends the tutorial";

    // The next start is an ordinary one: the daily reward and the main music.
    QuitAndRestart();
    EXPECT_TRUE(SunnyAcreTutorial::IsTutorialFinished());
    EXPECT_TRUE(RunUntil([] { return game_test::DailyRewardShowing(); }, 3.0f));
    EXPECT_EQ(game_test::MusicPlaying(), "Sunny Acre");
    ExpectNoOneTimeEventTwice();
}

}  // namespace
