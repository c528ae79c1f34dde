/*
 * Exercises the barn's storage: first the capacity and price curves on bare data, then the manager
 * and its windows in a built scene. The fixture assembles an interface canvas and the barn under a
 * sleeping root, wakes it, and fetches the three windows the tests drive. Tests change the
 * inventory or the coins, call window and manager methods directly, let simulated time pass, and
 * read label texts, levels and balances. The inventory starts with two tomatoes and one carrot,
 * hence the counts of 3. After a simulated restart the scene must be built again before the barn
 * or its windows are used.
 */
#include "economy/storage/StorageManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "economy/storage/ConfirmUI.h"
#include "economy/storage/DiscardCropUI.h"
#include "economy/storage/StorageIcon.h"
#include "economy/storage/StorageItemUI.h"
#include "economy/storage/StorageUI.h"
#include "economy/wallet/CurrencyManager.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "presentation/windows/MenuController.h"
#include "scenes/EconomyBuilders.h"
#include "scenes/InterfaceBuilders.h"
#include "tests/economy/EconomyFixture.h"

namespace economy_test {
namespace {

using Category = HarvestableConstants::ProductCategory;
using DuvorOvudoreva::SaveManager;
using engine::GameObject;
using TesseraFramework::MenuController;

// Capacity grows by a fixed share of the base per level while the price multiplies per level, and
// both drop the fraction. In the truncated case at level 4, 33 + 33 × 0.1 × 3 = 42.9 gives 42, and
// 250 × 1.15³ = 380.2 gives 380.
TEST(StorageDataTest, CapacityAndPriceFollowTheCurvesInSinglePrecision) {
    struct Case {
        const char* name;
        int32_t capacityBase;
        float capacityGrowth;
        int32_t baseCost;
        float rateGrowth;
        int32_t level;
        int32_t capacity;
        int32_t cost;
    };
    // The last row drives the price to 100 × 10¹¹, far past what int32_t holds, so the type's
    // maximum is expected. Its capacity stays ordinary: 50 + 25 × 11 = 325.
    const Case cases[] = {
        {"level 1", 50, 0.5f, 100, 1.5f, 1, 50, 100},
        {"level 2", 50, 0.5f, 100, 1.5f, 2, 75, 150},
        {"level 3", 50, 0.5f, 100, 1.5f, 3, 100, 225},
        // 0.7f × 10 rounds to 7 in single precision (6.99999988 in double): 17, not 16.
        {"float product", 10, 0.7f, 100, 1.1f, 2, 17, 110},
        {"truncated", 33, 0.1f, 250, 1.15f, 4, 42, 380},
        {"runaway price saturates", 50, 0.5f, 100, 10.0f, 12, 325, std::numeric_limits<int32_t>::max()},
    };
    for (const auto& c : cases) {
        StorageData data;
        data.capacityBase = c.capacityBase;
        data.capacityGrowth = c.capacityGrowth;
        data.baseCost = c.baseCost;
        data.rateGrowth = c.rateGrowth;
        EXPECT_EQ(data.GetCurrentCapacity(c.level), c.capacity) << c.name;
        EXPECT_EQ(data.GetCurrentCost(c.level), c.cost) << c.name;
    }
}

// The game scene's share that the barn needs: the interface canvas with the four windows, the
// row pool, the wallet counters, the heads-up icon and the barn itself.
class StorageTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        BuildScene();
    }

    // Also reassigns the fixture's pointers, which is why tests call it again after
    // QuitAndRestart: until then they refer to the scene from before the restart.
    void BuildScene() {
        InterfaceBuilders::RegisterTemplates();
        // Built asleep and woken once complete, as a scene build does.
        GameObject* scene = GameObject::Create("Scene");
        scene->SetActive(false);
        GameObject* ui = InterfaceBuilders::BuildInterfaceCanvas(scene->transform());
        menus = ui->GetComponent<MenuController>();
        EconomyBuilders::AddStorageWindows(*menus);
        EconomyBuilders::CreatePools();
        EconomyBuilders::BuildCurrencyUI(ui->transform());
        icon = EconomyBuilders::BuildStorageIcon(ui->transform());
        storage = EconomyBuilders::BuildStorageManager(scene->transform());
        scene->SetActive(true);
        Step();
        // The windows are looked up once the tree is awake and a step has run. A window that is of
        // another type leaves a null pointer here, because a pointer dynamic_cast does not throw.
        window = dynamic_cast<StorageUI*>(menus->GetWindowByID("Storage"));
        discard = dynamic_cast<DiscardCropUI*>(menus->GetWindowByID("DiscardCrop"));
        confirm = dynamic_cast<ConfirmUI*>(menus->GetWindowByID("BuyUpgradeStorage"));
    }

