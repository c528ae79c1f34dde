#include "economy/framework/NStoreController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

#include "economy/framework/InventoryLogWindow.h"
#include "economy/framework/NItemStoreController.h"
#include "economy/framework/StoreRigControls.h"
#include "engine/base/JsonUtility.h"
#include "engine/base/Random.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/testing/UiHelpers.h"
#include "scenes/FrameworkRigBuilders.h"
#include "tests/economy/framework/FrameworkFixture.h"

namespace {

using namespace framework_test;
using engine::DateTime;
using engine::GameObject;
using engine::PlayerPrefs;

// The shipped "Trading Post" (store 1): eight positions, product i delivering item i at
// 40, 120, 25, 60, 150, 15, 90, 300; three offers; a restock every 600 s. On the test clock
// (Monday 12:00) no modifier applies.
class NStoreControllerTest : public FrameworkTest {
protected:
    NStoreController* Controller() {
        GameObject* go = GameObject::Create("Store");
        go->SetActive(false);
        auto* controller = go->AddComponent<NStoreController>();
        controller->store = TradingManager::GetStore("Trading Post");
        controller->storeName = 1;
        controller->itemsHolder = GameObject::Create("Holder")->transform();
        go->SetActive(true);
        return controller;
    }
    static std::string Slot(int i) { return PlayerPrefs::GetString("1_Item_" + std::to_string(i), "<none>"); }
    static std::vector<int32_t> Positions(const NStoreControllerBase& c) {
        std::vector<int32_t> out;
        for (const auto& o : c.ItemsOnStore()) out.push_back(o ? o->index : -1);
        return out;
    }
    static std::vector<bool> Sold(const NStoreControllerBase& c) {
        std::vector<bool> out;
        for (const auto& o : c.ItemsOnStore()) out.push_back(o && o->IsSold());
        return out;
    }
    void Advance(double seconds) {
        SetDeviceClock(engine::SystemClock::Now().AddSeconds(seconds), engine::TimeSpan::Zero);
    }
};

TEST_F(NStoreControllerTest, AFirstStartRestocksAndSavesTheSlotsCompactly) {
    NStoreItemSerializable seven;
    seven.itemId = 7;
    EXPECT_EQ(engine::JsonUtility::ToJson(seven), R"({"itemId":7,"tierUnlocked":false,"prefId":0})");

    NStoreController* controller = Controller();
    ExpectLog("Reloading");
    ASSERT_EQ(controller->ItemsOnStore().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const auto& offer = controller->ItemsOnStore()[static_cast<size_t>(i)];
        ASSERT_TRUE(offer);
        EXPECT_EQ(Slot(i), "{\"itemId\":" + std::to_string(offer->index) +
                               ",\"tierUnlocked\":false,\"prefId\":" + std::to_string(i) + "}");
    }
    EXPECT_EQ(PlayerPrefs::GetString("StoreReload_1", ""), "2026-06-15 12:10:00.0000000");
    EXPECT_FALSE(controller->CanReload());
    EXPECT_FALSE(controller->IsStoreSoldOut());
}

TEST_F(NStoreControllerTest, ARestartKeepsOffersAndMarksUntilTheRestockTime) {
    NStoreController* controller = Controller();
    const auto drawn = Positions(*controller);
    controller->OnBuyItem(controller->ItemsOnStore()[1]);
    QuitAndRestart();
    NStoreController* again = Controller();
    ExpectLog("Persistent");
    EXPECT_EQ(Positions(*again), drawn);
    EXPECT_EQ(Sold(*again), (std::vector<bool>{false, true, false}));

    Advance(601);
    QuitAndRestart();
    NStoreController* later = Controller();
    ExpectLog("Reloading");
    EXPECT_EQ(Sold(*later), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(PlayerPrefs::GetString("StoreReload_1", ""), "2026-06-15 12:20:01.0000000");
}

TEST_F(NStoreControllerTest, DamagedOrForeignSavedDataNeverStopsTheStore) {
    PlayerPrefs::SetString("StoreReload_1", "not a date");
    NStoreController* controller = Controller();
    ExpectLog("Reloading");
    EXPECT_FALSE(controller->CanReload());
    // A slot naming a product the store lacks is left out; keys past the shown slots are not read.
    PlayerPrefs::SetString("1_Item_1", R"({"itemId":42,"tierUnlocked":false,"prefId":1})");
    PlayerPrefs::SetString("1_Item_2", "{broken");
    PlayerPrefs::SetString("1_Item_5", R"({"itemId":99,"tierUnlocked":true,"prefId":5})");
    controller->SetUpItemsFromPersistentData();
    EXPECT_EQ(controller->ItemsOnStore().size(), 1u);
    ExpectLog("The item 42 doesn't exist int the store \"Trading Post\"");
    ExpectNoLog("The item 99");
}

// A slot whose saved number names another slot is damaged: buying its offer must not mark the
// other slot sold.
TEST_F(NStoreControllerTest, ASlotNamingAnotherSlotIsLeftOutAndMarksNothing) {
    NStoreController* controller = Controller();
    const std::string other = Slot(2);
    NStoreItemSerializable moved = engine::JsonUtility::FromJson<NStoreItemSerializable>(Slot(1));
    moved.prefId = 2;
    PlayerPrefs::SetString("1_Item_1", engine::JsonUtility::ToJson(moved));
    controller->SetUpItemsFromPersistentData();
    ExpectLog("The saved slot 1_Item_1 of the store \"Trading Post\" names slot 2; it is left out",
              engine::LogType::Error);
    ASSERT_EQ(controller->ItemsOnStore().size(), 2u);
    for (const auto& offer : controller->ItemsOnStore()) EXPECT_NE(offer->serialized.prefId, 1);

    // An offer kept from before, whose slot now holds another offer, is not written over it.
    StoreOffer stale = std::make_shared<NStoreItemBase>(*controller->ItemsOnStore()[0]);
    stale->serialized.prefId = 2;
    controller->OnBuyItem(stale);
    ExpectLog(
        "The saved slot 1_Item_2 of the store \"Trading Post\" holds another offer; it is not marked sold",
        engine::LogType::Error);
    EXPECT_EQ(Slot(2), other);
}

TEST_F(NStoreControllerTest, CandidatesLeaveOutWhatIsOwnedUpToItsLimit) {
    NStoreController* controller = Controller();
    SetOwned(0, 1);  // unique, owned
    SetOwned(2, 1);  // renewable, 1 of 3
    SetOwned(5, 5);  // renewable, at its limit
    std::set<int32_t> candidates;
    for (const auto& offer : controller->GetNewItemsToShow()) candidates.insert(offer->index);
    EXPECT_EQ(candidates, (std::set<int32_t>{1, 2, 3, 4, 6, 7}));
    // A consumable below its limit comes back only when its product is renewable.
    ProductObject* consumable = TradingManager::tradingObject()->GetProduct(2);
    consumable->isRenewable = false;
    candidates.clear();
    for (const auto& offer : controller->GetNewItemsToShow()) candidates.insert(offer->index);
    EXPECT_EQ(candidates, (std::set<int32_t>{1, 3, 4, 6, 7}));
    consumable->isRenewable = true;

    // More slots than candidates: the extra slots stay empty and their keys go.
    for (int id : {1, 2, 3, 4, 6}) SetOwned(id, 3);
    controller->OnTimeUp();
    EXPECT_EQ(Positions(*controller), (std::vector<int32_t>{7, -1, -1}));
    EXPECT_EQ(Slot(1), "<none>");
    EXPECT_EQ(Slot(2), "<none>");
}

TEST_F(NStoreControllerTest, TheFirstSlotFavoursTheCheapest) {
    NStoreController* controller = Controller();
    std::set<int32_t> firsts;
    for (int seed = 0; seed < 40; ++seed) {
        engine::Random::InitState(seed);
        controller->OnTimeUp();
        firsts.insert(controller->ItemsOnStore()[0]->Cost());
    }
    // Drawn from the three cheapest: 15, 25 and 40.
    EXPECT_EQ(firsts, (std::set<int32_t>{15, 25, 40}));
}

TEST_F(NStoreControllerTest, SoldOutWhenEverySavedSlotIsSold) {
    NStoreController* controller = Controller();
    for (const auto& offer : controller->ItemsOnStore()) {
        EXPECT_FALSE(controller->IsStoreSoldOut());
        controller->OnBuyItem(offer);
    }
    EXPECT_TRUE(controller->IsStoreSoldOut());
}

// The widget charges exactly what it shows: a price that moved since is shown and not charged.
TEST_F(NStoreControllerTest, AWidgetChargesThePriceItShows) {
    SetDeviceClock(DateTime(2026, 6, 15, 5, 59, 59, engine::DateTimeKind::Local), engine::TimeSpan::Zero);
    StartAnalytics();
    NStoreController* controller = Controller();
    GameObject* go = GameObject::Create("Widget");
    auto* widget = go->AddComponent<NItemStoreController>();
    widget->price = GameObject::Create("Price", go->transform())->AddComponent<engine::ui::Text>();
    StoreOffer offer = std::make_shared<NStoreItemBase>(
        &Item(3), TradingManager::tradingObject()->GetProduct(3), nullptr, 3);
    offer->serialized.itemId = 3;
    offer->serialized.prefId = 0;
    PlayerPrefs::SetString("1_Item_0", engine::JsonUtility::ToJson(offer->serialized));
    widget->Setup(offer, controller);
    EXPECT_EQ(widget->price->text(), "60");

    // The morning market starts at 6:00: the tap finds 54 and charges nothing.
    Advance(1);
    SetGold(500);
    widget->OnBuy();
    EXPECT_EQ(Gold(), 500);
    EXPECT_EQ(widget->price->text(), "54");
    EXPECT_FALSE(offer->IsSold());
    widget->OnBuy();
    EXPECT_EQ(Gold(), 446);
    EXPECT_EQ(Owned(3), 1);
    EXPECT_TRUE(widget->Model()->IsSold());
    // The record is of what was charged, and of what was owned before the purchase.
    std::optional<engine::services::AnalyticsRecord> purchase;
    for (const auto& r : engine::services::AnalyticsLog::Records("backend"))
        if (r.name == "ItemPurchase") purchase = r;
    ASSERT_TRUE(purchase);
    auto param = [&](const std::string& name) {
        for (const auto& p : purchase->data)
            if (p["name"] == name) return p["value"];
        return nlohmann::ordered_json();
    };
    EXPECT_EQ(param("Cost"), 54);
    EXPECT_EQ(param("AmountOnInventory"), 0);
    EXPECT_EQ(Slot(0), R"({"itemId":3,"tierUnlocked":true,"prefId":0})");
    EXPECT_EQ(widget->price->text(), "Sold");
    widget->OnBuy();
    EXPECT_EQ(Gold(), 446) << "a sold slot sells nothing";

    // The market ends at 10:00: the label follows on the next frame.
    StoreOffer other = std::make_shared<NStoreItemBase>(
        &Item(0), TradingManager::tradingObject()->GetProduct(0), nullptr, 0);
    widget->Setup(other, controller);
    EXPECT_EQ(widget->price->text(), "36");
    Advance(4 * 3600);
    RunFrames(1);
    EXPECT_EQ(widget->price->text(), "40");

    // A purchase the balance does not cover marks nothing.
    SetGold(10);
    widget->OnBuy();
    EXPECT_FALSE(other->IsSold());
    EXPECT_EQ(widget->price->text(), "40");
}

TEST_F(NStoreControllerTest, SellingBackNeedsAnOwnedUnit) {
    NStoreController* controller = Controller();
    NStoreItemBase offer(&Item(2), TradingManager::tradingObject()->GetProduct(2), nullptr, 2);
    SetGold(100);
    SetOwned(2, 0);
    EXPECT_FALSE(offer.OnSell());
    EXPECT_EQ(Gold(), 100);
    SetOwned(2, 2);
    EXPECT_TRUE(offer.OnSell());
    EXPECT_EQ(Gold(), 105);
    EXPECT_EQ(Owned(2), 1);
    EXPECT_EQ(NStoreItemBase(nullptr, nullptr, nullptr, 0).Cost(), 1000);
    (void)controller;
}

// The rig end to end: two taps, a drag of the item log, a restart, and a restock by countdown.
TEST_F(NStoreControllerTest, TheRigRunsHeadless) {
    FrameworkRigBuilders::Register();
    auto rig = FrameworkRigBuilders::BuildStoreRig();
    engine::testing::EnsureEventSystem();
    RunFrames(2);
    auto widgets = rig.controller->itemsHolder->gameObject()->GetComponentsInChildren<NItemStoreController>();
    ASSERT_EQ(widgets.size(), 3u);
    const int32_t gold = Gold();
    const int32_t first = widgets[0]->ShownPrice();
    const int32_t second = widgets[1]->ShownPrice();
    EXPECT_TRUE(engine::testing::ClickButton(widgets[0]->buyButton.get()));
    RunFrames(1);
    EXPECT_TRUE(engine::testing::ClickButton(widgets[1]->buyButton.get()));
    RunFrames(1);
    EXPECT_EQ(Gold(), gold - first - second);
    EXPECT_EQ(widgets[0]->price->text(), "Sold");
    EXPECT_EQ(widgets[1]->price->text(), "Sold");
    const int32_t bought = widgets[0]->Model()->inventoryItem->id;
    EXPECT_EQ(Owned(bought), 1);

    // The item log: page 0 shows items 0-3 with their amounts; a drag turns the strip.
    auto* page0 = rig.itemLog->pages[0].get();
    auto* page1 = rig.itemLog->pages[1].get();
    EXPECT_EQ(rig.itemLog->mainPage, 0);
    const auto slots = page0->slots();
    if (bought < 4) {
        EXPECT_EQ(slots[static_cast<size_t>(bought)]->label->text(), Item(bought).objectName + " x1");
    }
    page0->transform()->SetLocalPosition({-1000.0f, 0, 0});
    page1->transform()->SetLocalPosition({0.2f, 0, 0});
    RunFrames(3);
    EXPECT_EQ(rig.itemLog->mainPage, 1);
    EXPECT_EQ(page1->slots()[0]->shownIndex, 4);

    // Sell one back, then restart: the offers and their marks come back.
    const int32_t beforeSale = Gold();
    EXPECT_TRUE(rig.sellBack->SellOne());
    EXPECT_GT(Gold(), beforeSale);
    QuitAndRestart();
    FrameworkRigBuilders::Register();
    rig = FrameworkRigBuilders::BuildStoreRig();
    RunFrames(2);
    ExpectLog("Persistent");
    EXPECT_EQ(Sold(*rig.controller), (std::vector<bool>{true, true, false}));

    // Ten minutes on, the countdown restocks.
    Advance(600);
    RunFrames(2);
    ExpectLog("Reloading");
    EXPECT_EQ(Sold(*rig.controller), (std::vector<bool>{false, false, false}));
    ExpectNoErrors();
}

}  // namespace

namespace {

using namespace framework_test;

class StoreRigSceneTest : public FrameworkTest {};

// Loaded as a scene, the rig is built while held inactive and wakes wired.
TEST_F(StoreRigSceneTest, TheSceneLoadsWithItsOffers) {
    FrameworkRigBuilders::Register();
    engine::SceneManager::LoadScene(FrameworkRigBuilders::kSceneName);
    RunFrames(3);
    auto* controller = engine::FindObjectOfType<NStoreController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->ItemsOnStore().size(), 3u);
    EXPECT_EQ(controller->itemsHolder->childCount(), 3);
    ExpectNoErrors();
}

}  // namespace
