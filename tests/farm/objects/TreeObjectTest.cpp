/*
 * Takes an apple tree through its whole life on a test farm: planting, growth, harvest, skipping,
 * restart, removal and placement from the inventory. The fixture plants a tree from a save record,
 * and the tests then move its countdown on, by running time, by skipping or by raising the timer's
 * event by hand. They check the resulting stage together with what hangs on it: layer sprites,
 * colliders, products, counters and events. Farm record, inventory, storage and object pools are
 * shared state, so several tests take a count first and compare the difference.
 */
#include "farm/objects/TreeObject.h"

#include <gtest/gtest.h>

#include "FarmObjectsFixture.h"
#include "core/time/MyTimer.h"
#include "core/time/TimerManager.h"
#include "economy/inventory/InventoryFarmObjectItem.h"
#include "economy/storage/StorageData.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "farm/tilemap/Tilemap2D_InventoryItem.h"
#include "presentation/pools/ParticleUIText.h"

namespace farm_objects_test {
namespace {

using Stage = HarvestableConstants::TreeStates;
using TesseraFramework::TimerManager;

// A draggable item that is not a cell of the farm inventory.
class OtherDraggableItem : public TesseraFramework::Tilemap2D::Tilemap2D_InventoryItem {
public:
    // Empty bodies are enough: the item is just handed to SetInventoryItem(), which is expected to
    // turn it down.
    void Init(const std::shared_ptr<TesseraFramework::Tilemap2D::Tilemap2D_GO_Data>&) override {}
    void UpdateItem() override {}
    void HandleOnSelectDraggableItem(::DraggableItem*, engine::input::Finger*) override {}
    void HandleOnDeselectDraggableItem(::DraggableItem*) override {}
};

// Adds to the farm fixture what a harvest touches: storage limits and a pool for the floating
// text. The helpers below give short ways to plant a tree, name the sprite on a layer and set the
// free room.
class TreeTest : public FarmObjectsTest {
public:
    void SetUp() override {
        FarmObjectsTest::SetUp();
        // Loaded before any test calls Room(), which works from the storage's current maximum
        // capacity.
        storage->storageData = engine::Resources::Load<StorageData>(StorageData::ASSET_PATH);
        // Builds the floating text by hand, with the amount label on a child object. The key
        // written into poolKey is also the one the pool is created under, and the floating text
        // test looks the pool up by it.
        engine::Template text("Text", [](engine::GameObject& go) {
            go.AddComponent<engine::ui::RectTransform>();
            auto* label = go.AddComponent<ParticleUIText>();
            label->poolKey = std::string(PoolKeys::UITextParticleKey);
            label->coinAmountText =
                engine::GameObject::Create("Amount", go.transform())->AddComponent<engine::ui::Text>();
            label->particleCanvasgroup = go.AddComponent<engine::ui::CanvasGroup>();
        });
        PoolManager::Instance()->CreateTemplatePool(text, 0, std::string(PoolKeys::UITextParticleKey));
    }