    InventoryDataEntity& Inventory() { return InventoryDataController::Instance()->MyInventoryData(); }

    void ShowStorage() {
        menus->ShowWindow("Storage", true);
        RunFor(0.5f);
    }

    // The rows on show, as "id=amount".
    std::vector<std::string> ShownRows() const {
        std::vector<std::string> rows;
        // Rows stay in itemsUI for reuse after a filter hides them, so the active flag decides
        // what counts as shown.
        for (const auto& row : window->itemsUI)
            if (row && row->gameObject()->activeSelf())
                rows.push_back(row->harvestID + "=" + row->cropAmountText->text());
        return rows;
    }

    // Writes the stored balance itself, so a test can set an exact amount without earning or
    // spending its way there.
    static void SetCoins(int32_t value) { SaveManager::SetPersistentVariable("Currency", "Coins", value); }

    MenuController* menus = nullptr;
    StorageManager* storage = nullptr;
    StorageIcon* icon = nullptr;
    StorageUI* window = nullptr;
    DiscardCropUI* discard = nullptr;
    ConfirmUI* confirm = nullptr;
};

TEST_F(StorageTest, FillIsTheProductListAndAFullBarnRefusesMore) {
    EXPECT_TRUE(storage->FinishedLoading());
    EXPECT_EQ(storage->CurrentStorage(), 3);
    EXPECT_EQ(storage->GetCurrentMaxCapacity(), 50);
    // 3 + 47 lands exactly on the capacity of 50, and a barn at its limit already counts as full.
    Inventory().AddProducts("carrot", 47);
    EXPECT_EQ(storage->CurrentStorage(), 3);  // counted only when the inventory says so
    InventoryDataController::Instance()->SendProductsUpdateEvent(nullptr);
    EXPECT_EQ(storage->CurrentStorage(), 50);
    EXPECT_FALSE(storage->CanAddProducts());
    // The fill is still 50 of 50; the flag alone turns the refusal into an acceptance.
    storage->breakCapacityLimit = true;
    EXPECT_TRUE(storage->CanAddProducts());
    // The icon follows a moment later.
    RunFor(0.4f);
    EXPECT_FLOAT_EQ(icon->capacityFillBar->fillAmount(), 1.0f);
}

TEST_F(StorageTest, HeaderTabsAndTheTopLevel) {
    // With the starting 3 units these make the 6 of "6/50". New products join the end of the list,
    // and the rows keep that order.
    Inventory().AddProducts("pepper", 2);
    Inventory().AddProducts("apple", 1);
    InventoryDataController::Instance()->SendProductsUpdateEvent(nullptr);
    ShowStorage();
    EXPECT_EQ(window->storageLevel->text(), "Lv1");
    EXPECT_EQ(window->capacityText->text(), "6/50");
    EXPECT_EQ(window->updatePrice->text(), "Upgrade 100");
    EXPECT_TRUE(window->upgradeButton->interactable());
    EXPECT_THAT(ShownRows(), ::testing::ElementsAre("tomato=2", "carrot=1", "pepper=2", "apple=1"));

    struct Tab {
        StorageFilter filter;
        std::vector<std::string> rows;
    };
    const Tab tabs[] = {
        {StorageFilter::Vegetable, {"tomato=2", "carrot=1"}},
        {StorageFilter::Fruit, {"apple=1"}},
        {StorageFilter::Cereal, {}},  // a spice is listed under All only
        {StorageFilter::All, {"tomato=2", "carrot=1", "pepper=2", "apple=1"}},
    };
    // One window goes through the tabs in turn, so a row left over from the previous tab would
    // fail the next comparison. All comes last to show that the rows return after the empty Cereal
    // tab.
    for (const auto& tab : tabs) {
        window->ChangeFilter(tab.filter);
        EXPECT_EQ(ShownRows(), tab.rows) << static_cast<int>(tab.filter);
    }
    EXPECT_EQ(window->itemsUI.size(), 4u);  // rows are reused, one per product

    // The window is open meanwhile, and its header must follow the level without being reopened.
    storage->UpgradeStorage();
    storage->UpgradeStorage();
    storage->UpgradeStorage();  // kept at the top level
    EXPECT_EQ(storage->CurrentLevel(), 3);
    EXPECT_EQ(window->storageLevel->text(), "Lv3");
    EXPECT_EQ(window->updatePrice->text(), "Max level");
    EXPECT_FALSE(window->upgradeButton->interactable());
}

