/*
 * Covers what a tilemap stores for its cells: tiles, the bounds around them, and a colour with its
 * lock. A second fixture covers tiles loaded as JSON assets. The map tests work on one layer under
 * a plain grid, writing through the setters and reading the same cells back. The asset tests write
 * files into a temporary asset folder, point the resource system at it and load them by path
 * without the extension.
 */
#include "engine/tilemap/Tilemap.h"

#include <gmock/gmock.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/base/Exceptions.h"
#include "engine/runtime/GameObject.h"
#include "engine/storage/Resources.h"
#include "engine/testing/EngineTest.h"

using engine::BoundsInt;
using engine::Color;
using engine::GameObject;
using engine::Resources;
using engine::Vector3Int;
using engine::tilemap::Grid;
using engine::tilemap::Tile;
using engine::tilemap::TileBase;
using engine::tilemap::TileFlags;
using engine::tilemap::Tilemap;
using ::testing::ElementsAre;

namespace {

// LockColor is the default here because a tile asset that gives no flags gets it too; pass None
// for a cell that should take its own colour at once.
std::shared_ptr<Tile> MakeTile(std::string sprite, TileFlags flags = TileFlags::LockColor) {
    auto t = std::make_shared<Tile>();
    t->sprite = std::move(sprite);
    t->flags = flags;
    return t;
}

class TilemapTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* gridObject = GameObject::Create("Grid");
        gridObject->AddComponent<Grid>();
        map = GameObject::Create("Terrain", gridObject->transform())->AddComponent<Tilemap>();
    }
    Tilemap* map = nullptr;
};

TEST_F(TilemapTest, TilesAreSetReadAndCleared) {
    auto grass = MakeTile("Terrain/grass");
    auto plot = MakeTile("Terrain/plot");
    map->SetTile({2, -3, 0}, grass);
    map->SetTile({0, 0, 0}, plot);
    // This was the only cell holding the plot tile, so the map must stop reporting that tile
    // further down.
    map->SetTile({0, 0, 0}, grass);  // replaces

    EXPECT_EQ(map->GetTile({2, -3, 0}), grass);
    EXPECT_EQ(map->GetTile<Tile>({0, 0, 0}), grass);
    EXPECT_TRUE(map->HasTile({0, 0, 0}));
    EXPECT_FALSE(map->HasTile({0, 0, 1}));  // another layer depth is another cell
    EXPECT_EQ(map->GetTile({5, 5, 0}), nullptr);
    EXPECT_EQ(map->GetSprite({2, -3, 0}), "Terrain/grass");
    EXPECT_FALSE(map->ContainsTile(plot));

    // Setting null is how a single cell is emptied.
    map->SetTile({2, -3, 0}, nullptr);
    EXPECT_FALSE(map->HasTile({2, -3, 0}));
    EXPECT_EQ(map->GetUsedTilesCount(), 1);
    map->ClearAllTiles();
    EXPECT_EQ(map->GetUsedTilesCount(), 0);
}

TEST_F(TilemapTest, BoundsGrowWithTilesAndShrinkOnlyWhenCompressed) {
    auto grass = MakeTile("grass");
    map->SetTile({-2, 1, 0}, grass);
    // Bounds are a minimum corner and a size, with the far side excluded, so one tile has size 1
    // on each axis, z included.
    EXPECT_EQ(map->cellBounds(), BoundsInt({-2, 1, 0}, {1, 1, 1}));
    map->SetTile({3, -1, 0}, grass);
    // The far side is one past the highest cell: x runs from -2 to 3, giving 3 + 1 + 2 = 6, and y
    // from -1 to 1, giving 1 + 1 + 1 = 3.
    EXPECT_EQ(map->cellBounds(), BoundsInt({-2, -1, 0}, {6, 3, 1}));
    EXPECT_EQ(map->origin(), Vector3Int(-2, -1, 0));
    EXPECT_EQ(map->size(), Vector3Int(6, 3, 1));

    map->SetTile({3, -1, 0}, nullptr);
    // Removing a tile at the border leaves the bounds as they were; code that needs a tight box
    // has to call CompressBounds first.
    EXPECT_EQ(map->cellBounds().size, Vector3Int(6, 3, 1));
    map->CompressBounds();
    EXPECT_EQ(map->cellBounds(), BoundsInt({-2, 1, 0}, {1, 1, 1}));
}

