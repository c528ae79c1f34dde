/*
 * Places decorations on a small test farm and checks what each one draws, what it writes into the
 * tile map and how it leaves again. Put hands a test a piece whose picture has loaded and Shown
 * reads back the name of the drawn sprite, so the tests compare names and the sign of the x scale
 * instead of images. Later tests follow a piece through moves, neighbours on the same tile,
 * switching off and removal. Removal has two stages, so a test that needs the tile free must let
 * time run after Remove.
 */
#include "farm/objects/DecorationObject.h"

#include <gtest/gtest.h>

#include "FarmObjectsFixture.h"
#include "engine/physics/PolygonCollider2D.h"

namespace farm_objects_test {
namespace {

class DecorationTest : public FarmObjectsTest {
public:
    // Uses Spawn's default drop, BySaveData, so the piece counts as loaded and not as newly
    // dropped.
    DecorationObject* Put(const std::string& id, Cell at, Dir dir = Dir::FrontRight) {
        DecorationObject* object = Spawn<DecorationObject>(Record(Data(id), at, dir), at);
        RunFrames(2);  // the picture loads
        return object;
    }
    // An empty name stands for no sprite, so a missing picture fails the comparison instead of
    // reading through null.
    static std::string Shown(DecorationObject* object) {
        auto sprite = object->MyGameobjectRenderer()->sprite();
        return sprite ? sprite->name : std::string();
    }
};

// A fence changes its tile content with its direction, while the bench keeps Forniture and changes
// only picture and mirroring.
struct FacingCase {
    const char* name;
    const char* id;
    Dir direction;
    Tile2DContent content;
    const char* sprite;
    // -1 mirrors the picture, which lets two pictures serve four directions: the bench uses front
    // at -1 for FrontLeft and back at -1 for BackLeft.
    float scaleX;
};

class DecorationFacingTest : public DecorationTest, public ::testing::WithParamInterface<FacingCase> {};

TEST_P(DecorationFacingTest, ShowsTheSpriteAndWritesTheContentOfItsDirection) {
    const FacingCase& c = GetParam();
    DecorationObject* object = Put(c.id, {2, 2}, c.direction);
    EXPECT_EQ(object->TileContent(), c.content);
    // The map is asked too, because the object's own answer would not prove that placing it wrote
    // the tile.
    EXPECT_TRUE(map->HasContent(engine::Vector2Int{2, 2}, c.content));
    EXPECT_EQ(Shown(object), c.sprite);
    EXPECT_FLOAT_EQ(object->MyGameobjectRenderer()->transform()->localScale().x, c.scaleX);
}

INSTANTIATE_TEST_SUITE_P(
    Facings, DecorationFacingTest,
    ::testing::Values(
        FacingCase{"FenceFrontRight", "fence_stone", Dir::FrontRight, Tile2DContent::FenceHor, "front", 1.0f},
        FacingCase{"FenceFrontLeft", "fence_stone", Dir::FrontLeft, Tile2DContent::FenceVert, "back", 1.0f},
        FacingCase{"WoodenFenceFrontLeft", "fence_wood", Dir::FrontLeft, Tile2DContent::FenceVert, "back",
                   1.0f},
        FacingCase{"BenchFrontLeft", "garden_bench", Dir::FrontLeft, Tile2DContent::Forniture, "front",
                   -1.0f},
        FacingCase{"BenchBackLeft", "garden_bench", Dir::BackLeft, Tile2DContent::Forniture, "back", -1.0f},
        FacingCase{"BenchBackRight", "garden_bench", Dir::BackRight, Tile2DContent::Forniture, "back", 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// A definition without its back picture: the object facing back is drawn with its front one,
// mirrored, so it can still be seen, touched, moved and put back.
TEST_F(DecorationTest, WithoutItsBackPictureTheFrontIsDrawnMirrored) {
    struct Case {
        const char* id;
        Dir direction;
    };
    for (const Case& c : {Case{"fence_stone", Dir::FrontLeft}, Case{"garden_bench", Dir::BackRight},
                          Case{"garden_bench", Dir::BackLeft}}) {
        SCOPED_TRACE(std::string(c.id) + " " + std::to_string(static_cast<int>(c.direction)));
        ClearLog();
        std::shared_ptr<DecorationData> copy;
        // The copy has to keep its class, or a fence would lose what FenceData overrides. Data
        // gives null when the definition is not a fence, which leads to the else branch.
        if (auto fence = Data<FenceData>(c.id)) {
            copy = std::make_shared<FenceData>(*fence);
        } else {
            copy = std::make_shared<DecorationData>(*Data<DecorationData>(c.id));
        }
        copy->gameBackSprite = {};
        DecorationObject* object = Spawn<DecorationObject>(Record(copy, {3, 3}, c.direction), {3, 3});
        RunFrames(2);
        EXPECT_EQ(Shown(object), "front");
        // With both pictures present, FrontLeft fences and BackRight benches have scale 1, so -1
        // here shows that the fallback decides the mirroring itself.
        EXPECT_FLOAT_EQ(object->MyGameobjectRenderer()->transform()->localScale().x, -1.0f);
        EXPECT_TRUE(object->MyGameobjectRenderer()->enabled());
        ASSERT_NE(object->MyCollider2D(), nullptr);
        ExpectLog("\"" + std::string(c.id) + "\" has no back picture", engine::LogType::Warning);
        object->UpdateGameobjectSprite();
        // Updating the sprite again must not repeat the warning; ClearLog keeps earlier cases out
        // of this count.
        EXPECT_EQ(CountLog("has no back picture"), 1);
        object->Remove();
        // The next case uses the same cell, and its content is cleared only a moment after Remove.
        RunFor(0.5f);
    }
}

TEST_F(DecorationTest, AFloorGivesWayToFurnitureStandingOnIt) {
    DecorationObject* floor = Put("floor_stone_path", {1, 1});
    ASSERT_NE(floor->MyCollider2D(), nullptr);
    EXPECT_TRUE(floor->MyCollider2D()->enabled());
    DecorationObject* bench = Put("garden_bench", {1, 1});
    EXPECT_FALSE(floor->MyCollider2D()->enabled());
    bench->Remove();
    RunFor(0.5f);
    EXPECT_TRUE(floor->MyCollider2D()->enabled());
}

TEST_F(DecorationTest, ListensToTheTileMapOnceWhilePlaced) {
    // Taken before the floor exists, so handlers that belong to the farm itself do not disturb the
    // checks.
    const int base = map->OnTilemapContentUpdate.HandlerCount();
    DecorationObject* floor = Put("floor_stone_path", {1, 1});
    floor->MovePosition({2, 2, 0}, map);
    floor->MovePosition({3, 3, 0}, map);
    // Two moves must not add subscriptions of their own; a handler per move would give base + 3.
    EXPECT_EQ(map->OnTilemapContentUpdate.HandlerCount(), base + 1);
    floor->gameObject()->SetActive(false);
    EXPECT_EQ(map->OnTilemapContentUpdate.HandlerCount(), base);

    DecorationObject* other = Put("floor_stone_path", {5, 5});
    other->Remove();
    // Checked without running time: the handler goes with Remove itself, before the delayed
    // clearing of the tile.
    EXPECT_EQ(map->OnTilemapContentUpdate.HandlerCount(), base);
}

TEST_F(DecorationTest, PuttingBackCountsInTheInventoryAtOnceAndLeavesTheFarmAMomentLater) {
    DecorationObject* bench = Put("garden_bench", {3, 3});
    int saves = 0;
    InventoryDataController::Instance()->OnUpdateInventoryData += [&] { ++saves; };
    bench->Remove();
    EXPECT_EQ(Inventory().GetDecorationAmount("garden_bench"), 1);
    EXPECT_GE(saves, 1);
    // The first stage has only changed the inventory; the tile stays taken until the delay, at
    // most 0.15 seconds, is over.
    EXPECT_TRUE(map->HasContent(engine::Vector2Int{3, 3}, Tile2DContent::Forniture));
    RunFor(0.15f);
    EXPECT_FALSE(map->HasContent(engine::Vector2Int{3, 3}, Tile2DContent::Forniture));
}

TEST_F(DecorationTest, OnlyAPieceDroppedFromTheInventoryPlaysItsPlaceFeedback) {
    auto data = Data("garden_bench");
    auto* fromSave = Spawn<DecorationObject>(Record(data, {1, 1}), {1, 1}, Drop::BySaveData);
    // Checked straight after placing, with no frames run, so a short effect cannot have ended
    // unnoticed.
    EXPECT_FALSE(fromSave->placeFurniFeedback->IsPlaying());
    auto* dropped = Spawn<DecorationObject>(Record(data, {4, 4}), {4, 4}, Drop::FirstTime);
    EXPECT_TRUE(dropped->placeFurniFeedback->IsPlaying());
    EXPECT_EQ(scene->SelectedFarmObject(), dropped);  // the edit window's object
}

}  // namespace
}  // namespace farm_objects_test