TEST_F(StorageTest, DiscardStaysWithinHeldUnitsAndIsSavedAtOnce) {
    SetCoins(40);
    ShowStorage();
    // Tomato heads the product list, so the first row is its row.
    StorageItemUI* tomatoRow = window->itemsUI[0].get();
    tomatoRow->OpenDiscardScreen();
    RunFor(0.5f);
    EXPECT_TRUE(menus->IsWindowShowing("DiscardCrop"));
    EXPECT_EQ(discard->currentCropsToDiscard, 1);
    discard->DecreaseCropAmount();
    EXPECT_EQ(discard->currentCropsToDiscard, 1);
    // Four steps up from 1 would reach 5, but two tomatoes are held, so the amount stops at 2.
    for (int i = 0; i < 4; ++i) discard->IncreaseCropAmount();
    EXPECT_EQ(discard->currentCropsToDiscard, 2);
    EXPECT_EQ(discard->cropsToDiscardAmountText->text(), "2");

    discard->DiscardCrops();
    EXPECT_EQ(Inventory().GetProductAmount("tomato"), 0);
    EXPECT_EQ(storage->CurrentStorage(), 1);
    // A quit right after: coins and products come back as they were left.
    QuitAndRestart();
    EXPECT_EQ(InventoryDataController::Instance()->MyInventoryData().GetProductAmount("tomato"), 0);
    // The one entry left is the carrot's: the emptied tomato has no entry after the reload, not an
    // entry of 0.
    EXPECT_EQ(InventoryDataController::Instance()->MyInventoryData().InventoryProductList.size(), 1u);
    EXPECT_EQ(CurrencyManager::Instance()->RealCoins(), 40);

    // The emptied product keeps its row, at 0, and its discard button does nothing.
    BuildScene();
    ShowStorage();
    EXPECT_THAT(ShownRows(), ::testing::ElementsAre("carrot=1"));  // units never stored this run
    // Adding one and taking it away leaves an entry with amount 0, which is a different state from
    // having no entry and is shown as "tomato=0".
    InventoryDataController::Instance()->MyInventoryData().AddProducts("tomato", 1);
    InventoryDataController::Instance()->MyInventoryData().AddProducts("tomato", -1);
    // No update event follows the two changes above, so the rows are redrawn by a direct call.
    window->SetUIItems();
    EXPECT_THAT(ShownRows(), ::testing::ElementsAre("carrot=1", "tomato=0"));
    window->itemsUI[1]->OpenDiscardScreen();
    RunFor(0.5f);
    EXPECT_FALSE(menus->IsWindowShowing("DiscardCrop"));
}

TEST_F(StorageTest, UpgradeIsChargedOnlyWhenAffordableAndPossibleAndOutlivesARestart) {
    // One coin short of the first price of 100. The confirmation still opens, but confirming it
    // moves neither the level nor the balance.
    SetCoins(99);
    ShowStorage();
    window->UpdateStorage();
    RunFor(0.5f);
    EXPECT_TRUE(menus->IsWindowShowing("BuyUpgradeStorage"));
    EXPECT_EQ(confirm->priceText->text(), "100");
    confirm->ConfirmAction();
    EXPECT_EQ(storage->CurrentLevel(), 1);
    EXPECT_EQ(CurrencyManager::Instance()->RealCoins(), 99);

    SetCoins(100);  // exactly the price
    // The same dialog is confirmed again without new data, so the refusal before must have left it
    // usable.
    confirm->ConfirmAction();
    RunFor(0.5f);
    EXPECT_EQ(storage->CurrentLevel(), 2);
    EXPECT_EQ(CurrencyManager::Instance()->RealCoins(), 0);
    EXPECT_TRUE(menus->IsWindowShowing("Storage"));
    // Level 2 holds 50 + 25 = 75, and the next price is 100 × 1.5 = 150.
    EXPECT_EQ(window->capacityText->text(), "3/75");
    EXPECT_EQ(window->updatePrice->text(), "Upgrade 150");

    QuitAndRestart();
    BuildScene();
    EXPECT_EQ(storage->CurrentLevel(), 2);
    EXPECT_EQ(storage->GetCurrentMaxCapacity(), 75);

    // At the top level the confirmation takes nothing, whatever price it was handed.
    storage->UpgradeStorage();
    SetCoins(1000);
    // 225 is the curve's price at level 3, 100 × 1.5². The 1000 coins would cover it, so it is the
    // level limit that stops the purchase.
    confirm->SetData(225);
    confirm->ConfirmAction();
    EXPECT_EQ(storage->CurrentLevel(), 3);
    EXPECT_EQ(CurrencyManager::Instance()->RealCoins(), 1000);
}

}  // namespace
}  // namespace economy_test