    std::shared_ptr<TreeData> Apple() { return Data<TreeData>("apple_tree"); }
    // The farm's save list and the spawned tree are given the same shared record, so a later test
    // can find the planted tree again through Trees_SaveData.
    TreeObject* Plant(Cell at = {3, 3}) {
        auto record = Record(Apple(), at);
        Farm().Trees_SaveData.push_back(record);
        // As the farm lays a saved one: a tree planted from the inventory is also selected for
        // editing, which a tap then leaves alone.
        TreeObject* tree = Spawn<TreeObject>(record, at, Drop::BySaveData);
        RunFrames(2);  // the layers load
        return tree;
    }
    // Gives an empty name both for a missing layer and for a layer without a sprite, so a test can
    // state "nothing shown" as a comparison with "".
    static std::string Shown(const engine::Ref<engine::SpriteRenderer>& layer) {
        return layer && layer->sprite() ? layer->sprite()->name : std::string();
    }
    // Sprites are named after the last part of their key.
    static std::string Key(const engine::AssetReferenceSprite& reference) {
        const std::string key(reference.RuntimeKey());
        // "trees/apple/trunk" gives "trunk". A key without a slash comes back whole, because npos
        // + 1 wraps round to 0.
        return key.substr(key.find_last_of('/') + 1);
    }
    // Leaves exactly `free` units of room before the storage is full.
    void Room(int32_t free) { storage->currentStorageAmount = storage->GetCurrentMaxCapacity() - free; }
    int32_t Products() { return Inventory().GetProductAmount(std::string("apple_tree")); }
};

// Runs real time instead of skipping, so the stages in between are seen too. Expected times and
// sprites come from the tree's data, which lets the balance change without breaking the test.
TEST_F(TreeTest, GrowsThroughItsStagesOnCountdownsWithTheLayersAndCollidersOfEach) {
    TreeObject* tree = Plant();
    std::shared_ptr<TreeData> d = Apple();
    const float trunkTime = d->harvestTreeTime();
    ASSERT_NE(tree->MyTreeTimer(), nullptr);
    EXPECT_FLOAT_EQ(tree->MyTreeTimer()->TimerDuration(), trunkTime);
    EXPECT_EQ(tree->GetTreeStates(), Stage::TrunkSeedling);
    EXPECT_EQ(tree->treeFase, 0);
    EXPECT_EQ(Shown(tree->trunkTreeRenderer), Key(d->seedlingTrunkSprite));
    EXPECT_EQ(Shown(tree->bushTreeRenderer), Key(d->seedlingBushSprite));
    EXPECT_EQ(Shown(tree->baseTreeRenderer), Key(d->baseTree));
    EXPECT_FLOAT_EQ(tree->posRearrengeUI.y, tree->posTreeStatsUi.y);  // young: one height

    // The extra 0.1 s carries the countdown safely past the half. With a trunk time of 10 s this
    // stops at 5.1 s, and the second run ends at 10.2 s, after completion.
    RunFor(trunkTime * 0.5f + 0.1f);
    EXPECT_EQ(tree->GetTreeStates(), Stage::TrunkVegetative);
    EXPECT_EQ(Shown(tree->trunkTreeRenderer), Key(d->vegetativeTrunkSprite));
    EXPECT_EQ(Shown(tree->bushTreeRenderer), Key(d->vegetativeBushSprite));
    EXPECT_EQ(Shown(tree->cropTreesRenderers[0]), "");  // no fruit yet

    RunFor(trunkTime * 0.5f + 0.1f);
    EXPECT_EQ(tree->GetTreeStates(), Stage::TrunkGrowthWithCrop);
    EXPECT_TRUE(tree->MySaveData()->HasFinishedTimer());
    EXPECT_EQ(Shown(tree->trunkTreeRenderer), Key(d->grownTrunkSprite));
    EXPECT_EQ(Shown(tree->bushTreeRenderer), Key(d->grownBushSprite));
    // Both checks are needed, as a fruit layer could hold the right sprite and still be switched
    // off.
    for (const auto& fruit : tree->cropTreesRenderers) {
        EXPECT_EQ(Shown(fruit), Key(d->ripeningCropTreeSprite));
        EXPECT_TRUE(fruit->enabled());
    }
    ASSERT_NE(tree->MyCollider2D(), nullptr);
    EXPECT_TRUE(tree->MyCollider2D()->isTrigger());
    EXPECT_EQ(tree->MyCollider2D()->points(), TreeObject::ColliderPoints1x1);
    ASSERT_TRUE(tree->colliderBush);
    EXPECT_TRUE(tree->colliderBush->isTrigger());
    // Called here so that both heights are worked out for the grown stage before they are
    // compared.
    tree->CalculateMySpriteOffset();
    EXPECT_NEAR(tree->posRearrengeUI.y - tree->posTreeStatsUi.y, 0.1f, 1e-5f);  // grown: 0.1 above
}

TEST_F(TreeTest, ARipeHarvestNeedsRoomForAllItBringsAndGoesIntoStorage) {
    TreeObject* tree = Plant();
    tree->SkipTimer();
    ASSERT_EQ(tree->GetTreeStates(), Stage::TrunkGrowthWithCrop);
    const int32_t r = Apple()->ResourcesAmount();
    // A harvest counts at most three products, and each brings r units. With r = 2 that is 2
    // harvests and 4 units; with r = 5 it is 3 harvests and 15 units.
    const int32_t k = std::min(r, 3);

    Room(k * r);  // exactly full afterwards: refused, as the comparison includes equality
    tree->HandleFingerSelect(nullptr);
    // A refused tap must leave the fruit on the tree, so that the same tree can be harvested below
    // once there is room.
    EXPECT_FALSE(tree->collectFeedback->IsPlaying());
    EXPECT_EQ(tree->GetTreeStates(), Stage::TrunkGrowthWithCrop);

    Room(k * r + 1);
    // Subscribed after the refused tap, so only saves from the accepted harvest onwards are
    // counted.
    int saves = 0;
    InventoryDataController::Instance()->OnUpdateInventoryData += [&] { ++saves; };
    tree->HandleFingerSelect(nullptr);
    EXPECT_EQ(tree->GetTreeStates(), Stage::CropTreeSeedling);  // the harvest starts with the feedback
    EXPECT_TRUE(tree->MySaveData()->BoolState());
    // The stage changes at the tap, but the products reach the inventory later, so time has to run
    // before they are counted.
    RunFor(3.0f);
    EXPECT_EQ(Products(), k * r);
    EXPECT_EQ(Inventory().TimesHarvestedProducts, k);
    EXPECT_GE(saves, 1);
}

// Products put straight into the inventory: the units, one harvest counted and the listeners
// told, the save left to the caller.
TEST_F(TreeTest, ProductsAddedStraightCountOneHarvestAndAreAnnouncedUnsaved) {
    TreeObject* tree = Plant();
    InventoryDataController* inventory = InventoryDataController::Instance();
    // Compared by address further down, which relies on Apple() handing out the same shared data
    // object at each call.
    FarmObjectData* announced = nullptr;
    inventory->OnProductsUpdate += [&](FarmObjectData* d) { announced = d; };
    int saves = 0;
    inventory->OnUpdateInventoryData += [&] { ++saves; };
    const int32_t products = Products();
    const int32_t harvests = Inventory().TimesHarvestedProducts;
    // Four units in one call count as one harvest, unlike a ripe harvest, which counts up to
    // three.
    tree->AddProductToInventory(Apple(), 4);
    EXPECT_EQ(Products(), products + 4);
    EXPECT_EQ(Inventory().TimesHarvestedProducts, harvests + 1);
    EXPECT_EQ(announced, Apple().get());
    EXPECT_EQ(saves, 0);
}

TEST_F(TreeTest, TheFloatingTextShowsWhatTheHarvestAdds) {
    TreeObject* tree = Plant();
    tree->SkipTimer();
    const int32_t r = Apple()->ResourcesAmount();
    tree->HarvestTreeCrops();
    RunFrames(2);
    // The label is looked for among the pool's spawned objects. The check for an empty list has to
    // stop the test, since front() on an empty container is undefined.
    const auto& shown = PoolManager::Instance()->Pools[std::string(PoolKeys::UITextParticleKey)].spawned();
    ASSERT_FALSE(shown.empty());
    auto* label = shown.front()->GetComponent<ParticleUIText>();
    EXPECT_EQ(label->coinAmountText->text(), "+" + std::to_string(std::min(r, 3) * r));
}

// Two harvests overlap, and neither may swallow the other's products. With r = 2 each brings 4
// units, so 8 are expected in the end.
TEST_F(TreeTest, AHarvestWhileParticlesFlyStillAddsItsProducts) {
    TreeObject* tree = Plant();
    const int32_t r = Apple()->ResourcesAmount();
    const int32_t k = std::min(r, 3);
    tree->HarvestTreeCrops();
    RunFrames(2);
    // Without this the second harvest might start after the first had finished, and the test would
    // no longer cover the overlap.
    ASSERT_TRUE(tree->IsAnimatingParticles());
    tree->HarvestTreeCrops();
    RunFor(3.0f);
    EXPECT_EQ(Products(), 2 * k * r);
}

TEST_F(TreeTest, ARestartBeginsTheCurrentStageAgainWithItsFullTime) {
    TreeObject* tree = Plant();
    tree->SkipTimer();
    tree->HarvestTreeCrops();
    RunFor(3.0f);
    // Stops at about 60% of the crop countdown, counting the 3 s already run: for 100 s it runs
    // another 57 s. The countdown must be longer than 5 s, or the remaining time would not be
    // positive.
    RunFor(tree->MyTreeTimer()->TimerDuration() * 0.6f - 3.0f);
    ASSERT_EQ(tree->GetTreeStates(), Stage::CropTreeVegetative);

    Restart();
    // The tree is spawned anew from the saved record. The record still says that the tree is in
    // its crop cycle, so it starts as a crop seedling and not as a trunk, but the 60% already run
    // is not carried over.
    std::shared_ptr<Tilemap2D_GO_SaveData> saved = Farm().Trees_SaveData.at(0);
    tree = Spawn<TreeObject>(saved, saved->OriginCoord());
    EXPECT_EQ(tree->GetTreeStates(), Stage::CropTreeSeedling);
    EXPECT_FLOAT_EQ(tree->MyTreeTimer()->TimerDuration(), Apple()->harvestCropTreeTime());
    EXPECT_FLOAT_EQ(tree->MyTreeTimer()->TimerPercentage(), 0.0f);
}

TEST_F(TreeTest, SkipTimerCompletesARunningCountdownOnly) {
    TreeObject* tree = Plant();
    tree->SkipTimer();
    EXPECT_EQ(tree->GetTreeStates(), Stage::TrunkGrowthWithCrop);
    // Taken after the first skip, so a second completion of the same tree would show up as a
    // higher count.
    const int32_t grown = Farm().TotalGrownHarvestablesCount;
    tree->SkipTimer();  // ripe: nothing to skip
    EXPECT_EQ(tree->GetTreeStates(), Stage::TrunkGrowthWithCrop);
    EXPECT_EQ(Farm().TotalGrownHarvestablesCount, grown);
    tree->CleanTimers();
    tree->SkipTimer();  // no countdown: nothing happens
    ExpectNoErrors();
}

// The stage follows the share of its countdown that has run: under a half the seedling, from a
// half the vegetative stage, and the ripe one only at the end; the trunk and the crop stage alike.
TEST_F(TreeTest, TheStageFollowsTheCountdownsShare) {
    // The rows run in order on one tree, so each starts from the stage the row before left behind.
    // treeFase climbs from 0 to 2 with the trunk and stays at 2 during the crop cycle. The last
    // row goes from a ripe crop back to a fresh trunk, which shows that the stage is worked out
    // anew from the flag and the share.
    const struct {
        bool cropStage;
        float share;
        Stage stage;
        int32_t fase;
    } cases[] = {
        {false, 0.49f, Stage::TrunkSeedling, 0},     {false, 0.5f, Stage::TrunkVegetative, 1},
        {false, 0.99f, Stage::TrunkVegetative, 1},   {false, 1.0f, Stage::TrunkGrowthWithCrop, 2},
        {true, 0.49f, Stage::CropTreeSeedling, 2},   {true, 0.5f, Stage::CropTreeVegetative, 2},
        {true, 0.99f, Stage::CropTreeVegetative, 2}, {true, 1.0f, Stage::CropTreeRipening, 2},
        {false, 0.0f, Stage::TrunkSeedling, 0},
    };
    TreeObject* tree = Plant();
    MyTimer* timer = tree->MyTreeTimer();
    ASSERT_NE(timer, nullptr);
    int raised = 0;
    // The event belongs to the class and not to one tree; with a single tree planted, the count is
    // that tree's.
    TreeObject::OnUpdateTreeObjectStates += [&](TreeObject*) { ++raised; };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.share) + (c.cropStage ? " of a crop cycle" : " of the trunk"));
        tree->SetBoolState(c.cropStage);
        const Stage before = tree->GetTreeStates();
        const int raisedBefore = raised;
        // The countdown reports that share of 100 s as run.
        timer->StartTimer(100.0f * (1.0f - c.share), 100.0f, false);
        // Raising the event by hand makes the tree look at the countdown without any time passing,
        // so the share is exact. For 0.49 there are 51 s left of 100.
        timer->OnUpdateTimer.Invoke(timer);
        EXPECT_EQ(tree->GetTreeStates(), c.stage);
        EXPECT_EQ(tree->treeFase, c.fase);
        // Listeners hear of a change of stage, not of every timer update: going from 0.5 to 0.99
        // of the trunk stays vegetative and raises nothing.
        EXPECT_EQ(raised - raisedBefore, before == c.stage ? 0 : 1);
    }
}

