/*
 * Exercises shops that sell catalogue products and services, from the price rules through a
 * purchase to the saved balance and the analytics trail. Several tests build a small catalogue in
 * code, list its ids in a store, and compare price, gold, owned units and events. Two others work
 * on assets: the shipped catalogue with its store, and a temporary folder that has no catalogue at
 * first. The closing tests need no fixture and cover the text and event subscriptions of one store
 * object entry. Within a test the balance, owned units and event trail carry over from step to
 * step, so the order of the calls matters.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <limits>
#include <set>
#include <thread>
#include <vector>

#include "core/save/SaveManager.h"
#include "economy/framework/NStoreObject.h"
#include "economy/framework/StoreObjectData.h"
#include "economy/framework/TradingManager.h"
#include "economy/framework/TransactionManager.h"
#include "economy/wallet/CurrencyManager.h"
#include "engine/storage/Files.h"
#include "engine/storage/Resources.h"
#include "engine/testing/AssetFolder.h"
#include "presentation/localisation/Localization.h"
#include "tests/economy/framework/FrameworkFixture.h"

namespace {

using namespace framework_test;
using engine::DateTime;

// Stores built here hold product ids, not products. A test may therefore edit the catalogue after
// building a store, and the store's next answer follows the edit.
class TradingTest : public FrameworkTest {
protected:
    static DateTime Now() { return NTimeManager::CurrentTime(); }
    // A store of the given product ids with `shown` offers.
    static NStoreObject Store(std::vector<int32_t> ids) {
        NStoreObject store(4);
        store.storeName = "Test";
        store.itemIds = std::move(ids);
        // Modifiers are matched to items by position, so this list must be as long as itemIds. It
        // is sized from the store's own list because `ids` has just been moved from.
        store.modifiers.arrayModifiers.resize(store.itemIds.size());
        return store;
    }
};

// With two modifiers in force, availability and price come from different ends of the list. The
// first one is not on offer, so the product is unavailable. The last one sets the price at 100 *
// 0.5 = 50, and EvaluateModifiers answers with its index, 1.
TEST_F(TradingTest, AvailabilityFollowsTheFirstModifierAndThePriceTheLast) {
    auto catalogue = Catalogue({100});
    ProductObject& product = catalogue->Products[0];
    EXPECT_TRUE(product.isAvailable(Now()));
    EXPECT_EQ(product.GetPurchasePrice(Now()), 100);
    product.modifiers = {Factor(1.0f, false), Factor(0.5f)};  // A, then B
    EXPECT_FALSE(product.isAvailable(Now()));
    EXPECT_EQ(product.GetPurchasePrice(Now()), 50);
    EXPECT_EQ(product.EvaluateModifiers(Now()), 1);
    // With no modifiers left, the product's own flag decides.
    product.available = false;
    product.modifiers.clear();
    EXPECT_FALSE(product.isAvailable(Now()));
}

// Per-position modifiers beat store-wide ones, which beat the product's own.
TEST_F(TradingTest, ThePriceChainOfAStorePosition) {
    auto catalogue = Catalogue({100, 60});
    catalogue->Products[1].modifiers = {Factor(0.8f)};
    NStoreObject store = Store({0, 1});
    store.storeModifier = {Factor(0.5f)};
    // Only position 0 gets a rule of its own, so it costs 100 * 2 = 200. Position 1 falls back to
    // the store-wide factor, 60 * 0.5 = 30. The levels replace each other and are not multiplied
    // together: with the product's own 0.8 included, the result would be 24.
    store.modifiers.arrayModifiers[0].modifiers = {Factor(2.0f)};
    EXPECT_EQ(store.getPrice(0, Now(), true), 200) << "own modifier";
    EXPECT_EQ(store.getPrice(1, Now(), true), 30) << "store-wide";
    // A modifier that is not on offer still ends the search. The price becomes the plain 100, not
    // the store-wide 50, and the position counts as unavailable.
    store.modifiers.arrayModifiers[0].modifiers = {Factor(2.0f, false)};
    EXPECT_EQ(store.getPrice(0, Now(), true), 100) << "own modifier not on offer: the plain cost";
    EXPECT_FALSE(store.IsAvailable(0, Now(), true));
    store.storeModifier.clear();
    // With the store-wide rule gone, the product's own factor finally applies: 60 * 0.8 = 48.
    EXPECT_EQ(store.getPrice(1, Now(), true), 48) << "the product's own";
    catalogue->Products[1].modifiers = {Factor(0.8f, false)};
    EXPECT_EQ(store.getPrice(1, Now(), true), 60) << "the product not on offer by its own: the plain cost";
    // The modifier is found even though it is not on offer, and the pointer leads into the
    // catalogue itself rather than to a copy.
    EXPECT_EQ(store.GetModifier(1, Now(), true), &catalogue->Products[1].modifiers[0]);
}

// Three numberings meet here: the id in indexProducts, the position in the catalogue and the
// position in the store. Id 7 stands third in indexProducts, so it names Products[2], and in this
// store it sits at position 1.
TEST_F(TradingTest, LookUpsByIdPositionNameAndGuid) {
    auto catalogue = Catalogue({10, 20, 30, 40, 50, 60, 70, 80});
    catalogue->indexProducts = {5, 6, 7, 12, 13, 14, 15, 16};
    NStoreObject store = Store({12, 7});
    EXPECT_EQ(catalogue->GetProduct(7), &catalogue->Products[2]);
    EXPECT_EQ(store.GetInventoryItem(1), &Item(2));
    // Starts at a value no look-up below returns, so an output that was never written would show.
    int32_t index = -9;
    EXPECT_EQ(store.GetProductByInventoryID(eInventoryType::Items, 2, index), &catalogue->Products[2]);
    // A store's look-ups report the position within the store. The catalogue's look-up by name
    // further down reports the product id instead: Products[4] gives 13.
    EXPECT_EQ(index, 1);
    EXPECT_EQ(store.GetProductByGUID(Item(3).SaveManagerId(), index), &catalogue->Products[3]);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(catalogue->GetProductByName(Item(4).objectName, index), &catalogue->Products[4]);
    EXPECT_EQ(index, 13);
    EXPECT_EQ(catalogue->GetProductByGUID(engine::Guid::NewGuid(), index), nullptr);
    // A miss returns null and also sets the index to -1, so an earlier result does not linger in
    // it.
    EXPECT_EQ(index, -1);
    EXPECT_EQ(catalogue->GetCurrency(5, true), engine::Guid(kGold));
    // Turning off the default makes the product's own currency text count, and that text cannot be
    // parsed as a GUID.
    catalogue->Products[0].defaultCurrency = false;
    catalogue->Products[0].currency = "not a guid";
    EXPECT_EQ(catalogue->GetCurrency(5, true), engine::Guid(kGold))
        << "an unparsable currency pays in the default";
    EXPECT_EQ(catalogue->Products[0].CurrencyGuid(), engine::Guid(kGold));
}

// Each row gives the units owned, the amount to sell, the expected answer and what is left.
// Selling 3 of 5 pays 30 gold, from 100 to 130. Selling more than is owned or a negative amount
// changes nothing, while selling zero units succeeds without effect.
TEST_F(TradingTest, SellingBackChecksUnitsAmountAndCurrency) {
    auto catalogue = Catalogue({10, 10, 10});
    SetGold(100);
    const struct {
        int32_t owned, amount;
        bool sold;
        int32_t ownedAfter, gold;
    } cases[] = {
        {2, 3, false, 2, 100},
        {5, 3, true, 2, 130},
        {5, -2, false, 5, 100},
        {0, 0, true, 0, 100},
    };
    for (const auto& c : cases) {
        // Gold and units are set again for each row, so no row depends on the one before it.
        SetGold(100);
        SetOwned(2, c.owned);
        EXPECT_EQ(catalogue->Products[2].SellItem(c.amount), c.sold) << c.owned << " " << c.amount;
        EXPECT_EQ(Owned(2), c.ownedAfter);
        EXPECT_EQ(Gold(), c.gold);
    }
    // A currency the save store does not define: nothing is sold for nothing.
    catalogue->defualtCurrency = engine::Guid::NewGuid().ToString();
    // The units must survive as well: a sale that cannot be paid out may not take the item first.
    SetOwned(2, 5);
    EXPECT_FALSE(catalogue->Products[2].SellItem(1));
    EXPECT_EQ(Owned(2), 5);
}

TEST_F(TradingTest, BuyingChargesDeliversAndReportsInOrder) {
    StartAnalytics();
    Catalogue({40});
    NStoreObject store = Store({0});
    // The limit is raised above the quantity bought, so that only the balance can refuse the first
    // attempt: 3 * 40 = 120 against 100 gold.
    Item(0).topAmmountLimit = 5;
    SetOwned(0, 0);
    SetGold(100);
    EXPECT_FALSE(store.buyProduct(0, 3));
    EXPECT_EQ(Gold(), 100);
    EXPECT_EQ(Owned(0), 0);
    EXPECT_TRUE(EventTrail().empty()) << "a refusal sends nothing";

    // Exactly the price: a balance that drops to zero is still enough.
    SetGold(120);
    EXPECT_TRUE(store.buyProduct(0, 3));
    EXPECT_EQ(Gold(), 0);
    EXPECT_EQ(Owned(0), 3);
    EXPECT_EQ(EventTrail(), (std::vector<std::string>{"backend:ItemBrought", "engine:Total_Items",
                                                      "engine:ItemBrought", "backend:TotalItems"}));
    // This list holds only the records sent to "engine", so its positions differ from the combined
    // trail above: 0 is Total_Items and 1 is ItemBrought.
    const auto records = engine::services::AnalyticsLog::Records("engine");
    EXPECT_EQ(records[1].data["TotalItems"], 0) << "counts what was owned before the purchase";
    // The balance is reported as it was before the charge, 120 and not 0.
    EXPECT_EQ(records[0].data["Money"], 120);
    // Puts the limit back to 1. The EXPECT checks above do not leave the test when they fail, so
    // this line is still reached after a failed one.
    Item(0).topAmmountLimit = 1;
}

// Goes through the reasons for a refusal other than the balance, then confirms once at the end
// that none of them took gold, delivered a unit or sent an event.
TEST_F(TradingTest, PurchasesAreRefusedWithoutTrace) {
    StartAnalytics();
    auto catalogue = Catalogue({10, 10});
    NStoreObject store = Store({0, 1});
    // Far more than any row costs, so a lack of gold cannot be what refuses a purchase.
    SetGold(1000);
    const struct {
        const char* name;
        int32_t product, quantity;
    } cases[] = {
        {"not listed", 7, 1},
        {"negative quantity", 1, -2},
        {"past the limit", 1, 2},
    };
    for (const auto& c : cases) EXPECT_FALSE(store.buyProduct(c.product, c.quantity)) << c.name;
    catalogue->Products[0].available = false;
    EXPECT_FALSE(store.buyProduct(0, 1)) << "not on offer";
    // One unit owned already fills the limit of this item, so even a quantity of 1 is refused.
    SetOwned(1, 1);
    EXPECT_FALSE(store.buyProduct(1, 1)) << "a unique item already owned";
    EXPECT_EQ(Gold(), 1000);
    EXPECT_EQ(Owned(0), 0);
    EXPECT_TRUE(EventTrail().empty());
    EXPECT_EQ(store.GetAvailableProducts(Now()).size(), 0u) << "the owned one and the unavailable one";
}

// A price rule that goes below zero or out of the numbers would pay the buyer or give the item
// away: such a purchase is refused, with a clear error, for products and services alike.
TEST_F(TradingTest, APriceThatIsNegativeOrNotANumberRefusesThePurchase) {
    StartAnalytics();
    auto catalogue = Catalogue({100});
    catalogue->Services.push_back(ServiceObject{});
    catalogue->Services[0].name = "Skip";
    catalogue->Services[0].costAmmount = 100;
    // Services use the same scheme as products: an id listed in indexServices and in the store,
    // with a modifier list matched by position.
    catalogue->indexServices = {0};
    NStoreObject store = Store({0});
    store.servicesIds = {0};
    store.servicesModifiers.arrayModifiers.resize(1);
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* name;
        bool additive;
        float amount;
    } cases[] = {
        {"below zero by an addition", true, -140.0f},
        {"below zero by a factor", false, -0.4f},
        {"not a number", false, std::numeric_limits<float>::quiet_NaN()},
        {"minus infinity", true, -inf},
        {"plus infinity", false, inf},
    };
    // The same broken rule is put on the product and on the service, both with a plain cost of
    // 100. Adding -140 gives -40, and so does the factor -0.4. NaN needs its own row because every
    // ordered comparison with it is false, so a plain test for a price below zero would let it
    // pass.
    for (const auto& c : cases) {
        NEconomyModifier m;
        // This flag selects which of the two amounts is used, so the row's number goes into the
        // field that matches it.
        m.costAdditive = c.additive;
        (c.additive ? m.costAdditiveAmount : m.costPriceMultiplier) = c.amount;
        store.modifiers.arrayModifiers[0].modifiers = {m};
        store.servicesModifiers.arrayModifiers[0].modifiers = {m};
        SetGold(100);
        EXPECT_FALSE(store.buyProduct(0, 1)) << c.name;
        ExpectLog("The price of " + catalogue->Products[0].GetName() +
                      " in the store Test is negative or not a number; it cannot be bought",
                  engine::LogType::Error);
        EXPECT_FALSE(store.buyService(0, 1)) << c.name;
        ExpectLog(
            "The price of the service Skip in the store Test is negative or not a number; it cannot be "
            "bought",
            engine::LogType::Error);
        EXPECT_EQ(Gold(), 100) << c.name;
        EXPECT_EQ(Owned(0), 0) << c.name;
    }
    // Checked before the sound purchase below, whose two events must be the only ones in the
    // trail.
    EXPECT_TRUE(EventTrail().empty());

    // A sound price: the service is charged and reported, and delivers no item.
    store.servicesModifiers.arrayModifiers[0].modifiers = {Factor(0.25f)};
    EXPECT_FALSE(store.buyService(0, 5)) << "125 is more than the balance";
    // The factor makes one service cost 100 * 0.25 = 25, so four of them take exactly the 100
    // gold.
    EXPECT_TRUE(store.buyService(0, 4));
    EXPECT_EQ(Gold(), 0);
    EXPECT_EQ(Owned(0), 0);
    EXPECT_EQ(EventTrail(),
              (std::vector<std::string>{"backend:ServiceBrought", "engine:Skip_ServiceBrought"}));
}

// The saved balances themselves; the wallet raises nothing, though it reads what was charged.
TEST_F(TradingTest, WalletChargesAreTheSavedBalancesWithoutWalletEvents) {
    CurrencyManager* wallet = CurrencyManager::Instance();
    // Counts wallet events for coins and gems together; it has to stay at 0 through every charge
    // below.
    int told = 0;
    wallet->OnRealCoinsUpdate += [&] { ++told; };
    wallet->OnRealGemsUpdate += [&] { ++told; };
    // A balance equal to the price is enough, one coin less is refused, and a negative price is
    // refused instead of adding coins.
    const struct {
        int32_t coins, price;
        bool charged;
        int32_t left;
    } cases[] = {
        {50, 50, true, 0},
        {49, 50, false, 49},
        {10, -5, false, 10},
    };
    for (const auto& c : cases) {
        TransactionManager::Coins(c.coins);
        EXPECT_EQ(TransactionManager::TryChargeCoins(c.price), c.charged) << c.coins << " " << c.price;
        EXPECT_EQ(TransactionManager::Coins(), c.left);
        // The fallback -1 tells a missing variable apart from a balance that really is 0.
        EXPECT_EQ(DuvorOvudoreva::SaveManager::GetPersistentVariable<int32_t>("Currency", "Coins", -1),
                  c.left);
        EXPECT_EQ(wallet->RealCoins(), c.left);
    }
    TransactionManager::Gems(3);
    EXPECT_FALSE(TransactionManager::TryChargeGems(4));
    EXPECT_TRUE(TransactionManager::TryChargeGems(3));
    EXPECT_EQ(TransactionManager::Gems(), 0);
    EXPECT_EQ(wallet->RealGems(), 0);
    EXPECT_EQ(told, 0);
}

// When the selected products disagree on a value, the summary shows 0 and raises the matching
// flag, as with the costs 10 and 12. Applying a value writes it to the products through the
// pointers handed over and clears the flag.
TEST_F(TradingTest, TheEditingSummaryFlagsDisagreements) {
    auto catalogue = Catalogue({10, 12});
    MultipleProductObjects summary({&catalogue->Products[0], &catalogue->Products[1]});
    EXPECT_EQ(summary.costAmmount, 0);
    EXPECT_TRUE(summary.multiple_costAmmount);
    EXPECT_FALSE(summary.multiple_sellAmmount);
    summary.ApplyCostAmmountChanges(15);
    EXPECT_EQ(summary.costAmmount, 15);
    EXPECT_FALSE(summary.multiple_costAmmount);
    EXPECT_EQ(catalogue->Products[1].costAmmount, 15);
}

// The shipped catalogue and store: loaded once, the catalogue in the stores' folder passed over
// quietly, and every id resolving.
TEST_F(TradingTest, ShippedDataIsComplete) {
    // Loads the catalogue and stops the test if there is none, because the checks below
    // dereference it.
    ASSERT_NE(TradingManager::tradingObject(), nullptr);
    ExpectNoErrors();
    ASSERT_EQ(TradingManager::Stores().size(), 1u);
    EXPECT_EQ(TradingManager::GetStoreIndex("Trading Post"), 0);
    // Positions outside the list, above or below, give null. With a single store, 1 is already
    // outside.
    EXPECT_EQ(TradingManager::GetStore(1), nullptr);
    EXPECT_EQ(TradingManager::GetStore(-1), nullptr);
    NStoreObject& store = *TradingManager::GetStore("Trading Post");
    EXPECT_EQ(store.itemIds.size(), 8u);
    EXPECT_FALSE(store.storeModifier.empty());

    std::set<engine::Guid> guids;
    for (const auto& record : *InventoriesRecord::GetInventoryList()) {
        for (auto& item : record->inventoryObjects) {
            // insert reports false in `second` when the GUID is already in the set, so a duplicate
            // is caught at the second item that carries it.
            EXPECT_TRUE(guids.insert(item.SaveManagerId()).second) << item.objectName << ": GUIDs are unique";
            const VariableBase* variable =
                DuvorOvudoreva::SaveManager::GetPersistentVariableBase(item.SaveManagerId());
            // An ASSERT rather than an EXPECT, since the next check reads through this pointer.
            ASSERT_NE(variable, nullptr) << item.objectName << " has a save variable";
            EXPECT_EQ(variable->IdType(), PersistentTypeData::TypeData::Int);
            EXPECT_GE(item.topAmmountLimit, 1) << item.objectName;
        }
    }
    EXPECT_GE(Item(2).topAmmountLimit, 2) << "the trial tool counts item 2 up to 2";
    TradingObject& catalogue = *TradingManager::tradingObject();
    EXPECT_EQ(catalogue.Products.size(), catalogue.indexProducts.size());
    EXPECT_TRUE(
        DuvorOvudoreva::SaveManager::ExistPersistentVariable(engine::Guid(catalogue.defualtCurrency)));
    // Each product must lead to an inventory item, and each id in the store to a product with a
    // price above zero; otherwise a position could be listed but not resolved.
    for (auto& product : catalogue.Products)
        EXPECT_NE(product.GetInventoryItem(), nullptr) << product.inventoryId;
    for (size_t p = 0; p < store.itemIds.size(); ++p) {
        EXPECT_NE(catalogue.GetProduct(store.itemIds[p]), nullptr) << "store position " << p;
        EXPECT_GT(store.getPrice(static_cast<int32_t>(p), Now(), true), 0);
    }
    EXPECT_EQ(store.modifiers.arrayModifiers.size(), store.itemIds.size());
    // The starting gold comes from the save store: the fallback passed here is 0, so 500 cannot be
    // the fallback.
    EXPECT_EQ(DuvorOvudoreva::SaveManager::GetPersistentVariable<int32_t>(engine::Guid(kGold), 0), 500);
    EXPECT_EQ(Lexicana::Localization::Get("Store_Sold"), "Sold");
    Lexicana::Localization::Instance()->SelectLanguage("es");
    EXPECT_EQ(Lexicana::Localization::Get("Store_Sold"), "Vendido");
}

TEST_F(TradingTest, AMissingCatalogueIsLookedForAgainButTheStoresLoadOnce) {
    engine::testing::AssetFolder assets;
    assets.Use(std::filesystem::path(dataDir()) / "assets");
    assets.Write("Stores/A.json", R"({"$type": "NStoreObject", "storeName": "A"})");
    // Forgets resources loaded earlier, so that the look-ups below read the temporary folder.
    engine::Resources::ResetForTests();
    EXPECT_EQ(TradingManager::tradingObject(), nullptr);
    EXPECT_EQ(TradingManager::tradingObject(), nullptr);
    // Two calls, two messages: a failed look-up is not remembered, which is why the catalogue
    // written later is found.
    EXPECT_EQ(CountLog("The trading file don't exist!"), 2);
    EXPECT_EQ(TradingManager::Stores().size(), 1u);
    EXPECT_EQ(TradingManager::storeNames(), (std::vector<std::string>{"A"}));
    assets.Write("Stores/Trading.json", R"({"$type": "TradingObject"})");
    EXPECT_NE(TradingManager::tradingObject(), nullptr);
    // The store list was filled before the catalogue appeared and keeps its one entry.
    EXPECT_EQ(TradingManager::Stores().size(), 1u);
    assets.Restore();
}

}  // namespace

namespace {

// Each indent level adds four spaces, so level 2 gives eight, and a negative level throws. Of the
// three digits after UAE, the middle one is 1 here, where only kxtAlways has been set.
TEST(StoreObjectDataTest, ItsTextIndentsAndEndsWithTheFlags) {
    StoreObjectData entry;
    entry.kxtProbability(2.5);
    entry.kxtAlways(true);
    EXPECT_EQ(entry.ToString(2), "        (KXTObject)StoreObjectData Prob:2.5,UAE:010");
    EXPECT_EQ(entry.ToString(), "(KXTObject)StoreObjectData Prob:2.5,UAE:010");
    EXPECT_THROW(entry.ToString(-1), engine::ArgumentOutOfRangeException);
    // A wrong sender would add 100, so a final value of 1 proves both a single call and the right
    // sender.
    int hits = 0;
    entry.kxtHit() +=
        [&](kxt::IKXTObject* sender, const kxt::EventArgs&) { hits += sender == &entry ? 1 : 100; };
    entry.OnKXTHit(kxt::EventArgs{});
    EXPECT_EQ(hits, 1);
}

// Subscriptions may come from any thread: none is lost to another made at the same time, and
// removals take exactly their own.
TEST(StoreObjectDataTest, SubscriptionsFromSeveralThreadsAreAllKept) {
    StoreObjectData entry;
    std::atomic<int> hits{0};
    constexpr int kThreads = 4;
    constexpr int kEach = 200;
    // The handlers are built before the threads start and kept, because a removal has to name the
    // same handler that was added.
    std::vector<std::vector<kxt::EventHandler>> handlers(kThreads);
    for (auto& own : handlers)
        for (int i = 0; i < kEach; ++i)
            own.push_back(kxt::EventHandler([&](kxt::IKXTObject*, const kxt::EventArgs&) { ++hits; }));
    // Each thread adds its 200 handlers and then removes those at even positions, while other
    // threads may still be adding. That leaves 100 per thread, 400 in all.
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (const auto& h : handlers[static_cast<size_t>(t)]) entry.kxtHit() += h;
            for (int i = 0; i < kEach; i += 2)
                entry.kxtHit() -= handlers[static_cast<size_t>(t)][static_cast<size_t>(i)];
        });
    // The count is read only after every thread has ended.
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(entry.kxtHit().HandlerCount(), kThreads * kEach / 2);
    entry.OnKXTHit(kxt::EventArgs{});
    EXPECT_EQ(hits.load(), kThreads * kEach / 2);
}

}  // namespace
