/*
 * Drives gem purchases from the store through crediting and saving to the gem counter, using a
 * simulated store whose outcomes the tests choose in advance. A bought pack goes straight into the
 * real balance, while the counter holds the same amount back and lets it through share by share as
 * the particles land. The tests therefore compare three figures: the real gems, the shown gems and
 * the held remainder. Other cases restart the engine between payment and confirmation, where the
 * list of credited transactions decides whether a replayed purchase still pays.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/save/SaveManager.h"
#include "economy/stores/SeedStoreManager.h"
#include "economy/wallet/CurrencyManager.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Object.h"
#include "engine/services/Purchasing.h"
#include "engine/storage/Files.h"
#include "engine/storage/PlayerPrefs.h"
#include "services/purchases/GemPackFlight.h"
#include "tests/services/purchases/PurchasesFixture.h"

namespace {

using engine::services::Purchasing;
using purchases_test::PurchasesTest;

// Each share is a sixth of the pack rounded down, and the last one also takes the remainder: 100 /
// 6 is 16, so five shares of 16 leave 20. Packs smaller than six give one gem per share, and an
// empty pack gives no shares.
TEST(GemPackShares, APackArrivesInAtMostSixSharesWithTheRestLast) {
    const std::vector<std::pair<int32_t, std::vector<int32_t>>> cases = {
        {0, {}},
        {1, {1}},
        {3, {1, 1, 1}},
        {6, {1, 1, 1, 1, 1, 1}},
        {7, {1, 1, 1, 1, 1, 2}},
        {100, {16, 16, 16, 16, 16, 20}},
    };
    // The amount is printed on failure so that the broken row can be told from the others.
    for (const auto& [amount, shares] : cases) EXPECT_EQ(GemPackFlight::Shares(amount), shares) << amount;
}

TEST_F(PurchasesTest, PricesAreTheStoresOnceReadyAndZeroBeforeOrWhenUnknown) {
    Purchasing::testMode().prices = {{"pack3", "0,99 €"}, {"pack100", "9,99 €"}};
    Purchasing::testMode().unknownProducts = {"pack7"};
    // Initialization takes half a second here, so the checks before RunFor meet a store that is
    // still starting, and the 0.6 seconds run later are enough to finish it.
    Purchasing::testMode().initSeconds = 0.5f;
    auto* manager = Manager();
    EXPECT_EQ(manager->GetProductPrice("pack3"), "0");
    ExpectLog("Cant get product if Purchases In App is not initialized");
    EXPECT_FALSE(manager->BuyProduct("pack3"));

    RunFor(0.6f);
    ASSERT_TRUE(manager->IsInitialized());
    EXPECT_EQ(manager->GetProductPrice("pack3"), "0,99 €");
    EXPECT_EQ(Entry("pack100").localizedPriceString, "9,99 €");
    EXPECT_EQ(Entry("pack7").localizedPriceString, "");  // the store did not return it
    EXPECT_EQ(manager->GetProductPrice("pack7"), "0");
    ExpectLog("Cant get product price, product with id: pack7 not found");
    // Asking for the manager again must give the same object and must not initialize the store a
    // second time.
    EXPECT_EQ(Manager(), manager);
    EXPECT_EQ(Purchasing::initializeCalls(), 1);
}

TEST_F(PurchasesTest, BuyProductStartsOnlyOfferedProductsOfAReadyStore) {
    Purchasing::testMode().unknownProducts = {"pack7"};
    Purchasing::testMode().unavailableProducts = {"pack100"};
    // With initialization failing, the refusal below comes from the store's state and not from the
    // product, since pack3 is neither unknown nor unavailable.
    Purchasing::testMode().failInitialization = engine::services::InitializationFailureReason::AppNotKnown;
    auto* failed = Manager();
    RunFrames(2);
    ExpectLog("Failed initialization: AppNotKnown");
    EXPECT_FALSE(failed->BuyProduct("pack3"));

    // A failed initialization is left behind by starting afresh. The product settings are set
    // again, while failInitialization is not touched: ReadyManager expects the restart to have
    // cleared it.
    Restart();
    Purchasing::testMode().unknownProducts = {"pack7"};
    Purchasing::testMode().unavailableProducts = {"pack100"};
    auto* manager = ReadyManager();
    // Three reasons to refuse are tried in turn: a product the store did not return, one it
    // returned as unavailable, and an id that is not in the catalogue. The counter of started
    // purchases proves that none of them reached the store.
    EXPECT_FALSE(manager->BuyProduct("pack7"));
    EXPECT_FALSE(manager->BuyProduct("pack100"));
    EXPECT_FALSE(manager->BuyProduct("nothing"));
    EXPECT_EQ(Purchasing::purchasesStarted(), 0);
    EXPECT_TRUE(manager->BuyProduct("pack3"));
    EXPECT_EQ(Purchasing::purchasesStarted(), 1);
}

TEST_F(PurchasesTest, ABoughtPackIsSavedAtOnceAndTheCounterFollowsTheFlight) {
    ReadyManager();
    auto view = MakeView("GemPage");
    RunFrames(1);
    const int32_t before = Gems();
    Purchasing::testMode().purchaseSeconds = 0.2f;
    view.page->BuyProduct(Entry("pack100"));
    EXPECT_TRUE(view.loading->activeSelf());
    // The purchase takes 0.2 seconds, so 0.25 is just past its end yet early enough that no share
    // has landed; the held amount below is still the full 100.
    RunFor(0.25f);
    EXPECT_FALSE(view.loading->activeSelf());
    // Credited and on disk before the store heard back, and confirmed.
    EXPECT_EQ(Gems(), before + 100);
    EXPECT_TRUE(Purchasing::pendingPurchases().empty());
    EXPECT_EQ(CurrencyManager::Instance()->HeldShownGems(), 100);

    int32_t released = 0;
    std::vector<int32_t> steps;
    // Runs frame by frame until nothing is held. A change in the held amount is recorded as one
    // step, so two shares landing in the same frame would merge into one entry and fail the
    // comparison with the list of shares.
    while (CurrencyManager::Instance()->HeldShownGems() > 0) {
        RunFrames(1);
        // The counter never runs ahead of what has arrived.
        ASSERT_LE(Shown(), before + 100 - CurrencyManager::Instance()->HeldShownGems());
        const int32_t now = 100 - CurrencyManager::Instance()->HeldShownGems();
        if (now != released) steps.push_back(now - released);
        released = now;
        // Ends the loop with a failure if a share gets stuck, instead of spinning forever.
        ASSERT_LT(engine::Time::time(), 20.0f);
    }
    EXPECT_EQ(steps, (std::vector<int32_t>{16, 16, 16, 16, 16, 20}));
    // The shown number may still be counting up when the last share lands, so it gets a second to
    // catch up.
    RunFor(1.0f);
    EXPECT_EQ(Shown(), before + 100);
}

TEST_F(PurchasesTest, TwoViewsCreditAPackOnceAndOneOfThemFliesIt) {
    ReadyManager();
    auto first = MakeView("GemPage");
    auto second = MakeView("GemStore");
    RunFrames(1);
    const int32_t before = Gems();
    second.page->BuyProduct(Entry("pack7"));
    RunFrames(2);
    EXPECT_EQ(Gems(), before + 7);
    EXPECT_FALSE(first.loading->activeSelf());
    EXPECT_FALSE(second.loading->activeSelf());
    // Both pages hear of the purchase, but holding exactly 7 and not 14 shows that one of them
    // took on the flight.
    EXPECT_EQ(CurrencyManager::Instance()->HeldShownGems(), 7);
    RunFor(3.0f);
    EXPECT_EQ(CurrencyManager::Instance()->HeldShownGems(), 0);
    EXPECT_EQ(Shown(), before + 7);
    EXPECT_EQ(Gems(), before + 7);
}

TEST_F(PurchasesTest, AViewGoneMidFlightLetsTheRestThroughAndIsNotCalledAgain) {
    ReadyManager();
    auto view = MakeView("GemPage");
    RunFrames(1);
    const int32_t before = Gems();
    view.page->BuyProduct(Entry("pack100"));
    // Long enough for the flight to have begun and short enough that part of the pack is still in
    // the air, which the next assertion makes sure of.
    RunFor(0.15f);
    ASSERT_GT(CurrencyManager::Instance()->HeldShownGems(), 0);
    engine::Object::Destroy(view.page->gameObject());
    RunFrames(1);
    // Gems held for a flight that no longer exists would stay hidden from the counter, so
    // destroying the page has to release them within a frame.
    EXPECT_EQ(CurrencyManager::Instance()->HeldShownGems(), 0);
    RunFor(1.0f);
    EXPECT_EQ(Shown(), before + 100);

    // The next purchase reaches no destroyed view; nobody flies it, so the counter counts up.
    ASSERT_TRUE(Manager()->BuyProduct("pack3"));
    RunFrames(2);
    EXPECT_EQ(Gems(), before + 103);
    EXPECT_EQ(CurrencyManager::Instance()->HeldShownGems(), 0);
    // No handler is left on the event, so the destroyed page has unsubscribed itself.
    EXPECT_EQ(Manager()->OnProductPurchased.HasHandlers(), false);
}

TEST_F(PurchasesTest, RestoringAsksTheStoreOnlyOnApplePlatforms) {
    // No frame has run since the manager was first asked for, so the store is not ready and the
    // call ends in a log message.
    Manager()->RestorePurchases();
    ExpectLog("Cant restore purchases if Purchases in App Manager is not initialzied");
    ReadyManager();
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    Manager()->RestorePurchases();
    EXPECT_EQ(Purchasing::restoreCalls(), 0);
    engine::Application::SetPlatform(engine::RuntimePlatform::IPhonePlayer);
    Manager()->RestorePurchases();
    RunFrames(2);
    EXPECT_EQ(Purchasing::restoreCalls(), 1);
    ExpectLog(
        "RestorePurchases continuing: True. If no further messages, no purchases available to restore.");
}

TEST_F(PurchasesTest, AFailedOrRefusedPurchaseHidesTheLoadingScreenAndPaysNothing) {
    auto view = MakeView("GemPage");
    RunFrames(1);
    // Refused: the store is not ready yet.
    view.page->BuyProduct(Entry("pack3"));
    EXPECT_FALSE(view.loading->activeSelf());
    EXPECT_TRUE(view.refused->activeSelf());
    // Gives the store time to become ready, so the purchases below get past the refusal and fail
    // in the store instead.
    RunFrames(2);

    const int32_t before = Gems();
    for (auto outcome : {Purchasing::Outcome::Fail, Purchasing::Outcome::Cancel}) {
        // Without clearing, the messages of the failed purchase would also satisfy the checks for
        // the cancelled one.
        ClearLog();
        Purchasing::testMode().nextOutcome = outcome;
        view.page->BuyProduct(Entry("pack3"));
        EXPECT_TRUE(view.loading->activeSelf());
        // The notice from the earlier refusal must disappear once a new attempt is accepted.
        EXPECT_FALSE(view.refused->activeSelf());
        RunFrames(2);
        EXPECT_FALSE(view.loading->activeSelf());
        ExpectLog("Purchase failed");
        ExpectLog("OnPurchaseFailed: FAIL. Product: 'pack3'");
    }
    EXPECT_EQ(Gems(), before);
    EXPECT_EQ(CurrencyManager::Instance()->HeldShownGems(), 0);
}

TEST_F(PurchasesTest, ExchangeTakesTheLastGemForCoinsThenRefuses) {
    // UpdateGems takes a difference, so this sets the balance to exactly one gem whatever it was
    // before.
    CurrencyManager::Instance()->UpdateGems(1 - Gems());
    const int32_t coins = CurrencyManager::Instance()->RealCoins();
    auto view = MakeView("GemPage");
    view.page->ChangeGemsForCoins();
    EXPECT_EQ(Gems(), 0);
    // With no seed store in the scene the exchange pays 100 coins per gem.
    EXPECT_EQ(CurrencyManager::Instance()->RealCoins(), coins + 100);
    view.page->ChangeGemsForCoins();
    EXPECT_EQ(Gems(), 0);
    EXPECT_EQ(CurrencyManager::Instance()->RealCoins(), coins + 100);
}

TEST_F(PurchasesTest, ExchangeGivesTheSeedStoreDatasRate) {
    auto* store = engine::GameObject::Create("SeedStore")->AddComponent<SeedStoreManager>();
    store->storeData = std::make_shared<SeedStoreData>();
    // Differs from the 100 coins paid without store data, so the test passes only if the rate is
    // read from the data.
    store->storeData->coinsToGiveForGem = 37;
    CurrencyManager::Instance()->UpdateGems(2 - Gems());
    const int32_t coins = CurrencyManager::Instance()->RealCoins();
    MakeView("GemPage").page->ChangeGemsForCoins();
    EXPECT_EQ(Gems(), 1);
    EXPECT_EQ(CurrencyManager::Instance()->RealCoins(), coins + 37);
}

TEST_F(PurchasesTest, QuittingMidFlightKeepsThePack) {
    ReadyManager();
    auto view = MakeView("GemPage");
    RunFrames(1);
    const int32_t before = Gems();
    view.page->BuyProduct(Entry("pack100"));
    RunFor(0.15f);
    ASSERT_GT(CurrencyManager::Instance()->HeldShownGems(), 0);
    // The restart cuts the flight short. The balance was credited before the flight began, so
    // nothing is lost, and the counter starts at the full amount because no gems are held any
    // more.
    Restart();
    EXPECT_EQ(Gems(), before + 100);
    ReadyManager();
    EXPECT_EQ(Gems(), before + 100);
    EXPECT_EQ(Shown(), before + 100);
}

TEST_F(PurchasesTest, AKillBeforeTheConfirmationReplaysThePurchaseWithoutPayingTwice) {
    ReadyManager();
    const int32_t before = Gems();
    // The gems are paid but the store is not told, which leaves the transaction pending.
    Purchasing::testMode().dieBeforeConfirm = true;
    ASSERT_TRUE(Manager()->BuyProduct("pack7"));
    RunFrames(2);
    EXPECT_EQ(Gems(), before + 7);
    ASSERT_EQ(Purchasing::pendingPurchases().size(), 1u);

    Restart();
    ReadyManager();
    EXPECT_EQ(Gems(), before + 7);
    // The replay is recognised by its transaction id: it pays nothing, but it is confirmed, so the
    // store stops sending it.
    EXPECT_TRUE(Purchasing::pendingPurchases().empty());
    ExpectLog("was already credited");
}

TEST_F(PurchasesTest, APackWithoutCatalogueEntryWaitsUntilABuildShipsIt) {
    // Bought through a build whose catalogue had the pack; the store hands it to this one.
    const auto pendingFile =
        std::filesystem::path(engine::Files::PersistentDataPath()) / Purchasing::PendingFileName;
    // Written before the manager is first asked for, so the store finds the purchase waiting when
    // it starts.
    engine::Files::WriteAllTextAtomic(pendingFile,
                                      R"([{"productId":"pack50","transactionId":"TX-1","receipt":"{}"}])");
    const int32_t before = Gems();
    ReadyManager();
    ExpectLog("Store product with id: pack50 was not found");
    EXPECT_EQ(Gems(), before);
    EXPECT_EQ(Purchasing::pendingPurchases().size(), 1u);

    Restart();
    WriteCatalogue(R"([{"Id":"pack3","amount":3},{"Id":"pack50","amount":50}])");
    ReadyManager();
    EXPECT_EQ(Gems(), before + 50);
    EXPECT_TRUE(Purchasing::pendingPurchases().empty());

    // A third start shows that the 50 gems were paid once and that the purchase does not come
    // back.
    Restart();
    ReadyManager();
    EXPECT_EQ(Gems(), before + 50);
}

// A catalogue fault never takes gems: the purchase stays with the store for a right catalogue.
TEST_F(PurchasesTest, APackWithANegativeAmountTakesNothingAndStaysUnconfirmed) {
    WriteCatalogue(R"([{"Id":"pack3","amount":3},{"Id":"packBad","amount":-50}])");
    Restart();
    const auto view = MakeView("Gems");
    ReadyManager();
    const int32_t before = Gems();
    view.page->BuyProduct(Entry("packBad"));
    RunFrames(2);
    ExpectLog("Gem pack packBad has a negative amount (-50); its purchase is left unconfirmed",
              engine::LogType::Error);
    EXPECT_EQ(Gems(), before);
    EXPECT_EQ(Shown(), before);
    EXPECT_FALSE(view.loading->activeSelf());
    // The transaction must be neither confirmed nor marked as credited. Either would stop a later
    // start with a corrected catalogue from paying the pack.
    EXPECT_EQ(Purchasing::pendingPurchases().size(), 1u);
    EXPECT_FALSE(TesseraFramework::InAppPurchasingManager::IsCredited(
        Purchasing::pendingPurchases().at(0).transactionID));
}

// The list that guards against paying a pack twice is kept when damaged, and what it still
// shows keeps guarding: a replayed purchase from before the damage is not paid again.
TEST_F(PurchasesTest, AnUnreadableCreditedListIsKeptAsideAndStillGuards) {
    // The array breaks off after its second id and ends in a control character, so it is not valid
    // JSON. That character stands in an ordinary literal because a raw string would keep the
    // escape as text.
    const std::string damaged = R"(["TX-1","TX-2",)"
                                "\x01";
    DuvorOvudoreva::SaveManager::SetPersistentVariable(std::string("Currency"),
                                                       std::string("CreditedGemPacks"), damaged);
    const auto pendingFile =
        std::filesystem::path(engine::Files::PersistentDataPath()) / Purchasing::PendingFileName;
    engine::Files::WriteAllTextAtomic(pendingFile,
                                      R"([{"productId":"pack7","transactionId":"TX-1","receipt":"{}"}])");
    const int32_t before = Gems();
    ReadyManager();
    ExpectLog("was already credited");
    EXPECT_EQ(Gems(), before);
    EXPECT_TRUE(Purchasing::pendingPurchases().empty());

    // The copy set aside is expected in the folder of the preferences file, with the damaged text
    // unchanged.
    const auto folder = std::filesystem::path(engine::PlayerPrefs::FilePath()).parent_path();
    std::vector<std::string> kept;
    for (const auto& name : engine::Files::ListFiles(folder))
        if (name.starts_with("CreditedGemPacks.damaged-")) kept.push_back(name);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(engine::Files::ReadAllText(folder / kept[0]).value_or(""), damaged);

    // A new purchase must still be credited, and afterwards both ids rescued from the damaged text
    // must still count as credited.
    ASSERT_TRUE(Manager()->BuyProduct("pack3"));
    RunFrames(2);
    EXPECT_EQ(Gems(), before + 3);
    EXPECT_TRUE(TesseraFramework::InAppPurchasingManager::IsCredited("TX-1"));
    EXPECT_TRUE(TesseraFramework::InAppPurchasingManager::IsCredited("TX-2"));
}

}  // namespace
