/*
 * Checks how customers' orders are drawn from a list of crops, and how a store item draws its
 * amount and reports a hit. The crops are made in memory with just an ID and a harvest time, so no
 * shipped asset affects the odds. Tests that check the spread of draws seed the random generator
 * first, which makes their results repeatable.
 */
#include "selling/customers/CustomerOrdersCalculator.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "economy/inventory/InventoryDataController.h"
#include "engine/base/Random.h"
#include "engine/testing/EngineTest.h"
#include "selling/customers/StoreKXTItem.h"

namespace {

// The harvest time is what sets one test crop's weight apart from another's; the ID is how a test
// recognises the crop it got back.
std::shared_ptr<HarvestableData> Crop(const std::string& id, float timeToHarvest) {
    auto crop = std::make_shared<HarvestableData>();
    crop->ID(id);
    crop->timeToHarvest = timeToHarvest;
    return crop;
}

class CustomerOrdersCalculatorTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Past the first harvests, so crops take their own times rather than the short ramp.
        InventoryDataController::Instance()->MyInventoryData().TimesHarvestedProducts = 1000;
    }
};

TEST_F(CustomerOrdersCalculatorTest, ReportsLoadedAtItsCreationOnce) {
    CustomerOrdersCalculator* calculator = CustomerOrdersCalculator::Instance();
    EXPECT_TRUE(calculator->FinishedLoading());
    EXPECT_EQ(calculator->gameObject()->name(), "CustomerOrderCalculator");
    // The listener is added after loading was already reported, and a second Initialize must not
    // report it again, so the count stays at 0.
    int told = 0;
    calculator->FinishLoading += [&] { ++told; };
    calculator->Initialize();
    EXPECT_EQ(told, 0);
    EXPECT_EQ(CustomerOrdersCalculator::Instance(), calculator);
}

TEST_F(CustomerOrdersCalculatorTest, OrdersFollowTheCropsShareOfTheApparitionWeight) {
    engine::Random::InitState(7);
    const CustomerOrdersCalculator::Harvestables crops = {Crop("fast", 30), Crop("slow", 600)};
    const double total = crops[0]->ApparitionWeight() + crops[1]->ApparitionWeight();
    ASSERT_GT(crops[0]->ApparitionWeight(), crops[1]->ApparitionWeight());  // faster crops weigh more

    std::map<std::string, int> picks;
    constexpr int kDraws = 4000;
    for (int i = 0; i < kDraws; ++i)
        ++picks[CustomerOrdersCalculator::Instance()->GetHarvestableOrder(crops)->ID()];
    // Over 4000 draws the share has a standard deviation of at most about 0.008, so 0.03 leaves
    // ample room for chance.
    EXPECT_NEAR(picks["fast"] / static_cast<double>(kDraws), crops[0]->ApparitionWeight() / total, 0.03);
    // The sum also proves that no other ID was returned.
    EXPECT_EQ(picks["fast"] + picks["slow"], kDraws);
}

TEST_F(CustomerOrdersCalculatorTest, EmptyListsAndUnboundedWeightsStillAnswer) {
    CustomerOrdersCalculator* calculator = CustomerOrdersCalculator::Instance();
    // With nothing to choose from the answer is null plus a log line, so callers have to handle
    // null.
    EXPECT_EQ(calculator->GetHarvestableOrder({}), nullptr);
    ExpectLog("CustomerOrdersCalculator: no crop to order from");

    // A crop of no harvest time weighs infinitely much: every crop counts the same then.
    engine::Random::InitState(3);
    const CustomerOrdersCalculator::Harvestables still = {Crop("a", 0), Crop("b", 0)};
    std::set<std::string> seen;
    // Dividing one infinite weight by an infinite total gives no usable share, hence the even
    // choice. At even odds, 200 draws practically cannot miss one of the two.
    for (int i = 0; i < 200; ++i) seen.insert(calculator->GetHarvestableOrder(still)->ID());
    EXPECT_EQ(seen, (std::set<std::string>{"a", "b"}));
}

TEST_F(CustomerOrdersCalculatorTest, SeveralOrdersNameEachCropAtMostOnce) {
    const CustomerOrdersCalculator::Harvestables crops = {Crop("a", 30), Crop("b", 60), Crop("c", 90)};
    // Asking for as many orders as there are crops leaves no room for a repeat: three orders must
    // carry three different IDs.
    const auto orders = CustomerOrdersCalculator::Instance()->GetHarvestableOrders(crops, 3);
    ASSERT_EQ(orders.size(), 3u);
    std::set<std::string> ids;
    for (const auto& crop : orders) ids.insert(crop->ID());
    EXPECT_EQ(ids.size(), 3u);
}

TEST_F(CustomerOrdersCalculatorTest, StoreItemAmountsIncludeBothEndsAndListenersGetACopy) {
    engine::Random::InitState(11);
    StoreKXTItem item;
    item.ID = "carrot";
    item.minMaxAmount = {2.9f, 4.2f};  // truncated to 2 .. 4
    std::set<int32_t> amounts;
    for (int i = 0; i < 300; ++i) amounts.insert(item.GetStoreAmount());
    EXPECT_EQ(amounts, (std::set<int32_t>{2, 3, 4}));

    kxt::IKXTObject* sender = nullptr;
    std::string senderId;
    item.kxtHit() += [&](kxt::IKXTObject* s, const kxt::EventArgs&) {
        // The ID is read inside the handler because the copy need not outlive the call. Afterwards
        // the stored pointer is only compared as an address, never followed.
        sender = s;
        senderId = dynamic_cast<StoreKXTItem*>(s)->ID;
    };
    item.OnKXTHit({});
    EXPECT_NE(sender, &item);
    EXPECT_EQ(senderId, "carrot");

    item.kxtProbability(0.25);
    item.kxtUnique(true);
    EXPECT_EQ(item.ToString(1), "    (KXTObject)StoreKXTItem Prob:0.25,UAE:101");
}

}  // namespace