// Ripe on its trunk, a tree has nothing left to skip, even with a countdown running; in any other
// stage the skip ends the countdown at once.
TEST_F(TreeTest, SkipTimerLeavesARipeTrunksCountdownAlone) {
    TreeObject* tree = Plant();
    tree->SkipTimer();
    ASSERT_EQ(tree->GetTreeStates(), Stage::TrunkGrowthWithCrop);
    MyTimer* timer = tree->MyTreeTimer();
    int completed = 0;
    // Attached after the first skip, so the completion that made the trunk ripe is not counted.
    timer->OnCompleteTimer += [&](MyTimer*) { ++completed; };
    timer->StartTimer(50.0f, 100.0f, false);  // running again, the stage not yet looked at
    tree->SkipTimer();
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(timer->IsTimerCompleted());
    EXPECT_EQ(tree->GetTreeStates(), Stage::TrunkGrowthWithCrop);

    // The flag alone does not move the stage; the timer event does. With 50 of 100 s left in a
    // crop cycle the tree becomes vegetative, and from there a skip is allowed.
    tree->SetBoolState(true);
    timer->OnUpdateTimer.Invoke(timer);
    ASSERT_EQ(tree->GetTreeStates(), Stage::CropTreeVegetative);
    tree->SkipTimer();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tree->GetTreeStates(), Stage::CropTreeRipening);
}

