/*
 * Renders whole frames through the headless backend and inspects the draw commands that a tilemap
 * leaves there. The fixture sets up a camera, an isometric grid and a terrain layer carrying both
 * the map and its renderer; a test changes tiles, renders, and then reads the commands in the
 * order they were issued. That order is what shows back-to-front drawing and sorting against
 * sprites, while the number of commands shows culling and deactivation.
 */
#include "engine/tilemap/TilemapRenderer.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "engine/testing/EngineTest.h"
#include "engine/tilemap/Tilemap.h"

using engine::Color;
using engine::DrawCommand;
using engine::GameObject;
using engine::Graphics;
using engine::Vector3Int;
using engine::tilemap::Grid;
using engine::tilemap::Tile;
using engine::tilemap::Tilemap;
using engine::tilemap::TilemapRenderer;

namespace {

std::shared_ptr<Tile> MakeTile(std::string sprite, Color color) {
    auto t = std::make_shared<Tile>();
    t->sprite = std::move(sprite);
    t->color = color;
    return t;
}

// An isometric board of one-by-half cells seen by an orthographic camera 10 units back.
class TilemapRendererTest : public engine::testing::EngineTest {
protected:
    // The terrain is created as a child of the grid object, which is where its map finds the
    // isometric layout. An orthographic size of 5 is half the view's height, so the camera shows
    // 10 units from bottom to top; the pixel arithmetic and the culling test both rely on that.
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 0, -10});
        camera = cam->AddComponent<engine::Camera>();
        camera->SetOrthographicSize(5);
        GameObject* gridObject = GameObject::Create("Grid");
        auto* grid = gridObject->AddComponent<Grid>();
        grid->SetCellLayout(engine::tilemap::CellLayout::Isometric);
        grid->SetCellSize({1.0f, 0.5f, 1.0f});
        GameObject* terrain = GameObject::Create("Terrain", gridObject->transform());
        map = terrain->AddComponent<Tilemap>();
        terrain->AddComponent<TilemapRenderer>();
    }
    // Renders a new frame on each call, then copies out the commands of the terrain alone, still
    // in draw order. The copies let a test keep a result while later frames are rendered.
    std::vector<DrawCommand> Drawn() {
        Graphics::Render();
        std::vector<DrawCommand> out;
        for (const DrawCommand& c : Graphics::headless()->commands())
            if (c.objectName == "Terrain") out.push_back(c);
        return out;
    }
    engine::Camera* camera = nullptr;
    Tilemap* map = nullptr;
};

TEST_F(TilemapRendererTest, CellsDrawBackToFrontInTheirColourFillingTheirCell) {
    const auto grass = MakeTile("Tiles/grass", Color(0.2f, 0.8f, 0.2f, 1));
    const auto plot = MakeTile("Tiles/plot", Color(0.5f, 0.3f, 0.1f, 1));
    map->SetTile({0, 0, 0}, grass);
    map->SetTile({1, 1, 0}, plot);  // farther back (higher on screen)
    map->SetTile({1, 0, 0}, grass);
    map->SetTile({0, 1, 0}, grass);
    map->SetColor(Color(1, 1, 1, 0.5f));  // the layer's tint multiplies the cell's

    // Cell heights are (x + y) * 0.25, so (1, 1) at 0.5 comes first, then (0, 1) and (1, 0) at
    // 0.25, and (0, 0) last. The tiles were set in another order, so insertion order cannot pass.
    const auto drawn = Drawn();
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_THAT(drawn[0].sprite->name, ::testing::HasSubstr("plot"));
    // The tint is white with alpha 0.5, so the product keeps the tile's red, green and blue and
    // halves its alpha.
    EXPECT_EQ(drawn[0].color, Color(0.5f, 0.3f, 0.1f, 0.5f));
    EXPECT_EQ(drawn[3].color, Color(0.2f, 0.8f, 0.2f, 0.5f));
    // Row by row from the back: the two middle cells share a height, left before right.
    EXPECT_LT(drawn[1].quad[0].x, drawn[2].quad[0].x);
    EXPECT_GT(drawn[0].quad[0].y, drawn[1].quad[0].y);
    EXPECT_GT(drawn[1].quad[0].y, drawn[3].quad[0].y);
    // A placeholder picture spans its cell's box: one unit wide, half a unit high, in pixels.
    const float pixelsPerUnit = static_cast<float>(camera->pixelHeight()) / 10.0f;
    // Corner 0 is the lower left, corner 1 lies above it and corner 3 to its right, so these
    // differences are the width and the height.
    EXPECT_NEAR(drawn[3].quad[3].x - drawn[3].quad[0].x, pixelsPerUnit, 0.01f);
    EXPECT_NEAR(drawn[3].quad[1].y - drawn[3].quad[0].y, pixelsPerUnit / 2, 0.01f);
}

TEST_F(TilemapRendererTest, ChangesShowNextFrameAndCellsOutOfViewAreCulled) {
    map->SetTile({0, 0, 0}, MakeTile("Tiles/grass", Color::white));
    // Its height is (40 + 40) * 0.25 = 20, while the view ends at 5.
    map->SetTile({40, 40, 0}, MakeTile("Tiles/grass", Color::white));  // far above the view
    ASSERT_EQ(Drawn().size(), 1u);
    map->SetTile({0, 0, 0}, MakeTile("Tiles/plot", Color::white));
    map->SetTile({1, 0, 0}, MakeTile("Tiles/grass", Color::white));
    const auto drawn = Drawn();
    ASSERT_EQ(drawn.size(), 2u);
    // Cell (1, 0) lies higher on screen than (0, 0), so it draws first and the replaced tile is
    // found at index 1.
    EXPECT_THAT(drawn[1].sprite->name, ::testing::HasSubstr("plot"));  // the front cell
    map->gameObject()->SetActive(false);
    EXPECT_TRUE(Drawn().empty());
}

// Both objects sit at the origin, so the sorting order decides. Changing it on the renderer must
// take effect in the very next frame, which is why the same scene is rendered twice.
TEST_F(TilemapRendererTest, TheMapSortsAmongSpritesByItsLayerOrder) {
    map->SetTile({0, 0, 0}, MakeTile("Tiles/grass", Color::white));
    auto* crop = GameObject::Create("Crop")->AddComponent<engine::SpriteRenderer>();
    crop->SetSprite(engine::Sprite::Placeholder("Crop"));
    crop->SetSortingOrder(1);
    map->GetComponent<TilemapRenderer>()->SetSortingOrder(0);
    Graphics::Render();
    EXPECT_THAT(Graphics::headless()->drawnNames(), ::testing::ElementsAre("Terrain", "Crop"));
    map->GetComponent<TilemapRenderer>()->SetSortingOrder(2);
    Graphics::Render();
    EXPECT_THAT(Graphics::headless()->drawnNames(), ::testing::ElementsAre("Crop", "Terrain"));
}

}  // namespace