TEST_F(TilemapTest, AllPositionsWithinRunsXFastestAndEmptyBoundsHoldNothing) {
    std::vector<Vector3Int> cells;
    for (Vector3Int p : BoundsInt({-1, 4, 0}, {2, 2, 1}).allPositionsWithin()) cells.push_back(p);
    EXPECT_THAT(cells, ElementsAre(Vector3Int(-1, 4, 0), Vector3Int(0, 4, 0), Vector3Int(-1, 5, 0),
                                   Vector3Int(0, 5, 0)));

    int count = 0;
    // A zero size on one axis empties the whole box, even though x and y still span three cells
    // each.
    for (Vector3Int p : BoundsInt({0, 0, 0}, {3, 3, 0}).allPositionsWithin()) {
        (void)p;
        ++count;
    }
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(BoundsInt({0, 0, 0}, {2, 2, 1}).Contains({1, 1, 0}));
    // x = 2 equals minimum plus size and is therefore just outside.
    EXPECT_FALSE(BoundsInt({0, 0, 0}, {2, 2, 1}).Contains({2, 1, 0}));
}

TEST_F(TilemapTest, SetTilesWithListsOfDifferentLengthsChangesNothing) {
    std::vector<Vector3Int> cells{{0, 0, 0}, {1, 0, 0}};
    std::vector<std::shared_ptr<TileBase>> tiles{MakeTile("a")};
    // The lengths must be compared before the first cell is written, or "a" would already sit in
    // the map when the exception is thrown.
    EXPECT_THROW(map->SetTiles(cells, tiles), engine::ArgumentException);
    EXPECT_EQ(map->GetUsedTilesCount(), 0);

    tiles.push_back(MakeTile("b"));
    map->SetTiles(cells, tiles);
    EXPECT_EQ(map->GetSprite({1, 0, 0}), "b");
}

TEST_F(TilemapTest, CellColourFollowsTheTileAndItsColourLock) {
    auto locked = MakeTile("locked");
    locked->color = Color(0.5f, 0.5f, 0.5f, 1.0f);
    auto free = MakeTile("free", TileFlags::None);
    map->SetTile({0, 0, 0}, locked);
    map->SetTile({1, 0, 0}, free);

    // On a locked cell the call is ignored without an error, and the cell goes on showing its
    // tile's colour.
    map->SetColor({0, 0, 0}, Color::red);
    map->SetColor({1, 0, 0}, Color::red);
    EXPECT_EQ(map->GetColor({0, 0, 0}), Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(map->GetColor({1, 0, 0}), Color::red);

    // The lock is lifted for this cell, after which the same call that was ignored above takes
    // effect.
    map->RemoveTileFlags({0, 0, 0}, TileFlags::LockColor);
    map->SetColor({0, 0, 0}, Color::green);
    EXPECT_EQ(map->GetColor({0, 0, 0}), Color::green);
}

// Gives each test an asset folder of its own inside the test's data directory. The environment
// variable is changed before Resources is reset, in TearDown as well, so the reset already sees
// the new setting and later tests do not load from this folder.
class TileAssetTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root_ = std::filesystem::path(dataDir()) / "assets";
        std::filesystem::create_directories(root_ / "Tiles");
        ::setenv("SUNNYACRE_ASSET_DIR", root_.c_str(), 1);
        Resources::ResetForTests();
    }
    void TearDown() override {
        ::unsetenv("SUNNYACRE_ASSET_DIR");
        Resources::ResetForTests();
        EngineTest::TearDown();
    }
    // The stream is a temporary, so the file is flushed and closed when the statement ends and can
    // be loaded straight away. The folder must exist already; SetUp creates only Tiles.
    void Write(const std::string& path, const std::string& text) { std::ofstream(root_ / path) << text; }
    std::filesystem::path root_;
};

TEST_F(TileAssetTest, TilesLoadAsAssetsDirectlyOrThroughTheirBase) {
    Write("Tiles/Grass.json",
          R"({"sprite": "Terrain/grass", "color": {"r": 0.5, "g": 1, "b": 0.5, "a": 1}})");
    // Loading through TileBase does not say which concrete type to build, so the file names it in
    // "$type". The grass file can leave it out because it is loaded as Tile.
    Write("Tiles/Plot.json", R"({"$type": "Tile", "sprite": "Terrain/plot", "flags": 0})");
    Write("Tiles/Broken.json", R"({"sprite": 7})");

    auto grass = Resources::Load<Tile>("Tiles/Grass");
    ASSERT_NE(grass, nullptr);
    EXPECT_EQ(grass->sprite, "Terrain/grass");
    EXPECT_EQ(grass->color, Color(0.5f, 1.0f, 0.5f, 1.0f));
    // The file has no flags, so this is the default of Tile.
    EXPECT_EQ(grass->flags, TileFlags::LockColor);

    auto plot = Resources::Load<TileBase>("Tiles/Plot");
    ASSERT_NE(std::dynamic_pointer_cast<Tile>(plot), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<Tile>(plot)->flags, TileFlags::None);

    // A number where the sprite's string belongs makes the load return null and log an error that
    // names the asset; nothing is thrown.
    EXPECT_EQ(Resources::Load<Tile>("Tiles/Broken"), nullptr);
    ExpectLog("Tiles/Broken", engine::LogType::Error);
}

}  // namespace
