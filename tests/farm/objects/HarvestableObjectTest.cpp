/*
 * Drives crops, flowers and trees through growing, ripening, harvest, reuse and removal on a small
 * farm with a clock the tests move by hand. A sown plant gets a ripe moment kept in the saved
 * timer table and polls until the clock reaches it. Ripening also needs the tutorial gate to be
 * open, so several tests swap in a closed one before sowing. A harvest takes coins from a shared
 * pool at once, pays them out later and starts the growth again. Moving the clock does not change
 * a waiting crop by itself: frames must run afterwards, unless the test calls something that looks
 * at the state on the spot.
 */
#include "farm/objects/HarvestableObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

#include "FarmObjectsFixture.h"
#include "farm/objects/FlowerObject.h"
#include "farm/objects/HarvestTimersManager.h"
#include "farm/objects/TreeObject.h"
#include "progression/tutorial/FarmSceneConditions.h"

namespace farm_objects_test {
namespace {

using State = HarvestableConstants::HarvestableState;
using TreeState = HarvestableConstants::TreeStates;

// Sown crops share the farm's save list with the game code, so a test can restart and then rebuild
// them from the records it finds there.
class CropTest : public FarmObjectsTest {
public:
    // A carrot whose draw is always `coins`, kept apart from the shipped definition.
    std::shared_ptr<Tilemap2D_GO_SaveData> Carrot(int32_t coins = 4) {
        // A copy of the definition is changed, since writing the coin bounds into the shared one
        // would reach the other users of that carrot. With both bounds equal the draw has one
        // possible result: 4 and 4 always give 4.
        auto data = std::make_shared<HarvestableData>(*Data<HarvestableData>("carrot"));
        data->minCoinsReward = coins;
        data->maxCoinsReward = coins;
        auto record = Record(data);
        record->DataId("carrot");
        return record;
    }
    // The record joins the farm's list before the crop is spawned, because tests that restart find
    // their crops again through that list. Drop::FirstTime marks a new planting, while a crop
    // coming back from a save is spawned without it.
    FlowerObject* Sow(std::shared_ptr<Tilemap2D_GO_SaveData> record, Cell at = {2, 2}) {
        Farm().Harvestables_SaveData.push_back(record);
        return Spawn<FlowerObject>(record, at, Drop::FirstTime);
    }
    int32_t Coins() { return CurrencyManager::Instance()->RealCoins(); }
};

TEST_F(CropTest, GrowsOnItsSavedRipeMomentAcrossARestartThenPaysAndRegrows) {
    // A pool of 100 is well above the draw of 4, so the payout is not capped and the pool must end
    // at 100 - 4 = 96.
    MailboxController::HarvestCoinsPool(100);
    const int32_t coinsBefore = Coins();
    FlowerObject* crop = Sow(Carrot(4));
    const double growth = crop->Data()->harvestingTime();
    const engine::DateTime ripe = crop->NextHarvestTime();
    EXPECT_EQ(ripe, NTimeManager::CurrentTime().AddSeconds(growth));
    EXPECT_EQ(crop->GetHarvestableState(), State::Vegetative);
    EXPECT_TRUE(crop->IsPolling());

    // Growth is split into two equal halves around the restart. Only their sum reaches the ripe
    // moment, so a crop that started over on loading would still be unripe after the second half.
    AdvanceClock(growth / 2);
    RunFor(1.0f);
    EXPECT_EQ(crop->GetHarvestableState(), State::Vegetative);

    // Closed in mid-growth: the crop comes back with the same ripe moment.
    Restart();
    // Only one crop was sown, so its record is the first. The definition is handed to the record
    // again before spawning, with the same fixed draw of 4 that the payout below counts on.
    std::shared_ptr<Tilemap2D_GO_SaveData> saved = Farm().Harvestables_SaveData.at(0);
    saved->GameobjectData(Carrot(4)->GameobjectData());
    crop = Spawn<FlowerObject>(saved, saved->OriginCoord());
    EXPECT_EQ(crop->NextHarvestTime(), ripe);
    EXPECT_EQ(crop->GetHarvestableState(), State::Vegetative);

    // This second half brings the clock to the saved moment, and the frames that follow give the
    // poll a chance to notice it.
    AdvanceClock(growth / 2);
    RunFor(1.0f);
    EXPECT_EQ(crop->GetHarvestableState(), State::Ripening);
    EXPECT_FALSE(crop->IsPolling());
    EXPECT_EQ(Farm().TotalGrownHarvestablesCount, 1);

    crop->HandleFingerSelect(nullptr);  // the collect feedback's end harvests
    RunFor(2.0f);
    EXPECT_EQ(Coins(), coinsBefore + 4);
    EXPECT_EQ(MailboxController::HarvestCoinsPool(), 96);
    EXPECT_EQ(Inventory().TimesHarvestedProducts, 1);
    EXPECT_EQ(crop->GetHarvestableState(), State::Vegetative);
    EXPECT_TRUE(crop->IsPolling());
    // The next moment counts from the harvest. The exact match relies on the clock standing still
    // while RunFor plays the frames.
    EXPECT_EQ(crop->NextHarvestTime(),
              NTimeManager::CurrentTime().AddSeconds(crop->Data()->harvestingTime()));

    // Ripening again does not count the crop twice.
    AdvanceClock(crop->Data()->harvestingTime());
    RunFor(1.0f);
    EXPECT_EQ(crop->GetHarvestableState(), State::Ripening);
    EXPECT_EQ(Farm().TotalGrownHarvestablesCount, 1);
}

// A damaged timer entry must not stop the farm from being laid: that crop grows again from the
// start, the others keep their ripe moments.
TEST_F(CropTest, ACropWhoseSavedTimerIsNoDateGrowsAgain) {
    FlowerObject* first = Sow(Carrot(), {2, 2});
    FlowerObject* second = Sow(Carrot(), {4, 4});
    // The key and the second moment are copied out before the restart, as the crops are spawned
    // anew after it and the old pointers are not used again.
    const std::string damagedKey = first->HarvestTimerID();
    const engine::DateTime secondRipe = second->NextHarvestTime();
    Restart();

    // The table is damaged after the restart and before any crop is spawned, so the bad entry is
    // what the returning crops meet. The largest int64 lies above DateTime::MaxTicks and therefore
    // is no date.
    PersistentVariable<HarvestTimers> saved(HarvestTimersManager::VARIABLE_ID, "Timers", "Harvest_Timers");
    HarvestTimers table = saved.Value().value();
    for (KeyDate& entry : table.nextHarvestTimes)
        if (entry.key == damagedKey) entry.utcDate = std::numeric_limits<int64_t>::max();
    saved.SetValue(table);
    // Ten seconds separate the two outcomes: a crop that starts again ripens ten seconds later
    // than first planned, while one that kept its timer still shows the old moment.
    AdvanceClock(10);

    std::vector<FlowerObject*> crops;
    // Spawning follows the list, which holds the crops in sowing order, so crops[0] is the damaged
    // one and crops[1] the untouched one.
    for (const auto& record : Farm().Harvestables_SaveData) {
        record->GameobjectData(Carrot()->GameobjectData());
        crops.push_back(Spawn<FlowerObject>(record, record->OriginCoord()));
    }
    ASSERT_EQ(crops.size(), 2u);
    ExpectLog("the timer \"" + damagedKey + "\" holds", engine::LogType::Error);
    EXPECT_EQ(crops[0]->NextHarvestTime(),
              NTimeManager::CurrentTime().AddSeconds(crops[0]->Data()->harvestingTime()));
    EXPECT_EQ(crops[0]->GetHarvestableState(), State::Vegetative);
    EXPECT_TRUE(crops[0]->IsPolling());
    EXPECT_EQ(crops[1]->NextHarvestTime(), secondRipe);
}

// The fixture's gate is replaced by a closed one before sowing, so the crop meets a shut gate from
// its first moment.
TEST_F(CropTest, AHeldBackCropRipensShortlyAfterTheTutorialGateOpens) {
    engine::Object::DestroyImmediate(gate->gameObject());
    gate = Gate(false);
    FlowerObject* crop = Sow(Carrot());
    // Three times the growth time rules out the clock as the reason for waiting: the gate alone
    // holds the crop back.
    AdvanceClock(crop->Data()->harvestingTime() * 3);
    RunFor(2.0f);
    EXPECT_EQ(crop->GetHarvestableState(), State::Vegetative);

    gate->Set(true);
    // The run stops as soon as the crop is ripe and returns the time that took. The wait must lie
    // between 0.7 and 1.2 seconds, with one frame of slack because it can only end on a frame.
    const float waited = RunWithClock(3.0f, [&] { return crop->GetHarvestableState() == State::Ripening; });
    EXPECT_EQ(crop->GetHarvestableState(), State::Ripening);
    EXPECT_GE(waited, 0.7f);
    EXPECT_LE(waited, 1.2f + kFrameTime);
}

// The expected values follow from the first two numbers: paid is the smaller of pool and draw, and
// poolAfter is pool minus paid. A pool of 7 with a draw of 10 pays 7 and leaves 0.
struct PayoutCase {
    const char* name;
    int32_t pool;
    int32_t draw;
    int32_t paid;
    int32_t poolAfter;
};

class CropPayoutTest : public CropTest, public ::testing::WithParamInterface<PayoutCase> {};

// The harvest and the arrival of its coins are two separate moments, and this checks the state at
// each of them.
TEST_P(CropPayoutTest, PaysTheDrawCappedByThePoolWhichDropsAtOnce) {
    const PayoutCase& c = GetParam();
    MailboxController::HarvestCoinsPool(c.pool);
    const int32_t before = Coins();
    FlowerObject* crop = Sow(Carrot(c.draw));
    crop->SkipTimer();
    crop->HandleFingerSelect(nullptr);  // the collect feedback's end harvests
    // Stopping as soon as the harvest is counted catches the time in between, when the pool has
    // already dropped but the balance has not yet risen.
    ASSERT_TRUE(RunUntil([&] { return Inventory().TimesHarvestedProducts == 1; }, 1.0f));
    EXPECT_EQ(MailboxController::HarvestCoinsPool(), c.poolAfter);
    EXPECT_EQ(Coins(), before);  // the coins come with the particles
    // The heart feedback plays exactly when nothing is paid, whether the pool was empty or the
    // draw was zero.
    EXPECT_EQ(crop->collectHeartFeedback->IsPlaying(), c.paid == 0);
    RunFor(3.0f);
    EXPECT_EQ(Coins(), before + c.paid);
    EXPECT_EQ(Inventory().TimesHarvestedProducts, 1);
    EXPECT_EQ(InventoryDataController::Instance()->savedInventoryData().TimesHarvestedProducts, 1)
        << "the harvest is saved";
    EXPECT_EQ(crop->GetHarvestableState(), State::Vegetative);
}

// EmptyPool and DrawOfZero both pay nothing but for opposite reasons: the first leaves the pool at
// 0, the second leaves it untouched at 50.
INSTANTIATE_TEST_SUITE_P(Payouts, CropPayoutTest,
                         ::testing::Values(PayoutCase{"EmptyPool", 0, 5, 0, 0},
                                           PayoutCase{"DrawOfZero", 50, 0, 0, 50},
                                           PayoutCase{"CappedByPool", 7, 10, 7, 0},
                                           PayoutCase{"SmallDraw", 100, 3, 3, 97},
                                           PayoutCase{"SixParticles", 100, 13, 13, 87}),
                         [](const auto& info) { return std::string(info.param.name); });

// Neither the clock nor a frame moves between the call and the checks, so ripening, counting and
// the end of polling must all happen inside SkipTimer.
TEST_F(CropTest, SkipTimerGrowsTheCropInTheSameCall) {
    FlowerObject* crop = Sow(Carrot());
    ASSERT_EQ(crop->GetHarvestableState(), State::Vegetative);
    crop->SkipTimer();
    EXPECT_EQ(crop->GetHarvestableState(), State::Ripening);
    EXPECT_EQ(Farm().TotalGrownHarvestablesCount, 1);
    EXPECT_FALSE(crop->IsPolling());
}

// Past its ripe moment a crop stays unripe while the tutorial holds crops back, however often it is
// looked at again: placed again, or its poll ending with the gate shut after it was open.
TEST_F(CropTest, AClosedGateKeepsARipeMomentThatHasPassedUnripe) {
    engine::Object::DestroyImmediate(gate->gameObject());
    gate = Gate(false);
    FlowerObject* held = Sow(Carrot(), {2, 2});
    AdvanceClock(held->Data()->harvestingTime() * 2);
    held->MovePosition({3, 3, 0}, map);  // placed again: its state is looked at on the spot
    EXPECT_EQ(held->GetHarvestableState(), State::Vegetative);
    RunFrames(1);  // the game clock catches up with the device's

    // The gate is open just long enough for the second crop to start polling. No frame runs before
    // it shuts again, so the held crop, past its moment by now, gets no time to ripen.
    gate->Set(true);
    FlowerObject* polled = Sow(Carrot(), {5, 5});
    ASSERT_TRUE(polled->IsPolling());
    gate->Set(false);
    AdvanceClock(polled->Data()->harvestingTime() * 2);
    RunFor(1.0f);
    EXPECT_FALSE(polled->IsPolling());
    // Growth is counted even though the gate keeps both crops looking unripe, so this total and
    // the visible state can differ.
    EXPECT_EQ(Farm().TotalGrownHarvestablesCount, 2) << "both have grown";
    EXPECT_EQ(polled->GetHarvestableState(), State::Vegetative);
    EXPECT_EQ(held->GetHarvestableState(), State::Vegetative);
}

TEST_F(CropTest, TheGateIsWatchedOnceAndLetGoWhenTheCropGoes) {
    engine::Object::DestroyImmediate(gate->gameObject());
    gate = Gate(false);
    auto* named = FindableCondition::GetFindableCondition("CanGrowFirstCrop");
    // Counting from a base taken before sowing leaves out handlers that others have attached.
    // Placing the crop a second time must not add a second handler, and both CleanTimers and
    // deactivating the object must bring the count back to the base.
    const int base = named->OnConditionUpdate.HandlerCount();
    FlowerObject* crop = Sow(Carrot());
    crop->MovePosition({3, 3, 0}, map);  // placed again
    EXPECT_EQ(named->OnConditionUpdate.HandlerCount(), base + 1);
    crop->CleanTimers();
    EXPECT_EQ(named->OnConditionUpdate.HandlerCount(), base);

    FlowerObject* other = Sow(Carrot(), {4, 4});
    other->gameObject()->SetActive(false);
    EXPECT_EQ(named->OnConditionUpdate.HandlerCount(), base);
}

TEST_F(CropTest, APooledCropStartsOverWhenReused) {
    FlowerObject* crop = Sow(Carrot());
    crop->SkipTimer();
    ASSERT_EQ(crop->GetHarvestableState(), State::Ripening);
    // Counting starts after SkipTimer, so its change is left out. Initialize and Place together
    // must raise the event exactly once.
    int raised = 0;
    HarvestableObject::OnUpdateHarvestableObjectState += [&](HarvestableObject*) { ++raised; };
    crop->Initialize(Carrot(), Tilemap2D_GO_State::Positioning);
    EXPECT_EQ(crop->GetHarvestableState(), State::None);
    EXPECT_FALSE(crop->IsPolling());
    crop->Place({5, 5, 0}, map, Drop::FirstTime);
    EXPECT_EQ(crop->GetHarvestableState(), State::Vegetative);
    EXPECT_EQ(raised, 1);
}

TEST_F(CropTest, RemovingACropEndsItsPollAndForgetsItsRipeMoment) {
    FlowerObject* crop = Sow(Carrot());
    // The key is read while the crop is still planted, so the table can be asked for it after
    // removal. The manager throws for a missing key, but the crop's own NextHarvestTime answers
    // with the default date.
    const std::string key = crop->HarvestTimerID();
    crop->RemoveCrop();
    EXPECT_FALSE(crop->IsPolling());
    EXPECT_FALSE(HarvestTimersManager::Instance()->ExistNextHarvestTime(key));
    EXPECT_TRUE(crop->MySaveData()->SceneId().empty());
    // A missing entry reads as the zero date.
    EXPECT_EQ(crop->NextHarvestTime(), engine::DateTime());
}

// The tutorial's cell leaf follows whatever grows on its cell: a crop's, a flower's or a tree's
// state, looked at again on every change of any of them.
TEST_F(CropTest, TheTutorialsCellLeafFollowsTheCropFlowerOrTreeOnIt) {
    // The object stays inactive until the cell and both target states are set, so the condition is
    // not activated with targets still unset.
    auto leaf = [](engine::Vector2Int cell, State state, TreeState treeState) {
        auto* go = engine::GameObject::Create("Leaf");
        go->SetActive(false);
        auto* l = go->AddComponent<IsHarvestableState_Condition>();
        l->targetCoord = cell;
        l->targetState = state;
        l->targetTreeState = treeState;
        go->SetActive(true);
        return l;
    };
    FlowerObject* crop = Sow(Carrot(), {1, 2});
    auto flowerRecord = Record(Data("daisy"), {3, 5});
    FlowerObject* flower = Spawn<FlowerObject>(flowerRecord, {3, 5});
    auto treeRecord = Record(Data("apple_tree"), {5, 1});
    TreeObject* tree = Spawn<TreeObject>(treeRecord, {5, 1});
    // Where the farm keeps what stands on each cell, as its drops and its start record them.
    scene->PlacedHarvestablesDictionary()[{1, 2, 0}] = crop;
    // The dictionaries are keyed by three coordinates, so a leaf's cell {3, 5} is found under {3,
    // 5, 0}.
    scene->PlacedFlowersDictionary()[{3, 5, 0}] = flower;
    scene->PlacedTreesDictionary()[{5, 1, 0}] = tree;

    auto* ripeCrop = leaf({1, 2}, State::Ripening, TreeState::None);
    auto* ripeFlower = leaf({3, 5}, State::Ripening, TreeState::None);
    // A tree is matched by its tree state, with the other target left at None. The crop and flower
    // leaves do the reverse.
    auto* grownTree = leaf({5, 1}, State::None, TreeState::TrunkGrowthWithCrop);
    // The crop's cell mirrored: nothing grows there.
    auto* otherCell = leaf({2, 1}, State::Vegetative, TreeState::None);
    RunFrames(1);
    EXPECT_FALSE(otherCell->LastResult());
    const struct {
        const char* name;
        IsHarvestableState_Condition* leaf;
        std::function<void()> grow;
    } cases[] = {
        {"crop", ripeCrop, [&] { crop->SkipTimer(); }},
        {"flower", ripeFlower, [&] { flower->SkipTimer(); }},
        {"tree", grownTree, [&] { tree->SkipTimer(); }},
    };
    // Each leaf is checked as false first, so a true result must come from the growth. No frame
    // runs in between: the leaf has to follow the state change within the SkipTimer call.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.leaf->LastResult());
        c.grow();
        EXPECT_TRUE(c.leaf->LastResult());
    }
}

// ---- flowers ----

TEST_F(CropTest, RecyclingGivesOneSeedBackAndSavesTheInventory) {
    // The member pointer picks the inventory count to read, since a carrot comes back as a crop
    // seed and a daisy as a flower.
    struct Case {
        const char* id;
        int32_t (InventoryDataEntity::*amount)(const std::string&);
    };
    for (const Case& c : {Case{"carrot", &InventoryDataEntity::GetSeedCropsAmount},
                          Case{"daisy", &InventoryDataEntity::GetFlowersAmount}}) {
        SCOPED_TRACE(c.id);
        auto record = Record(Data(c.id), {1, 1});
        FlowerObject* plant = Spawn<FlowerObject>(record, {1, 1});
        int saves = 0;
        InventoryDataController::Instance()->OnUpdateInventoryData += [&] { ++saves; };
        plant->RemoveFlowerFromGrass();
        RunFor(1.0f);
        EXPECT_EQ((Inventory().*c.amount)(c.id), 1);
        EXPECT_GE(saves, 1);
        EXPECT_FALSE(map->HasContent(engine::Vector2Int{1, 1}, Tile2DContent::Harvestable));
        // The handler refers to this iteration's local counter, so it has to be detached before
        // that counter goes out of scope.
        InventoryDataController::Instance()->OnUpdateInventoryData.Clear();
    }
}

TEST_F(CropTest, AFlowersWindowsFloatHalfAUnitAboveItWithoutTouchingItsDefinition) {
    // A daisy authored with an offset of its own: the flower's windows never read it.
    auto data = std::make_shared<HarvestableData>(*Data<HarvestableData>("daisy"));
    // An offset of 2 would visibly shift the windows if it were read.
    data->hightSpriteOffsets = 2.0f;
    const float authored = data->hightSpriteOffsets;
    auto record = Record(data, {1, 1});
    record->DataId("daisy");
    FlowerObject* flower = Spawn<FlowerObject>(record, {1, 1});
    RunFrames(3);  // the pictures load
    flower->CalculateMySpriteOffset();
    const engine::Bounds b = flower->MyGameobjectRenderer()->bounds();
    // Both heights are measured from the top edge of the picture, center plus extent. With a
    // center of 1 and an extent of 0.5 the top is 1.5, which puts the windows at 2.0 and 1.85.
    EXPECT_FLOAT_EQ(flower->posStatUI.y, b.center.y + b.extents.y + 0.5f);
    EXPECT_FLOAT_EQ(flower->posRearrangeUI.y, b.center.y + b.extents.y + 0.35f);
    EXPECT_EQ(flower->PositionStatUI, flower->posStatUI);
    EXPECT_FLOAT_EQ(data->hightSpriteOffsets, authored);
}

}  // namespace
}  // namespace farm_objects_test
