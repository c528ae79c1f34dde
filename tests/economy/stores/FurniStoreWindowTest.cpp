/*
 * Drives the furniture store window, its offer row, and the seed and decoration dialogs it shares
 * a scene with. A test sets coins, prices and the first-furniture flag, hands a dialog its item
 * through SetData or opens the store window, then taps buttons or calls the buy methods and
 * compares coins, inventory, labels and open windows. The row is compared with the stock that the
 * store controller holds, and the first-furniture flag decides whether that row leads with a free
 * offer. Offer buttons come from a pool shared with the main store, so one test follows the same
 * objects from one owner to the other.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "economy/stores/MainStoreBuyButtons.h"
#include "economy/stores/MainStoreBuyItemUI.h"
#include "economy/stores/MainStoreContainers.h"
#include "economy/stores/MainStoreUI.h"
#include "presentation/pools/ParticleUIText.h"
#include "tests/economy/stores/StoreWindowsFixture.h"

namespace stores_test {
namespace {

using ::testing::ElementsAreArray;

class FurniStoreWindowTest : public StoreWindowsTest {
protected:
    // The offer row as ids, the first-furniture button marked.
    std::vector<std::string> Row() {
        // Prefixing the id with "first:" lets one comparison check order, content and which button
        // is the free one.
        std::vector<std::string> out;
        for (auto& button : FurniWindow()->furniButtons)
            out.push_back((button->isFirstFurni ? "first:" : "") + button->FurniID());
        return out;
    }
    std::vector<std::string> Stock() { return furni->StoreFurnitureIds(); }
    // Fires the click event directly, with no pointer position involved. The component passed in
    // must sit on the same object as the Button, or the lookup has nothing to invoke.
    static void Tap(engine::Component* button) {
        button->GetComponent<engine::ui::Button>()->onClick.Invoke();
    }
    std::vector<std::string> ParticleTexts() {
        std::vector<std::string> out;
        // Texts on inactive objects are left out, so the result holds just what is flying at this
        // moment.
        for (auto* text : engine::FindObjectsOfType<ParticleUIText>())
            if (text->gameObject()->activeInHierarchy()) out.push_back(text->coinAmountText->text());
        return out;
    }
    // The event system is ensured again after the restart, before a test opens further windows.
    void Restart() {
        QuitAndRestart();
        engine::testing::EnsureEventSystem();
    }
};

// ---------------- dialogs ----------------

TEST_F(FurniStoreWindowTest, TheSeedDialogOffersTheTiersTheCoinsCoverAndFliesTheTierAmount) {
    // The price is changed on the item data before SetData reads it: one seed costs 3 and five
    // cost 15, so 12 coins cover the first tier and not the second.
    Seed("Crops/Carrot")->buyPrice = 3;
    SetCoins(12);
    Open(BuySeedUI::kWindowId);
    BuySeedUI* dialog = SeedDialog();
    dialog->SetData(nullptr, Seed("Crops/Carrot"));
    EXPECT_EQ(dialog->buyItemsTier1CountText->text(), "x1");
    EXPECT_EQ(dialog->buyItemsTier1PriceText->text(), "$3");
    EXPECT_TRUE(dialog->buyButtonTier1->interactable());
    EXPECT_EQ(dialog->buyItemsTier2CountText->text(), "x5");
    EXPECT_EQ(dialog->buyItemsTier2PriceText->text(), "$15");
    EXPECT_FALSE(dialog->buyButtonTier2->interactable());
    EXPECT_EQ(dialog->bagImage->sprite(), dialog->cropBagSprite);
    EXPECT_EQ(dialog->cropNameText->text(), "Carrot Seeds") << "named in the player's language";

    // The balance changes after SetData, and the purchase goes by the coins held now: 100 - 15 =
    // 85.
    SetCoins(100);
    const int32_t owned = Inventory().GetSeedCropsAmount("carrot");
    dialog->BuySeedsTier2();
    EXPECT_EQ(Coins(), 85);
    EXPECT_EQ(Inventory().GetSeedCropsAmount("carrot"), owned + 5);
    EXPECT_EQ(dialog->currentAmountInInventory->text(), std::to_string(owned + 5));
    // The flying text carries the number of seeds in the tier, 5, and not the 15 coins paid.
    EXPECT_THAT(ParticleTexts(), ElementsAreArray(std::vector<std::string>{"5"}));
    ASSERT_EQ(Events("Buy_Seed").size(), 1u);
    // A seed purchase leaves its dialog open, unlike the free first decoration, which closes its
    // own.
    EXPECT_TRUE(Showing(BuySeedUI::kWindowId));
}

// Flower seeds are counted apart from crop seeds, so this reads GetFlowersAmount where the carrot
// test reads GetSeedCropsAmount. The dialog has to pick both the bag picture and the count by the
// kind of seed.
TEST_F(FurniStoreWindowTest, AFlowerSeedShowsTheFlowerBagAndBuysFlowerSeeds) {
    SetCoins(100);
    Open(BuySeedUI::kWindowId);
    BuySeedUI* dialog = SeedDialog();
    const int32_t owned = Inventory().GetFlowersAmount("daisy");
    dialog->SetData(nullptr, Seed("Flowers/Daisy"));
    EXPECT_EQ(dialog->bagImage->sprite(), dialog->flowerBagSprite);
    EXPECT_EQ(dialog->currentAmountInInventory->text(), std::to_string(owned));
    dialog->BuySeedsTier1();
    EXPECT_EQ(Inventory().GetFlowersAmount("daisy"), owned + 1);
}

// 3725 seconds are 1 hour, 2 minutes and 5 seconds. The grow time keeps "02:05" and leaves the
// hour out, while the countdown shows all three parts and leaves out just the days.
TEST(StoreTimeTexts, GrowTimesShowMinutesAndSecondsAndCountdownsDropWholeDays) {
    EXPECT_EQ(FormatGrowTime(95.0f), "01:35");
    EXPECT_EQ(FormatGrowTime(3725.0f), "02:05");
    EXPECT_EQ(FormatStoreCountdown(3725), "01:02:05");
    EXPECT_EQ(FormatStoreCountdown(86400 + 3661), "01:01:01");
}

TEST_F(FurniStoreWindowTest, AFenceBuysFivePiecesForOneUnitsPriceInCoins) {
    // Puts the player past the free first decoration, so the paid button is the one on show.
    SunnyAcreTutorial::SetHasBoughtFirstFurni(true);
    auto fence = Deco("Fences/Woodenfence");
    // Coins equal the price of one unit exactly. Paying for the five pieces separately would be
    // refused, so a balance of 0 proves that a single unit was charged.
    SetCoins(fence->buyPrice);
    const int32_t owned = Inventory().GetDecorationAmount(fence->ID());
    Open(BuyFurniUI::kWindowId);
    BuyFurniUI* dialog = FurniDialog();
    dialog->SetData(fence, nullptr, owned, 1, fence->rarityType, fence->GridSize, fence->tileContent, false);
    EXPECT_TRUE(dialog->buyButton->interactable());
    EXPECT_TRUE(dialog->normalFurniBuyButton->activeSelf());
    EXPECT_FALSE(dialog->firstFurniBuyButton->activeSelf());
    dialog->BuyFurni();
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(Inventory().GetDecorationAmount(fence->ID()), owned + 5);
    EXPECT_EQ(dialog->inventoryAmountText->text(), std::to_string(owned + 5));
    // Nothing left to pay with: the button and a second tap do nothing.
    EXPECT_FALSE(dialog->buyButton->interactable());
    // Called directly, without going through the disabled button, so the method itself has to
    // refuse when the coins are missing.
    dialog->BuyFurni();
    EXPECT_EQ(Inventory().GetDecorationAmount(fence->ID()), owned + 5);
    // The free first decoration is the amount chosen, not a paid unit's pieces.
    dialog->BuyFirstFurni();
    // owned + 5 from the paid unit plus 1 free piece gives owned + 6; the five-piece bundle
    // applies to the paid purchase alone.
    EXPECT_EQ(Inventory().GetDecorationAmount(fence->ID()), owned + 6);
    EXPECT_EQ(Coins(), 0);
}

// Prices past what coins can hold are refused, never wrapped round into a payment or clamped.
TEST_F(FurniStoreWindowTest, APriceThatDoesNotFitTheCoinsCannotBeBought) {
    SetCoins(INT32_MAX);
    // 5 × 429,496,730 = 2,147,483,650, which is 3 more than INT32_MAX. In 32 bits the product
    // would turn negative and look affordable, so the total has to be worked out in a wider type.
    Seed("Crops/Carrot")->buyPrice = 429'496'730;  // five of them pass the largest balance
    Open(BuySeedUI::kWindowId);
    BuySeedUI* seeds = SeedDialog();
    seeds->SetData(nullptr, Seed("Crops/Carrot"));
    EXPECT_TRUE(seeds->buyButtonTier1->interactable());
    EXPECT_FALSE(seeds->buyButtonTier2->interactable());
    // The label shows the true total even though it can't be paid.
    EXPECT_EQ(seeds->buyItemsTier2PriceText->text(), "$2147483650");
    const int32_t owned = Inventory().GetSeedCropsAmount("carrot");
    // Bypasses the disabled button to show that the purchase checks the price again, logs an error
    // and leaves coins and seeds alone.
    seeds->BuySeedsTier2();
    ExpectLog("The price of 5 seeds of carrot cannot be paid; nothing bought", engine::LogType::Error);
    EXPECT_EQ(Coins(), INT32_MAX);
    EXPECT_EQ(Inventory().GetSeedCropsAmount("carrot"), owned);

    SunnyAcreTutorial::SetHasBoughtFirstFurni(true);
    auto pot = Deco("Decorations/Flowerpot");
    pot->buyPrice = INT32_MAX;
    const int32_t pots = Inventory().GetDecorationAmount(pot->ID());
    Open(BuyFurniUI::kWindowId);
    BuyFurniUI* dialog = FurniDialog();
    // Two pieces are on offer, so the amount can be raised once. At one piece the price equals the
    // balance exactly and the button is enabled.
    dialog->SetData(pot, nullptr, 0, 2, pot->rarityType, {1, 1}, pot->tileContent, false);
    EXPECT_TRUE(dialog->buyButton->interactable());
    dialog->IncreaseBuyAmount();
    // 2 × 2,147,483,647 = 4,294,967,294; cut to 32 bits this would be -2.
    EXPECT_EQ(dialog->priceText->text(), "4294967294");
    EXPECT_FALSE(dialog->buyButton->interactable());
    dialog->BuyFurni();
    ExpectLog("The price of 2 of " + pot->ID() + " cannot be paid; nothing bought", engine::LogType::Error);
    EXPECT_EQ(Coins(), INT32_MAX);
    EXPECT_EQ(Inventory().GetDecorationAmount(pot->ID()), pots);
}

TEST_F(FurniStoreWindowTest, TheDialogsAmountStaysWithinTheOfferAndTheRarityAndFootprintShow) {
    SunnyAcreTutorial::SetHasBoughtFirstFurni(true);
    SetCoins(25);
    auto pot = Deco("Decorations/Flowerpot");  // price 10, one tile
    Open(BuyFurniUI::kWindowId);
    BuyFurniUI* dialog = FurniDialog();
    // Rarity and footprint are passed in as arguments, and the dialog shows those: Epic here is
    // the test's choice, not a value read from the pot.
    dialog->SetData(pot, nullptr, 0, 3, ItemRarityData::Rarity::Epic, {1, 1}, pot->tileContent, false);
    EXPECT_EQ(dialog->rarityText->text(), "Epic");
    EXPECT_TRUE(dialog->oneTileObject->activeSelf());
    EXPECT_FALSE(dialog->twoTileObject->activeSelf());
    // Three steps up from 1 would give 4, but 3 are on offer, so the amount stops there.
    dialog->IncreaseBuyAmount();
    dialog->IncreaseBuyAmount();
    dialog->IncreaseBuyAmount();
    EXPECT_EQ(dialog->currentBuyAmount, 3);
    EXPECT_EQ(dialog->priceText->text(), "30");
    // The amount may go beyond what the coins cover: 3 × 10 = 30 against 25 disables the button,
    // and going back to 20 enables it again.
    EXPECT_FALSE(dialog->buyButton->interactable());
    dialog->DecreaseBuyAmount();
    EXPECT_EQ(dialog->priceText->text(), "20");
    EXPECT_TRUE(dialog->buyButton->interactable());
    dialog->SetData(pot, nullptr, 0, 1, pot->rarityType, {2, 1}, pot->tileContent, false);
    EXPECT_TRUE(dialog->twoTileObject->activeSelf());
}

// ---------------- offer row ----------------

TEST_F(FurniStoreWindowTest, BeforeTheFirstPurchaseTheRowLeadsWithTheFreeFirstDecoration) {
    const std::vector<std::string> stock = Stock();
    ASSERT_EQ(stock.size(), 4u);
    // The free offer is the stock's first item, so the rest of the test relies on this id. The
    // assertion ends the test here if the stock starts differently.
    ASSERT_EQ(stock[0], "garden_bench");
    Open(FurniStoreUI::kWindowId);
    EXPECT_THAT(Row(), ElementsAreArray(
                           std::vector<std::string>{"first:garden_bench", stock[1], stock[2], stock[3]}));

    // An ordinary offer opens nothing yet; the first decoration opens its free button.
    Tap(FurniWindow()->furniButtons[1].get());
    EXPECT_FALSE(Showing(BuyFurniUI::kWindowId));
    EXPECT_FALSE(Showing(MainStoreBuyItemUI::kWindowId));
    Tap(FurniWindow()->furniButtons[0].get());
    RunFor(1.0f);
    ASSERT_TRUE(Showing(BuyFurniUI::kWindowId));
    // The button object also serves the main store, so the other store's dialog must stay closed.
    EXPECT_FALSE(Showing(MainStoreBuyItemUI::kWindowId));
    EXPECT_TRUE(FurniDialog()->firstFurniBuyButton->activeSelf());
    EXPECT_FALSE(FurniDialog()->normalFurniBuyButton->activeSelf());

    // Taken just before the free purchase, which must add one bench and leave the coins as they
    // are.
    const int32_t coins = Coins();
    const int32_t owned = Inventory().GetDecorationAmount("garden_bench");
    FurniDialog()->BuyFirstFurni();
    RunFor(1.0f);
    EXPECT_FALSE(Showing(BuyFurniUI::kWindowId));
    EXPECT_TRUE(SunnyAcreTutorial::HasBoughtFirstFurni());
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(Inventory().GetDecorationAmount("garden_bench"), owned + 1);
    // The purchase alone leaves the row as it was.
    EXPECT_THAT(Row(), ElementsAreArray(
                           std::vector<std::string>{"first:garden_bench", stock[1], stock[2], stock[3]}));

    // Drawing a new offer rebuilds the row. With the first furniture bought, no button is marked
    // and the row equals the stock as it is.
    furni->RefreshStoreByAD();
    EXPECT_THAT(Row(), ElementsAreArray(Stock()));
    EXPECT_EQ(Stock().size(), 4u);

    // The row stays unmarked after a restart, so the first purchase must have been saved.
    Restart();
    Open(FurniStoreUI::kWindowId);
    EXPECT_THAT(Row(), ElementsAreArray(Stock()));
}

TEST_F(FurniStoreWindowTest, AnOfferIdThatNamesNoDecorationIsSkipped) {
    SunnyAcreTutorial::SetHasBoughtFirstFurni(true);
    // Starts from a copy of the current store data so that the other fields survive, and replaces
    // just the ids: a decoration, a seed and an unknown name.
    FurniStoreSaveData stock = furni->CurrentStore();
    stock.storeItemIds = {"flower_pot", "carrot", "no_such_item"};
    furni->savedStoreData(stock);
    // The saved data takes effect here, before the window opens and builds its row from it.
    furni->Initialize();
    Open(FurniStoreUI::kWindowId);
    EXPECT_THAT(Row(), ElementsAreArray(std::vector<std::string>{"flower_pot"}));
    ExpectLog("Store item carrot is not a decoration");
    ExpectLog("Store item no_such_item is not a decoration");
}

// One pooled button object carries both a FurniBuyButton and a MainStoreFurniBuyButton. Whichever
// window set it up last must be the one that reacts to a tap, so the other component's
// decorationData has to be null. The test passes objects from the main store to the window and
// then back again.
TEST_F(FurniStoreWindowTest, TheSharedButtonTemplateAnswersOnlyForTheWindowThatSetItUp) {
    SunnyAcreTutorial::SetHasBoughtFirstFurni(true);
    Open(FurniStoreUI::kWindowId);
    menus->ShowWindow(MainStoreUI::kWindowId, false);
    RunFor(1.0f);
    MainStoreFurniContainer* page = engine::FindObjectOfType<MainStoreFurniContainer>(true);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->furniButtons.size(), 4u);
    // The game objects are remembered, not the components, because the object is what the two
    // stores have in common.
    std::set<engine::GameObject*> usedByStore, usedByWindow;
    for (auto& b : page->furniButtons) usedByStore.insert(b->gameObject());
    for (auto& b : FurniWindow()->furniButtons) usedByWindow.insert(b->gameObject());

    // The main store gives its buttons back; the window takes one of them.
    for (auto& b : page->furniButtons) b->Despawn();
    // Despawning returns the objects but leaves the vector as it was, so it is cleared by hand;
    // otherwise the page would still list buttons it no longer owns.
    page->furniButtons.clear();
    FurniWindow()->SpawnFirstFurniToBuy();
    // The newly spawned button is the last in the window's list. The check after it proves that it
    // really came from the main store, without which the test would show nothing about reuse.
    FurniBuyButton* reused = FurniWindow()->furniButtons.back().get();
    ASSERT_TRUE(usedByStore.count(reused->gameObject()));
    EXPECT_EQ(reused->GetComponent<MainStoreFurniBuyButton>()->decorationData, nullptr);
    // Closes the main store again before the tap.
    menus->GoBack(-1.0f);
    RunFor(1.0f);
    Tap(reused);
    RunFor(1.0f);
    EXPECT_TRUE(Showing(BuyFurniUI::kWindowId));
    EXPECT_FALSE(Showing(MainStoreBuyItemUI::kWindowId));
    menus->GoBack(-1.0f);
    RunFor(1.0f);

    // The window gives all of its back; the main store's new row reuses some of them.
    usedByWindow.insert(reused->gameObject());
    for (auto& b : FurniWindow()->furniButtons) b->Despawn();
    FurniWindow()->furniButtons.clear();
    page->OnStoreUpdate();
    // The pool may mix objects from several owners, so one button that came from the window is
    // enough, and it doesn't matter which.
    MainStoreFurniBuyButton* fromWindow = nullptr;
    for (auto& b : page->furniButtons) {
        EXPECT_EQ(b->GetComponent<FurniBuyButton>()->decorationData, nullptr);
        if (usedByWindow.count(b->gameObject())) fromWindow = b.get();
    }
    // Stops the test before the pointer is used if no object was reused.
    ASSERT_NE(fromWindow, nullptr);
    Tap(fromWindow);
    RunFor(1.0f);
    EXPECT_FALSE(Showing(BuyFurniUI::kWindowId));
    EXPECT_TRUE(Showing(MainStoreBuyItemUI::kWindowId));
}

TEST_F(FurniStoreWindowTest, AnUndiscoveredDecorationIsLockedUnlessTheButtonIsNeverLocked) {
    SunnyAcreTutorial::SetHasBoughtFirstFurni(true);
    Open(FurniStoreUI::kWindowId);
    FurniBuyButton* button = FurniWindow()->furniButtons.at(0).get();
    auto gazebo = Deco("Decorations/Gazebo");
    // The lock depends on the item being undiscovered, so this precondition is checked before the
    // locked look is tested.
    ASSERT_FALSE(Inventory().IsDecorationDiscovered(gazebo->ID()));
    button->neverLocked = false;
    button->SetFurniData(gazebo, 1, false);
    EXPECT_TRUE(button->lockImage->activeSelf());
    EXPECT_FALSE(button->priceContainer->activeSelf());
    EXPECT_FALSE(button->furniImage->enabled());
    EXPECT_FALSE(button->canBeBought);
    Tap(button);
    RunFor(1.0f);
    EXPECT_FALSE(Showing(BuyFurniUI::kWindowId));

    // Owning one piece makes the decoration discovered. The button gets its data again, and the
    // lock is gone.
    Inventory().AddDecoration(gazebo->ID(), 1);
    button->SetFurniData(gazebo, 1, false);
    EXPECT_FALSE(button->lockImage->activeSelf());
    EXPECT_TRUE(button->priceContainer->activeSelf());
    EXPECT_TRUE(button->canBeBought);
    button->neverLocked = true;
    button->SetFurniData(Deco("Decorations/Hammock"), 1, false);
    EXPECT_FALSE(button->lockImage->activeSelf());
    EXPECT_EQ(button->currentAmountText->text(), "1");
    // An amount of 0 shows as an empty label, not as "0".
    button->UpdateFurniData(0);
    EXPECT_EQ(button->currentAmountText->text(), "");
}

// ---------------- window ----------------

TEST_F(FurniStoreWindowTest, TheStoreCharacterComesOnlyAfterTheFirstFurniture) {
    FurniStoreUI* window = FurniWindow();
    CharacterInStoreUI* character = window->characterInStore.get();
    // Read before the window opens, so it is the resting position that later checks compare
    // against.
    const engine::Vector2 home =
        engine::ui::RectTransform::Ensure(character->gameObject())->anchoredPosition();
    const engine::Vector2 target{character->targetPosition.x, character->targetPosition.y};
    // Reads the position anew at each call, so the checks below see the character as it moves.
    auto at = [&] { return character->myCharacterRect()->anchoredPosition(); };
    menus->ShowWindow(FurniStoreUI::kWindowId, false);
    // Runs past the moment at which the character has arrived in the second half of the test, so
    // staying at home here means that it never set out.
    RunFor(1.1f);
    EXPECT_EQ(at(), home);
    Close();

    SunnyAcreTutorial::SetHasBoughtFirstFurni(true);
    menus->ShowWindow(FurniStoreUI::kWindowId, false);
    // Sampled at 0.45, 1.05, 2.95 and 3.65 seconds after opening: still at home, arrived, still
    // there, and home again. These points bracket the delay, the stay and the return, so changed
    // timings in the window need new samples here.
    RunFor(0.45f);
    EXPECT_EQ(at(), home);
    RunFor(0.6f);
    EXPECT_EQ(at(), target);
    RunFor(1.9f);
    EXPECT_EQ(at(), target);
    RunFor(0.7f);
    EXPECT_EQ(at(), home);
}

TEST_F(FurniStoreWindowTest, OpeningClearsTheFeatureBadgeAndShowsTicketsGemsAndTheCountdown) {
    const std::string feature = engine::Resources::Load<FeatureData>("Items/Features/FurniStore")->ID();
    // The badge must exist before the window opens, otherwise its absence afterwards would prove
    // nothing.
    InGameNotificationsManager::Instance()->CreateNotification(feature,
                                                               std::string(InGameNotificationTags::FEATURE));
    SetGems(7);
    CurrencyManager::Instance()->UpdateFurniTickets(12);
    Open(FurniStoreUI::kWindowId);
    EXPECT_FALSE(InGameNotificationsManager::Instance()->ExistNotification(feature));
    EXPECT_EQ(FurniWindow()->ticketsAmount->text(), "12");
    EXPECT_EQ(FurniWindow()->gemsAmount->text(), std::to_string(CurrencyManager::Instance()->RealGems()));
    // The tick is delivered by hand, so the label can be checked for an exact value: 3725 seconds
    // read as 01:02:05.
    FurniWindow()->OnTimerUpdate(3725);
    EXPECT_EQ(FurniWindow()->remainingTime->text(), "01:02:05");
    EXPECT_EQ(FurniWindow()->fencesContainer->maxPagesText->text(), "0");
    EXPECT_EQ(FurniWindow()->pathsContainer->maxPagesText->text(), "0");
}

TEST_F(FurniStoreWindowTest, ACompletedRefreshVideoDrawsANewOfferAndRestartsTheCountdown) {
    SunnyAcreTutorial::SetHasBoughtFirstFurni(true);
    Open(FurniStoreUI::kWindowId);
    ASSERT_TRUE(FurniWindow()->refreshByAdButton->activeSelf());
    // Kept to show that a video closed without a reward doesn't move the reload time.
    const engine::DateTime reload = furni->FurnitureStoreReload();

    AdMediation::testMode().closeWithoutReward = true;
    const std::vector<std::string> before = Stock();
    FurniWindow()->RefreshStoreByAD();
    FinishVideo();
    // Waits long enough that a reward arriving late would be noticed too.
    RunFor(5.0f);  // no reward comes: nothing is given
    EXPECT_EQ(Stock(), before);
    EXPECT_EQ(furni->FurnitureStoreReload(), reload);
    EXPECT_TRUE(FurniWindow()->refreshByAdButton->activeSelf());

    AdMediation::testMode().closeWithoutReward = false;
    // Moves the clock ten minutes on, so a countdown restarted from now differs from one that kept
    // its old end time.
    SetDeviceClock(engine::SystemClock::Now().AddSeconds(600), engine::SystemClock::UtcOffset());
    FurniWindow()->RefreshStoreByAD();
    FinishVideo();
    // The new countdown runs 14400 seconds, four hours, from the current time and not from the
    // previous reload time.
    EXPECT_EQ(furni->FurnitureStoreReload(), NTimeManager::CurrentTime().AddSeconds(14400));
    EXPECT_THAT(Row(), ElementsAreArray(Stock()));
    // The video refresh is used up: the button disappears and the controller's flag is off as
    // well.
    EXPECT_FALSE(FurniWindow()->refreshByAdButton->activeSelf());
    EXPECT_FALSE(furni->canRefreshFurnistoreByAD);
}

}  // namespace
}  // namespace stores_test
