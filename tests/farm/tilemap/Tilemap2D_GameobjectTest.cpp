/*
 * Follows a placed object through its life: spawned from a record, turned, placed on the map,
 * moved, removed and saved. The record holds direction, origin and definition id; the definition
 * supplies size, content and pictures, and the object combines them to work out which map cells it
 * occupies. Spawn wires a minimal object and initializes it, after which tests drive it and
 * compare its direction with the content of the map. Other tests use the record alone, for
 * turning, JSON, dictionaries and unknown ids.
 */
#include "farm/tilemap/Tilemap2D_Gameobject.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>

#include "TilemapFixture.h"
#include "core/records/FarmObjectData.h"
#include "core/records/HarvestableData.h"
#include "core/records/SaleStandData.h"
#include "engine/base/JsonUtility.h"
#include "engine/render/Sprite.h"

namespace farm_test {
namespace {

using TesseraFramework::Tilemap2D::Tilemap2D_Gameobject;
using TesseraFramework::Tilemap2D::Tilemap2D_GO_Direction;
using TesseraFramework::Tilemap2D::Tilemap2D_GO_OverlayBlock;
using TesseraFramework::Tilemap2D::Tilemap2D_GO_SaveData;
using TesseraFramework::Tilemap2D::Tilemap2D_GO_State;
using TesseraFramework::Tilemap2D::Tilemap2D_InventoryItem;
using Dir = Tilemap2D_GO_Direction;
using engine::Vector2Int;
using ::testing::ElementsAre;
using C = Tile2DContent;

// The smallest kind of placed object: writes its definition's content and shows its front sprite.
class TestObject : public Tilemap2D_Gameobject {
public:
    // The cast gives null for definitions that are not decorations, and then no picture is
    // requested.
    void UpdateGameobjectSprite() override {
        if (auto decoration = std::dynamic_pointer_cast<DecorationData>(MySaveData()->GameobjectData()))
            LoadGameobjectSprite(decoration->gameFrontSprite);
    }
    void SetInventoryItem(Tilemap2D_InventoryItem*) override {}
    void UpdateInventoryItem() override {}
    void SelectByFinger(engine::input::Finger*) override {}
    C TileContent() const override { return MySaveData()->GameobjectData()->tileContent; }
    // Keeps the states in order of arrival, so a test can check that placing reports Placed
    // exactly once.
    void HandleStateChange(Tilemap2D_GO_State state) override { states.push_back(state); }
    void OnCompleteLoadingSpriteOperation(std::shared_ptr<engine::Sprite> sprite) override {
        // Counts finished loads, including one that brings no sprite; in that case the object is
        // hidden.
        ++loads;
        if (MyGameobjectRenderer() != nullptr) MyGameobjectRenderer()->SetSprite(sprite);
        SetVisible(sprite != nullptr);
    }
    void HandleFingerSelect(engine::input::Finger*) override {}