// Fruit left fully see-through shows opaque white once the tree bears it; a tinted one keeps its
// tint.
TEST_F(TreeTest, SeeThroughFruitTurnsOpaqueWhenShown) {
    TreeObject* tree = Plant();
    ASSERT_GE(tree->cropTreesRenderers.size(), 2u);
    const engine::Color tint(1.0f, 0.5f, 0.5f, 0.5f);
    // The colour is not white underneath, so the check shows that all four channels are replaced
    // and not just the alpha.
    tree->cropTreesRenderers[0]->SetColor(engine::Color(0.2f, 0.3f, 0.4f, 0.0f));
    // Half see-through is not fully see-through, so this one must come out unchanged.
    tree->cropTreesRenderers[1]->SetColor(tint);
    tree->SkipTimer();
    ASSERT_EQ(tree->GetTreeStates(), Stage::TrunkGrowthWithCrop);
    RunFrames(2);
    EXPECT_TRUE(tree->cropTreesRenderers[0]->enabled());
    EXPECT_EQ(tree->cropTreesRenderers[0]->color(), engine::Color(1, 1, 1, 1));
    EXPECT_EQ(tree->cropTreesRenderers[1]->color(), tint);
}

TEST_F(TreeTest, RemovingATreeGivesTheSeedBackAndEndsItsCountdown) {
    TreeObject* tree = Plant();
    // Read before the removal, since the tree is not asked for anything afterwards.
    const std::string id = tree->MyTreeTimer()->TimerID();
    tree->RemoveTreeFromGrass();
    RunFor(1.0f);
    EXPECT_FALSE(TimerManager::Instance()->ExistTimer(id));
    EXPECT_EQ(Inventory().GetTreesAmount("apple_tree"), 1);
    EXPECT_FALSE(map->HasContent(engine::Vector2Int{3, 3}, Tile2DContent::Harvestable));
}

