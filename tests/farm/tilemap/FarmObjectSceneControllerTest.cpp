/*
 * Checks that the scene controller and the saved farm record stay in step: when the farm is
 * rebuilt from the record, when objects are placed or removed, and when a crop moves. The record
 * is the live one of FarmDataController, so what a rebuild should see has to be written before
 * Open. After that, objects go through the builder's drag and drop, and the tests compare lists,
 * counters, dictionaries and the order of events. A table of pointers to members lets one loop run
 * the same checks on seven definitions.
 */
#include "farm/tilemap/FarmObjectSceneController.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "FarmSceneFixture.h"
#include "core/startup/GameController.h"

namespace farm_scene_test {
namespace {

using ::testing::ElementsAre;

// What the rebuild sees: one entry of each kind, in the lists' order, and one whose definition
// is no longer in the catalogue.
void SaveFarmOfEveryKind(FarmDataEntity& farm) {
    // The crop and the flower below stand on these two plots. The tree at {6, 6} has no plot, and
    // the rebuild still lays it.
    farm.Plots_SaveData = {std::make_shared<PlotSaveData>(Cell{1, 1, 0}),
                           std::make_shared<PlotSaveData>(Cell{2, 1, 0})};
    farm.Harvestables_SaveData = {FarmSceneTest::Record(Ids::Crop, {1, 1, 0})};
    farm.Flowers_SaveData = {FarmSceneTest::Record(Ids::Flower, {2, 1, 0})};
    // A record with an id and no definition. It comes before the good tree, so a rebuild that
    // stopped at the first failure would lose the second one.
    auto gone = std::make_shared<Tilemap2D_GO_SaveData>();
    gone->DataId("retired_tree");
    farm.Trees_SaveData = {gone, FarmSceneTest::Record(Ids::Tree, {6, 6, 0})};
    farm.Decorations_SaveData = {FarmSceneTest::Record(Ids::Bench, {4, 4, 0}),
                                 FarmSceneTest::Record(Ids::Fence, {0, 6, 0})};
    farm.FunctionalDecorations_SaveData = {FarmSceneTest::Record(Ids::Stand, {4, 0, 0})};
}

TEST_F(FarmSceneTest, TheRebuildLaysPlotsThenEachKindInOrderAndSkipsAMissingDefinition) {
    SaveFarmOfEveryKind(Farm());
    // A copy taken before the rebuild, used for its counters. Its lists share their entries with
    // the live record.
    const FarmDataEntity before = Farm();
    int finished = 0, placed = 0;
    scene->OnFinishInitialization += [&] { ++finished; };
    // All four placing events feed one counter, subscribed before Open, so a single raise during
    // loading would show.
    for (auto* e : {&scene->OnSownSeed, &scene->OnDecorationPlaced, &scene->OnFunctionalDecorationPlaced,
                    &scene->OnPlotPlaced})
        *e += [&] { ++placed; };
    Open();

    // The log is filled by TestFarmObject::Initialize, so it gives the order across kinds. The
    // retired tree never gets that far and is absent.
    EXPECT_THAT(TestFarmObject::initialized,
                ElementsAre(Ids::Crop, Ids::Flower, Ids::Tree, Ids::Bench, Ids::Fence, Ids::Stand));
    ExpectLog("Cant rebuild saved object retired_tree, its definition is missing; it stays in the save");
    EXPECT_EQ(Farm().Trees_SaveData.size(), 2u);  // kept, so nothing is lost
    // Both flags sit on one cell: a crop is added to its plot's content and doesn't replace it.
    EXPECT_TRUE(map->HasContent(engine::Vector2Int{1, 1}, Tile2DContent::Plot | Tile2DContent::Harvestable));
    EXPECT_EQ(terrain->GetTile({1, 1, 0}), plot);
    // The dictionary is keyed by the origin cell, and the object holds the very record in the
    // list, not a copy. Changes made through the object therefore reach the save.
    EXPECT_EQ(scene->PlacedHarvestablesDictionary().at({1, 1, 0})->MySaveData(),
              Farm().Harvestables_SaveData[0]);
    EXPECT_EQ(scene->PlacedFlowersDictionary().size(), 1u);
    EXPECT_EQ(scene->PlacedTreesDictionary().size(), 1u);
    EXPECT_TRUE(scene->IsInitialized());
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(placed, 0);  // loading counts nothing
    EXPECT_EQ(Farm().TotalSownSeedsCount, before.TotalSownSeedsCount);
    EXPECT_EQ(Farm().CurrentFarmFurnitureCount, before.CurrentFarmFurnitureCount);

    // The plot-tile refresh runs 0.3 s later and repaints the plots.
    terrain->SetTile({2, 1, 0}, grass);
    // Just past the 0.3 s delay. The grass painted over the plot above makes the repaint visible,
    // as the tile would otherwise be a plot already.
    RunFor(0.35f);
    EXPECT_EQ(terrain->GetTile({2, 1, 0}), plot);
}

TEST_F(FarmSceneTest, TheFarmWaitsForTheCoreManagers) {
    // Wakes the farm without Open, which would call InitializeFarm directly and so skip the
    // waiting.
    map->gameObject()->SetActive(true);
    Step();  // Start: the managers have not loaded yet
    EXPECT_FALSE(scene->IsInitialized());
    GameController::Instance()->Initialize();
    // Allows up to two seconds, because the farm notices the loaded managers in a later frame and
    // not inside Initialize.
    EXPECT_TRUE(RunUntil([&] { return scene->IsInitialized(); }, 2.0f));
}

// Placing and taking back each kind: the record's list, the counters, the event, and the farm
// saved after the event.
struct KindCase {
    // Doubles as the label in a failure message through SCOPED_TRACE.
    const char* id;
    Cell at;
    // Pointers to members, so a case names a field and is read from the live record at the moment
    // of each check.
    FarmDataEntity::PlacedList FarmDataEntity::*list;
    int32_t FarmDataEntity::*current;  // null for the growing kinds
    // Counts placings over the farm's life: it goes up by one per placing and stays there after a
    // removal.
    int32_t FarmDataEntity::*total;
    // Raised by placing and not by removing. The crop, the flower and the tree share OnSownSeed.
    engine::Event<void()> FarmObjectSceneController::*event;
};

TEST_F(FarmSceneTest, PlacingAndRemovingEachKindKeepsTheRecordInStep) {
    const std::vector<KindCase> cases = {
        {Ids::Crop,
         {1, 1, 0},
         &FarmDataEntity::Harvestables_SaveData,
         nullptr,
         &FarmDataEntity::TotalSownSeedsCount,
         &FarmObjectSceneController::OnSownSeed},
        {Ids::Flower,
         {2, 1, 0},
         &FarmDataEntity::Flowers_SaveData,
         nullptr,
         &FarmDataEntity::TotalSownSeedsCount,
         &FarmObjectSceneController::OnSownSeed},
        {Ids::Tree,
         {3, 1, 0},
         &FarmDataEntity::Trees_SaveData,
         nullptr,
         &FarmDataEntity::TotalSownSeedsCount,
         &FarmObjectSceneController::OnSownSeed},
        {Ids::Bench,
         {4, 4, 0},
         &FarmDataEntity::Decorations_SaveData,
         &FarmDataEntity::CurrentFarmFurnitureCount,
         &FarmDataEntity::TotalPlacedDecorationsCount,
         &FarmObjectSceneController::OnDecorationPlaced},
        {Ids::Fence,
         {0, 6, 0},
         &FarmDataEntity::Decorations_SaveData,
         &FarmDataEntity::CurrentFarmFencesCount,
         &FarmDataEntity::TotalPlacedDecorationsCount,
         &FarmObjectSceneController::OnDecorationPlaced},
        {Ids::Floor,
         {6, 6, 0},
         &FarmDataEntity::Decorations_SaveData,
         &FarmDataEntity::CurrentFarmFloorsCount,
         &FarmDataEntity::TotalPlacedDecorationsCount,
         &FarmObjectSceneController::OnDecorationPlaced},
        {Ids::Stand,
         {4, 0, 0},
         &FarmDataEntity::FunctionalDecorations_SaveData,
         &FarmDataEntity::CurrentFarmStandsCount,
         &FarmDataEntity::TotalPlacedFunctionalDecorationsCount,
         &FarmObjectSceneController::OnFunctionalDecorationPlaced},
    };
    // The growing kinds need plowed land, one plot each. These are written before Open so that the
    // rebuild lays them.
    for (engine::Vector2Int cell : {engine::Vector2Int{1, 1}, {2, 1}, {3, 1}}) PlowAt(cell);
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Stocks more than the case at hand needs, so one loop body serves all kinds. The
        // inventory's amounts are not checked in this test.
        Inventory().AddCrops(Ids::Crop, 1);
        Inventory().AddFlower(Ids::Flower, 1);
        Inventory().AddTree(Ids::Tree, 1);
        Inventory().AddDecoration(c.id, 1);
        Inventory().AddFunctionalDecoration(Ids::Stand, 1);
        // Read in each pass because the cases share counters: after the crop, the flower starts
        // from a total that is already one higher.
        const int32_t total = Farm().*c.total;
        const int32_t current = c.current != nullptr ? Farm().*c.current : 0;
        std::vector<std::string> order;
        auto onEvent = engine::Delegate<void()>([&] {
            // A listener sees the new entry already in its list.
            order.push_back("event:" + std::to_string((Farm().*c.list).size()));
        });
        // Both delegates write to the same vector, which is what makes their relative order
        // testable.
        auto onSave = engine::Delegate<void()>([&] { order.push_back("farm saved"); });
        (scene->*c.event) += onEvent;
        FarmDataController::Instance()->OnUpdateFarmData += onSave;
        const size_t before = (Farm().*c.list).size();

        FarmObject* object = Place(c.id, c.at);
        ASSERT_NE(object, nullptr);
        EXPECT_FALSE(builder->IsDraggingObject());
        // An assertion, because back() on an empty list would be undefined.
        ASSERT_EQ((Farm().*c.list).size(), before + 1);
        EXPECT_EQ((Farm().*c.list).back(), object->MySaveData());
        EXPECT_EQ(Farm().*c.total, total + 1);
        if (c.current != nullptr) {
            EXPECT_EQ(Farm().*c.current, current + 1);
        }
        // For an empty list this expects "event:1" and then "farm saved". Saving first would write
        // a farm without whatever the event's listeners change.
        EXPECT_THAT(order, ElementsAre("event:" + std::to_string(before + 1), "farm saved"));

        order.clear();
        object->Remove();
        EXPECT_EQ((Farm().*c.list).size(), before);
        EXPECT_EQ(Farm().*c.total, total + 1);  // totals are never lowered
        if (c.current != nullptr) {
            EXPECT_EQ(Farm().*c.current, current);
        }
        // Removal saves once and raises no placing event, or listeners would count a removal as a
        // placing.
        EXPECT_THAT(order, ElementsAre("farm saved"));
        EXPECT_FALSE(object->gameObject()->activeSelf());  // back in its pool
        (scene->*c.event) -= onEvent;
        // The delegates capture this pass's locals by reference, so both must be gone before the
        // pass ends. They are kept in variables so the same ones can be taken off again.
        FarmDataController::Instance()->OnUpdateFarmData -= onSave;
    }
    // The growing kinds are also looked up by cell, and an entry left behind would hold a pooled
    // object under a cell that is free.
    EXPECT_TRUE(scene->PlacedHarvestablesDictionary().empty());
    EXPECT_TRUE(scene->PlacedFlowersDictionary().empty());
    EXPECT_TRUE(scene->PlacedTreesDictionary().empty());
}

TEST_F(FarmSceneTest, ACropSownWhereAMovedCropStoodIsRecorded) {
    PlowAt({1, 1});
    PlowAt({2, 2});
    Open();
    Inventory().AddCrops(Ids::Crop, 2);
    FarmObject* first = Place(Ids::Crop, {1, 1, 0});
    // Edit mode: the crop moves to the other plot by a tap on it.
    scene->SetHarvestableToMove(first);
    // With a crop selected for moving, the tap moves it to the tapped plot. AcceptMove then
    // confirms the new place.
    scene->SelectTile({2, 2, 0});
    EXPECT_EQ(first->OriginCoord(), (Cell{2, 2, 0}));
    scene->AcceptMove();
    // The key has to follow the crop. A stale entry at {1, 1} would stand in the way of the crop
    // sown there next.
    EXPECT_EQ(scene->PlacedHarvestablesDictionary().count({1, 1, 0}), 0u);

    FarmObject* second = Place(Ids::Crop, {1, 1, 0});
    ASSERT_NE(second, nullptr);
    // The list keeps the order of sowing. The moved crop is still first, with its own record, and
    // the new one is added behind it.
    EXPECT_THAT(Farm().Harvestables_SaveData, ElementsAre(first->MySaveData(), second->MySaveData()));
    EXPECT_EQ(scene->PlacedHarvestablesDictionary().at({1, 1, 0}).get(), second);
    EXPECT_EQ(scene->PlacedHarvestablesDictionary().at({2, 2, 0}).get(), first);
}

}  // namespace
}  // namespace farm_scene_test