    std::vector<Tilemap2D_GO_State> states;
    int loads = 0;
};

// The back sprite does more than add a picture: with it a decoration turns through four
// directions, without it through the two front ones.
std::shared_ptr<DecorationData> Decoration(Vector2Int size, bool backSprite = false) {
    auto data = std::make_shared<DecorationData>();
    data->_myId = "bench";
    data->GridSize = size;
    data->tileContent = C::Forniture;
    data->gameFrontSprite = engine::AssetReference("Decorations/bench/front");
    if (backSprite) data->gameBackSprite = engine::AssetReference("Decorations/bench/back");
    return data;
}

std::shared_ptr<Tilemap2D_GO_SaveData> Record(
    std::shared_ptr<TesseraFramework::Tilemap2D::Tilemap2D_GO_Data> data, Dir dir) {
    auto record = std::make_shared<Tilemap2D_GO_SaveData>(std::move(data));
    record->Direction(dir);
    return record;
}

class PlacedObjectTest : public TilemapTest {
protected:
    // The fields are wired before Initialize, because that call already requests the picture and
    // hides the renderer until it arrives. The four blocks form a 2 by 2 square from (0, 0) to (1,
    // 1), enough for the footprints shown with them.
    TestObject* Spawn(std::shared_ptr<Tilemap2D_GO_SaveData> record) {
        auto* go = engine::GameObject::Create("Object");
        auto* object = go->AddComponent<TestObject>();
        auto* picture = engine::GameObject::Create("Picture", go->transform());
        object->_myGameobjectRenderer = picture->AddComponent<engine::SpriteRenderer>();
        object->_mySortingController = go->AddComponent<TesseraFramework::Utility::SortingController>();
        object->_mySortingController->rootTransform = go->transform();
        for (int x = 0; x < 2; ++x) {
            for (int y = 0; y < 2; ++y) {
                auto* block = engine::GameObject::Create("Block", go->transform())
                                  ->AddComponent<Tilemap2D_GO_OverlayBlock>();
                block->Coord = {static_cast<float>(x), static_cast<float>(y)};
                object->_overlayBlocks.push_back(block);
            }
        }
        object->Initialize(std::move(record), Tilemap2D_GO_State::None);
        return object;
    }
    static int ShownBlocks(const TestObject& object) {
        int shown = 0;
        for (const auto& block : object.OverlayBlocks()) shown += block->IsActived() ? 1 : 0;
        return shown;
    }
};

// The lists are compared in order, with x as the outer step and y as the inner one, as the 2 by 2
// case shows. From origin (3, 4) a size of 2 by 1 adds (4, 4) when facing left, but (3, 5) when
// facing right, where the two sides swap.
TEST_F(PlacedObjectTest, FootprintLiesAlongXFacingLeftAndAlongYFacingRight) {
    struct Case {
        Vector2Int size;
        Dir dir;
        std::vector<Vector2Int> cells;
    };
    const Case cases[] = {
        {{2, 1}, Dir::FrontLeft, {{3, 4}, {4, 4}}},
        {{2, 1}, Dir::BackLeft, {{3, 4}, {4, 4}}},
        {{2, 1}, Dir::FrontRight, {{3, 4}, {3, 5}}},
        {{2, 1}, Dir::BackRight, {{3, 4}, {3, 5}}},
        {{2, 2}, Dir::FrontRight, {{3, 4}, {3, 5}, {4, 4}, {4, 5}}},
    };
    MakeMap(6, 6, {Rule(C::Forniture, C::Forniture)});
    for (const auto& c : cases) {
        auto* object = Spawn(Record(Decoration(c.size), c.dir));
        EXPECT_EQ(object->GetTargetCoords({3, 4, 0}), c.cells);
    }
}

TEST_F(PlacedObjectTest, TurningFollowsTheDefinitionsDirections) {
    struct Case {
        const char* name;
        std::shared_ptr<TesseraFramework::Tilemap2D::Tilemap2D_GO_Data> data;
        Dir from, to;
    };
    auto stand = std::make_shared<SaleStandData>();
    stand->gameFrontSprite = engine::AssetReference("Stands/stand/front");
    auto bareStand = std::make_shared<SaleStandData>();
    // The full cycle is FrontRight, FrontLeft, BackLeft, BackRight and round again. Definitions
    // limited to the front pair jump from FrontLeft straight to FrontRight. For a stand the front
    // picture brings that limit; for a decoration the lack of a back picture does.
    const Case cases[] = {
        {"decoration without a back picture", Decoration({1, 1}), Dir::FrontLeft, Dir::FrontRight},
        {"decoration with a back picture", Decoration({1, 1}, true), Dir::FrontLeft, Dir::BackLeft},
        {"decoration with a back picture, last", Decoration({1, 1}, true), Dir::BackRight, Dir::FrontRight},
        {"fence", std::make_shared<FenceData>(), Dir::FrontLeft, Dir::FrontRight},
        {"stand with a front picture", stand, Dir::FrontLeft, Dir::FrontRight},
        {"stand without one", bareStand, Dir::FrontLeft, Dir::BackLeft},
        {"crop", std::make_shared<FlowerData>(), Dir::BackLeft, Dir::BackRight},
    };
    for (const auto& c : cases) {
        auto record = Record(c.data, c.from);
        record->TurnRigh();
        EXPECT_EQ(record->Direction(), c.to) << c.name;
    }
}

TEST_F(PlacedObjectTest, PlacedObjectTurnsUntilItsFootprintFits) {
    MakeMap(4, 4, {Rule(C::Forniture, C::Forniture)});
    // Facing right, the 2 by 1 bench placed at (1, 1) covers (1, 1) and (1, 2).
    auto* bench = Spawn(Record(Decoration({2, 1}, true), Dir::FrontRight));
    bench->Place({1, 1, 0}, map_, Tilemap2D_Gameobject::DropObjectState::FirstTime);
    EXPECT_THAT(bench->states, ElementsAre(Tilemap2D_GO_State::Placed));
    EXPECT_TRUE(bench->IsPlaced());
    EXPECT_EQ(TileAt(1, 2).Content, C::Forniture);

    // Blocked to the right: both directions along x are skipped.
    map_->PlaceContent(Vector2Int(2, 1), C::Forniture);
    // FrontLeft and BackLeft both need (2, 1), so the turn goes on to BackRight, which covers the
    // same cells as before. Furniture blocks furniture here, so the bench has to give up its own
    // cells before testing and write them again afterwards.
    bench->TurnRight();
    EXPECT_EQ(bench->Direction(), Dir::BackRight);
    EXPECT_EQ(TileAt(1, 1).Content, C::Forniture);
    EXPECT_EQ(TileAt(1, 2).Content, C::Forniture);

    // Nothing fits (the area is locked again): a full turn ends where it started.
    area_->state = TilemapUnlockableState::Locked;
    // The search ends after one round, back at BackRight. The cells must be occupied again
    // although the test refused them, or the placed bench would leave its ground marked empty.
    bench->TurnRight();
    EXPECT_EQ(bench->Direction(), Dir::BackRight);
    EXPECT_EQ(TileAt(1, 2).Content, C::Forniture);

    // Not placed: one step, the cells untouched.
    bench->Remove();
    EXPECT_EQ(TileAt(1, 2).Content, C::Empty);
    // With no cells to test, a single step from BackRight wraps round to FrontRight.
    bench->TurnRight();
    EXPECT_EQ(bench->Direction(), Dir::FrontRight);
    EXPECT_EQ(TileAt(1, 2).Content, C::Empty);

    area_->state = TilemapUnlockableState::Unlocked;
    bench->Place({1, 1, 0}, map_, Tilemap2D_Gameobject::DropObjectState::None);
    // A move has to clear the old cell, mark the new one and update the origin kept in the record.
    bench->MovePosition({0, 3, 0}, map_);
    EXPECT_EQ(TileAt(1, 1).Content, C::Empty);
    EXPECT_EQ(TileAt(0, 3).Content, C::Forniture);
    EXPECT_EQ(bench->OriginCoord(), engine::Vector3Int(0, 3, 0));
}

TEST_F(PlacedObjectTest, OverlayBlocksShowTheFootprintOnlyWhilePositioning) {
    MakeMap(4, 4, {Rule(C::Forniture, C::Forniture)});
    auto* bench = Spawn(Record(Decoration({2, 1}), Dir::FrontLeft));
    bench->SetState(Tilemap2D_GO_State::Positioning);
    // Of the four blocks only those at (0, 0) and (1, 0) belong to a 2 by 1 footprint facing left.
    // Placing the object hides them again without a further call from the test.
    bench->UpdateGameobjectActivatedOverlayBlocks();
    EXPECT_EQ(ShownBlocks(*bench), 2);
    bench->UpdateGameobjectValidOverlayBlocks(true);
    EXPECT_TRUE(bench->OverlayBlocks()[0]->IsValidPos());
    bench->Place({0, 0, 0}, map_, Tilemap2D_Gameobject::DropObjectState::FirstTime);
    EXPECT_EQ(ShownBlocks(*bench), 0);
}

TEST_F(PlacedObjectTest, PictureLoadsAsynchronouslyAndALateLoadIsReleased) {
    // Must come before Spawn, since Initialize requests the picture at once and the test needs to
    // see that request still pending.
    engine::Addressables::HoldLoads(true);
    auto* bench = Spawn(Record(Decoration({1, 1}), Dir::FrontLeft));
    EXPECT_FALSE(bench->MyGameobjectRenderer()->enabled());  // hidden until loaded
    EXPECT_THAT(engine::Addressables::PendingKeys(), ElementsAre("Decorations/bench/front"));
    bench->gameObject()->SetActive(false);  // back to its pool: the load is given back
    EXPECT_FALSE(bench->myLoadSpriteOperation().IsValid());
    // Completing the key after the handle was given back must not reach the object, so loads stays
    // 0. Otherwise a pooled object could receive a picture from its earlier use.
    engine::Addressables::Complete("Decorations/bench/front");
    EXPECT_EQ(bench->loads, 0);

    bench->gameObject()->SetActive(true);
    // The first request is gone, so the picture is asked for anew; this second load is the one
    // that counts and shows the renderer.
    bench->UpdateGameobjectSprite();
    engine::Addressables::Complete("Decorations/bench/front");
    EXPECT_EQ(bench->loads, 1);
    EXPECT_TRUE(bench->MyGameobjectRenderer()->enabled());
}

TEST_F(PlacedObjectTest, SortingWithoutAControllerIsAnError) {
    auto* bench = Spawn(Record(Decoration({1, 1}), Dir::FrontLeft));
    // Cleared after Spawn, because Spawn sets rootTransform through this pointer.
    bench->_mySortingController = nullptr;
    bench->UpdateSorting();
    ExpectLog("Cant update sorting because sorting controller doesnt exist", engine::LogType::Error);
}

TEST_F(PlacedObjectTest, SavedRecordWritesItsSevenFieldsInOrder) {
    Tilemap2D_GO_SaveData record(Decoration({1, 1}));
    record.ObjectTag("Furniture_1");
    record.OriginCoord({3, -2, 1});
    record.Direction(Dir::BackLeft);
    record.SceneId("k3Jd9aQz");
    record.HasFinishedTimer(true);
    // The whole text is compared, so renaming, reordering or adding a field breaks this check.
    // Directions are written as numbers, BackLeft as 2, which means changing the enum values
    // changes the meaning of existing saves.
    EXPECT_EQ(engine::JsonUtility::ToJson(record),
              R"({"_objectTag":"Furniture_1","_boolState":false,"_originCoord":{"x":3,"y":-2,"z":1},)"
              R"("_direction":2,"_dataId":"bench","_sceneId":"k3Jd9aQz","hasFinishedTimer":true})");

    const auto dictionary = record.ToDictionary();
    // Only direction, x and y go into the dictionary; the z of 1 and the definition id do not.
    EXPECT_EQ(dictionary.size(), 3u);
    EXPECT_EQ(std::get<int64_t>(dictionary.at("dir")), 2);
    EXPECT_EQ(std::get<int64_t>(dictionary.at("x")), 3);
    EXPECT_EQ(std::get<int64_t>(dictionary.at("y")), -2);
    Tilemap2D_GO_SaveData fromEmpty;
    fromEmpty.OriginCoord({5, 5, 0});
    fromEmpty.Direction(Dir::BackRight);
    // Missing keys reset their fields instead of keeping the old values: BackRight becomes
    // FrontRight and (5, 5, 0) becomes the zero origin.
    fromEmpty.SetData({});
    EXPECT_EQ(fromEmpty.Direction(), Dir::FrontRight);
    EXPECT_EQ(fromEmpty.OriginCoord(), engine::Vector3Int(0, 0, 0));
    // A fractional number loses its fraction, so 4.9 gives 4, and a text where a number belongs
    // gives 0.
    fromEmpty.SetData({{"dir", int64_t{1}}, {"x", 4.9}, {"y", std::string("no")}});
    EXPECT_EQ(fromEmpty.Direction(), Dir::FrontLeft);
    EXPECT_EQ(fromEmpty.xOrigin(), 4);
    EXPECT_EQ(fromEmpty.yOrigin(), 0);

    // A clone keeps every saved field, the definition id included.
    auto clone = record.Clone();
    EXPECT_EQ(engine::JsonUtility::ToJson(*clone), engine::JsonUtility::ToJson(record));
}

TEST_F(PlacedObjectTest, RecordWithAnUnknownIdHasNoDefinitionAndAsksAgain) {
    auto record =
        engine::JsonUtility::FromJson<Tilemap2D_GO_SaveData>(R"({"_dataId":"gone","_direction":1})");
    // Asked twice on purpose: a failed lookup is not remembered, so each call searches and logs
    // again. The count of 2 is read before DynamicSize and TurnRigh, whose results also depend on
    // the definition.
    EXPECT_EQ(record.GameobjectData(), nullptr);
    EXPECT_EQ(record.GameobjectData(), nullptr);
    EXPECT_EQ(CountLog("AssetReferenceManager doesnt contain reference for: gone"), 2);
    // Without a definition the footprint falls back to one cell.
    EXPECT_EQ(record.DynamicSize(), Vector2Int(1, 1));
    // The saved direction 1 is FrontLeft; with the back pair allowed the next step is BackLeft,
    // not FrontRight.
    record.TurnRigh();  // all four directions while the definition is unknown
    EXPECT_EQ(record.Direction(), Dir::BackLeft);
}

}  // namespace
}  // namespace farm_test
