/*
 * Checks how a vegetable stand turns stored products into coins, tickets and experience. Plain
 * formula tests for cooldown, price and countdown text come first, then tests on stands placed in
 * a running shop scene. A scene test starts with Build, which leaves one stand cooling down. It
 * then adds products, waits until the stand is usable, sells, and runs game time until the rewards
 * arrive. Counts live in the shared inventory and game state, so tests read the starting values
 * before they act and compare differences.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/records/SaleStandData.h"
#include "core/time/MyTimer.h"
#include "core/time/TimerManager.h"
#include "economy/inventory/InventoryDataController.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Transform.h"
#include "engine/services/AdMediation.h"
#include "engine/ui/Canvas.h"
#include "farm/tilemap/FarmDataController.h"
#include "farm/tilemap/Tilemap2D_GO_SaveData.h"
#include "presentation/pools/PoolManager.h"
#include "selling/stands/SaleStandObject.h"
#include "tests/selling/ShopScene.h"

namespace {

using selling_test::ShopTest;
using StandStates = HarvestableConstants::StandStates;
using TesseraFramework::Tilemap2D::Tilemap2D_GO_SaveData;
using TesseraFramework::Tilemap2D::Tilemap2D_GO_State;

// The expected values lie on a straight line from a third of the full cooldown to all of it. With
// 60 s and a length of 20 sales, no sale gives 20 s, 10 sales give 20 + 40 * 10/20 = 40 s, and 20
// sales give 60 s. The 30 case shows that the growth stops there.
TEST(SaleStandDataTest, TheCooldownEasesInOverTheFirstSales) {
    struct Case {
        int32_t sold;
        float seconds;
    };
    for (const Case& c : {Case{0, 20}, Case{10, 40}, Case{20, 60}, Case{30, 60}})
        EXPECT_FLOAT_EQ(SaleStandData::CooldownFor(60.0f, c.sold, 20), c.seconds) << c.sold;
    // A balance without a tutorial length cools down fully rather than dividing by zero.
    EXPECT_FLOAT_EQ(SaleStandData::CooldownFor(60.0f, 0, 0), 60.0f);
}

// The expected prices grow by a factor of 1.75 per stand and round up: 100, then 175, then 306.25,
// which becomes 307. At 40 stands that growth would be far beyond what an int32_t can hold, so the
// case also checks that the limit is applied before the value could overflow.
TEST(SaleStandDataTest, EachStandOwnedOrPlacedRaisesThePriceUpToItsLimit) {
    struct Case {
        int32_t owned, price;
    };
    for (const Case& c : {Case{0, 100}, Case{1, 175}, Case{2, 307}, Case{40, SaleStandData::PRICE_LIMIT}})
        EXPECT_EQ(SaleStandData::PriceFor(100, c.owned), c.price) << c.owned;
}

// 3725 s splits into 3600 + 120 + 5, hence "1h 2m 5s". Fractions are dropped rather than rounded,
// so 59.5 reads "59s". The second argument is the text shown so far, and at exactly 60 it comes
// back unchanged. Zero minutes and seconds are still written out once there is an hour.
TEST(SaleStandObjectTextTest, TheCountdownReadsHoursMinutesAndWholeSeconds) {
    struct Case {
        float remaining;
        const char* text;
    };
    for (const Case& c : {Case{3725, "1h 2m 5s"}, Case{125, "2m 5s"}, Case{60, "before"}, Case{59.5f, "59s"},
                          Case{42.7f, "42s"}, Case{3600, "1h 0m 0s"}})
        EXPECT_EQ(SaleStandObject::TimerText(c.remaining, "before"), c.text) << c.remaining;
}

// One vegetable stand (minimum 10, maximum 20, 60 s full cooldown) placed on the farm.
class StandTest : public ShopTest {
protected:
    // Must run before anything that uses data or stand. It returns void because the ASSERT macros
    // need that, and a failed one leaves only this helper, not the calling test.
    void Build(bool withHub = false) {
        BuildShop(1, 1, withHub);
        auto shipped = engine::Resources::Load<SaleStandData>("Items/Stands/Vegetablestand");
        ASSERT_TRUE(shipped);
        // The stand works on a copy, so the round numbers set below don't alter the loaded asset
        // that other code may share.
        data = std::make_shared<SaleStandData>(*shipped);
        data->minMaxProducts = {10, 20};
        data->_coldownTime = 60.0f;
        data->buyPrice = 100;
        stand = Place(std::make_shared<Tilemap2D_GO_SaveData>(data));
    }
    // Spawns a stand from the pool and takes it through the steps of one restored from a save:
    // Initialize binds the record, then Place puts it on the map. The returned pointer is not
    // owning. Tests that need several stands call this again with a new record for each.
    SaleStandObject* Place(std::shared_ptr<Tilemap2D_GO_SaveData> record) {
        engine::GameObject* go =
            PoolManager::Instance()->Pools[FarmObjectData::SALE_STAND_POOL_KEY].Spawn().get();
        auto* placed = go->GetComponent<SaleStandObject>();
        placed->Initialize(std::move(record), Tilemap2D_GO_State::None);
        placed->Place({0, 0, 0}, nullptr, SaleStandObject::DropObjectState::BySaveData);
        return placed;
    }
    void WaitUsable() {
        // 100 s is above the longest cooldown of 60 s, so running out of time here means the stand
        // is stuck. The wait's own result is ignored because the next line checks the state.
        RunUntil([this] { return stand->StandState() == StandStates::Usable; }, 100.0f);
        ASSERT_EQ(stand->StandState(), StandStates::Usable);
    }
    static int32_t TimesSold() {
        return InventoryDataController::Instance()->MyInventoryData().TimesSoldProducts;
    }

    // Shared by the stands a test places, so a change to it after Build reaches all of them.
    std::shared_ptr<SaleStandData> data;
    SaleStandObject* stand = nullptr;
};

TEST_F(StandTest, ASaleTakesTheOldestUnitsUpToTheMaximumAndCoolsDownAgain) {
    Build();
    EXPECT_EQ(stand->StandState(), StandStates::Waiting);
    EXPECT_FLOAT_EQ(stand->MyStandTimer()->TimerDuration(), 20.0f);  // no sale made yet
    AddProducts("carrot", 20);
    // Carrots go in first and are therefore the oldest. The maximum of 20 is used up by them
    // alone, which leaves all 15 lettuces and makes the text "15/10", stock over minimum.
    AddProducts("lettuce", 15);
    WaitUsable();
    EXPECT_TRUE(stand->sellReadyGO->activeSelf());
    EXPECT_FALSE(stand->indicatorGO->activeSelf());
    const int32_t coins = Coins();
    const int32_t experience = Experience();
    const int32_t sold = TimesSold();

    stand->SellAactionButton();
    EXPECT_TRUE(stand->IsSelling());
    stand->SellAactionButton();  // mid-sale: sells nothing
    EXPECT_EQ(Products("carrot"), 0);
    EXPECT_EQ(Products("lettuce"), 15);
    EXPECT_EQ(stand->countProductsTxt->text(), "15/10");
    // Long enough for the sale to finish and pay out, yet shorter than the shortest cooldown of 20
    // s, so the stand must still be waiting below.
    RunFor(10.0f);
    EXPECT_FALSE(stand->IsSelling());
    EXPECT_EQ(Coins(), coins + 20 * 7) << Tickets();
    EXPECT_EQ(Experience(), experience + 1);
    EXPECT_EQ(TimesSold(), sold + 1);
    EXPECT_EQ(manager->currentCropsSoldForCustomers, 1);
    EXPECT_EQ(stand->StandState(), StandStates::Waiting);
    // The new timer has to use the cooldown that counts the sale just made, so it is compared with
    // the data's current value instead of the 20 s seen at the start.
    EXPECT_FLOAT_EQ(stand->MyStandTimer()->TimerDuration(), data->coldownTime());
}

// The panel sits by the picture of the stand: the shipped stands are two cells long (lying
// along y facing right, along x facing left), and both facings put the panel in place.
TEST_F(StandTest, ThePanelSitsByTheLongStandInEitherFacing) {
    Build();
    using TesseraFramework::Tilemap2D::Tilemap2D_GO_Direction;
    // dx is the panel's sideways offset from the middle of the picture. It differs by facing,
    // while the vertical offset of 0.23 below the middle is the same for both.
    struct Case {
        Tilemap2D_GO_Direction facing;
        float dx;
    };
    for (const Case& c :
         {Case{Tilemap2D_GO_Direction::FrontRight, -0.08f}, Case{Tilemap2D_GO_Direction::FrontLeft, 0.1f}}) {
        SCOPED_TRACE(static_cast<int>(c.facing));
        auto record = std::make_shared<Tilemap2D_GO_SaveData>(data);
        record->Direction(c.facing);
        engine::GameObject* go =
            PoolManager::Instance()->Pools[FarmObjectData::SALE_STAND_POOL_KEY].Spawn().get();
        auto* placed = go->GetComponent<SaleStandObject>();
        ASSERT_TRUE(placed->myCanvas);
        // Moves the panel far away first, so a position left from the prefab or from an earlier
        // use of the pooled object can't pass the check.
        placed->myCanvas->transform()->SetPosition({50.0f, 50.0f, 0.0f});
        placed->Initialize(record, Tilemap2D_GO_State::None);
        placed->Place({0, 0, 0}, nullptr, SaleStandObject::DropObjectState::BySaveData);
        RunFrames(3);  // the picture arrives
        ASSERT_TRUE(placed->MyGameobjectRenderer()->sprite());
        const engine::Bounds b = placed->MyGameobjectRenderer()->bounds();
        const engine::Vector3 at = placed->myCanvas->transform()->position();
        EXPECT_NEAR(at.x, b.center.x + c.dx, 1e-4f);
        EXPECT_NEAR(at.y, b.center.y - 0.15f - 0.08f, 1e-4f);
    }
}

// The skip icon's video: watched to its end it ends the cooldown at once; one that fails to
// show changes nothing.
TEST_F(StandTest, AWatchedVideoEndsTheCooldownAndAFailedOneLeavesIt) {
    using engine::services::AdMediation;
    // Short times keep the whole test inside one cooldown. They are set before the scene is built,
    // so the first video already loads with them.
    AdMediation::testMode().loadSeconds = 0.1f;
    AdMediation::testMode().videoSeconds = 1.0f;
    Build(true);
    ASSERT_TRUE(RunUntil([] { return AdMediation::IsRewardedVideoAvailable(); }, 5.0f));
    ASSERT_EQ(stand->StandState(), StandStates::Waiting);
    const float before = stand->MyStandTimer()->RemainingTime();
    AdMediation::testMode().failNextShow = engine::services::AdError{"Show failed", 520};
    stand->AddClick();
    RunFor(1.0f);
    ExpectLog("RewardedVideo skipped.", engine::LogType::Warning);
    EXPECT_EQ(stand->StandState(), StandStates::Waiting);
    // About one second of game time has passed. A cooldown ended by mistake would drop the
    // remaining time by far more than 2 s, to zero.
    EXPECT_LT(before - stand->MyStandTimer()->RemainingTime(), 2.0f) << "only the time that passed";

    // The next click needs a video that is ready again, so the test waits for it and confirms that
    // the stand is still cooling down.
    ASSERT_TRUE(RunUntil([] { return AdMediation::IsRewardedVideoAvailable(); }, 5.0f));
    ASSERT_EQ(stand->StandState(), StandStates::Waiting);
    stand->AddClick();
    RunFor(2.0f);
    ExpectLog("RewardedVideo completed.", engine::LogType::Warning);
    // Even if both waits took their full 5 s, about 5 + 1 + 5 + 2 = 13 s have passed, less than
    // the 20 s cooldown. The timer can therefore be complete only because of the video.
    EXPECT_TRUE(stand->MyStandTimer()->IsTimerCompleted());
    EXPECT_EQ(stand->StandState(), StandStates::Usable);
}

TEST_F(StandTest, AQuitMidSaleLeavesProductsCoinsTicketsAndExperienceInAgreement) {
    Build();
    // 12 lies between the minimum of 10 and the maximum of 20, so one sale takes everything.
    AddProducts("carrot", 12);
    WaitUsable();
    const int32_t coins = Coins();
    const int32_t tickets = Tickets();
    const int32_t experience = Experience();
    stand->SellAactionButton();
    RunFor(0.15f);  // coins still in flight, tickets not yet spawned, no experience yet
    // The quit is simulated on its own first so that tickets can be read while this run still
    // exists. The restart after it then shows what was saved: no carrots left, and 12 * 7 = 84
    // coins and one experience paid exactly once.
    engine::Application::SimulateQuit();
    // Tickets last for the run only: paid by the time it ends.
    EXPECT_EQ(Tickets() - tickets,
              12 * engine::Resources::Load<HarvestableData>("Items/Crops/Carrot")->ticketsToGive());
    QuitAndRestart();
    EXPECT_EQ(Products("carrot"), 0);
    EXPECT_EQ(Coins(), coins + 12 * 7);
    EXPECT_EQ(Experience(), experience + 1);
}

TEST_F(StandTest, TooFewUnitsAskForMoreAndSellNothing) {
    Build();
    // One unit short of the minimum. The press plays the feedback but must not start a cooldown,
    // so the stand stays usable and the player can sell as soon as one more unit arrives.
    AddProducts("carrot", 9);
    WaitUsable();
    EXPECT_EQ(stand->countProductsTxt->text(), "9/10");
    EXPECT_TRUE(stand->indicatorGO->activeSelf());
    EXPECT_FALSE(stand->sellReadyGO->activeSelf());
    const int32_t sold = TimesSold();
    stand->SellAactionButton();
    EXPECT_TRUE(stand->needMoreFeedback->IsPlaying());
    EXPECT_EQ(Products("carrot"), 9);
    EXPECT_EQ(TimesSold(), sold);
    EXPECT_EQ(stand->StandState(), StandStates::Usable);
}

TEST_F(StandTest, ASaleThatTakesNoUnitsIsNoSale) {
    Build();
    WaitUsable();
    const int32_t sold = TimesSold();
    const int32_t experience = Experience();
    MyTimer* timer = stand->MyStandTimer();
    // Calls the sale directly, past the button's check of the minimum, with no products added. The
    // unchanged timer pointer shows that no new cooldown was started, and the 2 s before the
    // checks give delayed rewards time to show up if there were any.
    stand->SellProducts(data, 5);
    RunFor(2.0f);
    EXPECT_EQ(TimesSold(), sold);
    EXPECT_EQ(Experience(), experience);
    EXPECT_EQ(manager->currentCropsSoldForCustomers, 0);
    EXPECT_EQ(stand->MyStandTimer(), timer);
    EXPECT_EQ(stand->StandState(), StandStates::Usable);
}

TEST_F(StandTest, ARemovedStandGoesBackToTheInventoryAndItsCountdownStops) {
    // The stand must be released both with a removal animation and without one, since only the
    // first has an animation to wait for.
    for (const bool withFeedback : {true, false}) {
        Build();
        if (!withFeedback) stand->removeStandFeedback.reset();
        // Both ids are copied before Remove, because removal clears the scene id on the record and
        // the timer is looked up by the old one afterwards.
        const std::string id = stand->MySaveData()->SceneId();
        ASSERT_FALSE(id.empty());
        const std::string standId = stand->MySaveData()->DataId();
        auto& inventory = InventoryDataController::Instance()->MyInventoryData();
        const int32_t held = inventory.GetFunctionalDecorationAmount(standId);
        stand->Remove();
        // The stand is back in the inventory at once, before the animation ends, so quitting
        // during the animation can't lose it.
        EXPECT_EQ(inventory.GetFunctionalDecorationAmount(standId), held + 1);
        RunFor(0.2f);
        // After 0.2 s only the stand without feedback has been released; the other is still
        // playing its animation. One second later both must be done.
        EXPECT_EQ(stand->BuildingState() == Tilemap2D_GO_State::None, !withFeedback) << withFeedback;
        RunFor(1.0f);
        EXPECT_EQ(stand->BuildingState(), Tilemap2D_GO_State::None) << withFeedback;
        EXPECT_FALSE(TesseraFramework::TimerManager::Instance()->ExistTimer(id));
        EXPECT_TRUE(stand->MySaveData()->SceneId().empty());
        EXPECT_EQ(stand->MyStandTimer(), nullptr);
        // Nothing of the stand answers the inventory any more.
        AddProducts("carrot", 12);
        InventoryDataController::Instance()->SendProductsUpdateEvent(nullptr);
        EXPECT_NE(stand->countProductsTxt->text(), "12/10");
        // Rebuilds the scene by hand so the second pass starts fresh. The framework's own TearDown
        // then matches the last SetUp. References such as inventory are declared inside the loop,
        // so none outlives the scene it came from.
        TearDown();
        SetUp();
    }
}

// Each stand stores the inventory before it shows its stock; a products event heard by several
// stands writes it once, and what they show is what a quit right after keeps.
TEST_F(StandTest, AProductsEventWritesTheInventoryOnceAndAQuitKeepsTheStockTheStandsShow) {
    Build();
    SaleStandObject* second = Place(std::make_shared<Tilemap2D_GO_SaveData>(data));
    SaleStandObject* third = Place(std::make_shared<Tilemap2D_GO_SaveData>(data));
    InventoryDataController* inventory = InventoryDataController::Instance();
    int writes = 0;
    // Subscribed after all three stands are placed, so writes caused by placing them are not
    // counted.
    inventory->OnUpdateInventoryData += [&] { ++writes; };
    inventory->MyInventoryData().AddProducts("carrot", 12);  // in memory only, until someone stores it
    inventory->SendProductsUpdateEvent(nullptr);
    EXPECT_EQ(writes, 1);
    for (SaleStandObject* shown : {stand, second, third}) EXPECT_EQ(shown->countProductsTxt->text(), "12/10");
    // The restart reads back what was written. If the stands showed 12 without a write, the count
    // here would fall short.
    QuitAndRestart();
    EXPECT_EQ(Products("carrot"), 12);
}

// A cooling stand shows its countdown a moment (0.6 s) after the latest state feedback: a
// products event before then starts the moment again, and a stand that becomes usable meanwhile
// never shows it.
TEST_F(StandTest, TheCountdownShowsAMomentAfterTheLatestProductsEvent) {
    Build();
    SaleStandObject* usable = Place(std::make_shared<Tilemap2D_GO_SaveData>(data));
    ASSERT_EQ(stand->StandState(), StandStates::Waiting);
    EXPECT_FALSE(stand->timerContainer->activeSelf()) << "just placed";
    InventoryDataController* inventory = InventoryDataController::Instance();
    RunFor(0.4f);
    inventory->SendProductsUpdateEvent(nullptr);
    RunFor(0.4f);
    EXPECT_FALSE(stand->timerContainer->activeSelf()) << "0.8 s after it was placed, 0.4 s after the event";
    // Now 0.7 s after the event, past the 0.6 s delay.
    RunFor(0.3f);
    EXPECT_TRUE(stand->timerContainer->activeSelf());

    inventory->SendProductsUpdateEvent(nullptr);
    // Finishes one cooldown while both stands wait to show their countdown. The frame stepped next
    // lets the stand react, and the 1 s run then goes past the delay for both.
    usable->MyStandTimer()->CompleteTimer();
    Step();
    ASSERT_EQ(usable->StandState(), StandStates::Usable);
    RunFor(1.0f);
    EXPECT_FALSE(usable->timerContainer->activeSelf());
    EXPECT_TRUE(stand->timerContainer->activeSelf());
}

TEST_F(StandTest, AfterARestartEveryStandCoolsDownAfresh) {
    Build();
    WaitUsable();
    const std::string json = engine::JsonUtility::ToJson(*stand->MySaveData());
    // Kept across the restart so the new record stands for the same placed stand. Its cooldown had
    // already finished, yet it must begin again at the full 20 s and keep the id it was given.
    const std::string sceneId = stand->MySaveData()->SceneId();
    QuitAndRestart();
    Build();
    auto record = std::make_shared<Tilemap2D_GO_SaveData>(data);
    record->SceneId(sceneId);
    SaleStandObject* again = Place(record);
    EXPECT_EQ(again->StandState(), StandStates::Waiting);
    EXPECT_EQ(again->MySaveData()->SceneId(), sceneId);
    EXPECT_FLOAT_EQ(again->MyStandTimer()->RemainingTime(), 20.0f);
    (void)json;
}

TEST_F(StandTest, ThePriceCountsStandsOwnedAndPlaced) {
    Build();
    // None owned, none placed, whatever a new game starts with.
    auto& inventory = InventoryDataController::Instance()->MyInventoryData();
    // Adding the negative of the current amount brings the owned count to zero.
    inventory.AddFunctionalDecoration(data->ID(), -inventory.GetFunctionalDecorationAmount(data->ID()));
    FarmDataController::Instance()->MyFarmData().FunctionalDecorations_SaveData.clear();
    EXPECT_EQ(data->Price(), 100);
    inventory.AddFunctionalDecoration(data->ID(), 1);
    EXPECT_EQ(data->Price(), 175);
    // One owned and one placed count as two, which gives the 307 of the price table above.
    FarmDataController::Instance()->MyFarmData().FunctionalDecorations_SaveData.push_back(
        stand->MySaveData());
    EXPECT_EQ(data->Price(), 307);
}

TEST_F(StandTest, TheThirdStandSaleBringsACustomerWhoseOrderSellsThroughTheWindow) {
    Build();
    // Three sales at the maximum of 20 use up all 60 carrots, so the single carrot added later is
    // the one that fills the customer's order.
    AddProducts("carrot", 60);
    for (int sale = 0; sale < 3; ++sale) {
        WaitUsable();
        stand->SellAactionButton();
        RunFor(5.0f);
    }
    ASSERT_EQ(manager->currentCustomers.size(), 1u);
    RunFor(8.0f);
    AddProducts("carrot", 1);
    CustomerBehavior* figure = Figure(0);
    // The touch selects the customer whose order the window serves, so it has to come before
    // GivePlantToClient.
    figure->OnTouch(nullptr);
    RunFor(1.0f);
    // Read only after the stand sales have paid out, so the difference of 7 comes from the
    // customer's single carrot.
    const int32_t coins = Coins();
    window->GivePlantToClient();
    RunFor(10.0f);
    EXPECT_EQ(Coins(), coins + 7);
    EXPECT_TRUE(manager->currentCustomers.empty());
}

}  // namespace