// Follows the cell's own picture through a placement: visible while dragging, hidden while the
// object is being positioned, visible again once it is placed. Placing also drops the link to the
// cell.
TEST_F(TreeTest, TheInventoryCellsCopyShowsAgainOncePlaced) {
    auto* cellObject = engine::GameObject::Create("Cell");
    auto* cell = cellObject->AddComponent<InventoryFarmObjectItem>();
    cell->_draggableCanvasGroup = cellObject->AddComponent<engine::ui::CanvasGroup>();
    auto record = Record(Apple(), {2, 2});
    // Taken from the pool by hand because Plant() would place the tree at once, and the cell has
    // to be attached before that.
    TreeObject* tree = PoolManager::Instance()->Pools["TreeObject"].Spawn()->GetComponent<TreeObject>();
    tree->Initialize(record, Tilemap2D_GO_State::None);
    // Only a cell of the farm inventory is kept as the object's origin.
    tree->SetInventoryItem(engine::GameObject::Create("Other")->AddComponent<OtherDraggableItem>());
    EXPECT_EQ(tree->InventoryItem(), nullptr);
    tree->SetInventoryItem(cell);
    ASSERT_EQ(tree->InventoryItem(), cell);
    tree->SetState(Tilemap2D_GO_State::Dragging);
    EXPECT_FLOAT_EQ(cell->_draggableCanvasGroup->alpha(), 1.0f);
    tree->SetState(Tilemap2D_GO_State::Positioning);
    EXPECT_FLOAT_EQ(cell->_draggableCanvasGroup->alpha(), 0.0f);
    tree->Place({2, 2, 0}, map, Drop::BySaveData);
    EXPECT_FLOAT_EQ(cell->_draggableCanvasGroup->alpha(), 1.0f);
    EXPECT_EQ(tree->InventoryItem(), nullptr);
}

}  // namespace
}  // namespace farm_objects_test
