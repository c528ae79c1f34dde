/*
 * Turns positions into depth through a sorting controller and checks the z, renderer settings or
 * draw order that result. Objects come from Sorted and Picture; a test finishes the settings,
 * calls UpdateSorting and then reads the outcome. The tests go from single depth values, through
 * stacked children and footprint tie-breaks, to one rendered frame that joins grid, camera and
 * depth.
 */
#include "farm/tilemap/SortingController.h"

#include <gmock/gmock.h>

#include <cmath>
#include <string>

#include "core/records/FarmObjectData.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/EngineTest.h"
#include "engine/tilemap/Grid.h"
#include "engine/tilemap/Tilemap.h"
#include "farm/tilemap/Tilemap2D_GO_SaveData.h"

namespace farm_test {
namespace {

using engine::Vector3;
using TesseraFramework::Tilemap2D::Tile2DContent;
using TesseraFramework::Tilemap2D::Tilemap2D_GO_SaveData;
using TesseraFramework::Utility::SortingController;
using TesseraFramework::Utility::SortingType;

class SortingTest : public engine::testing::EngineTest {
protected:
    // A controller on its own object at `at`, sorting that object.
    SortingController* Sorted(const std::string& name, Vector3 at, SortingType type, float rotation = 45.0f) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* sorting = go->AddComponent<SortingController>();
        sorting->rootTransform = go->transform();
        sorting->sortingType = type;
        sorting->IsometricRotation(rotation);
        return sorting;
    }
    static float Z(SortingController* s) { return s->transform()->position().z; }
    // Object and sprite share one name, so a list of drawn names can be matched to the pictures a
    // test created.
    static engine::SpriteRenderer* Picture(const std::string& name, engine::Transform* parent) {
        auto* go = engine::GameObject::Create(name, parent);
        auto* renderer = go->AddComponent<engine::SpriteRenderer>();
        renderer->SetSprite(engine::Sprite::Placeholder(name));
        return renderer;
    }
};

// The pivot is position plus offset: (2 + 0.5, 3 + 0.25) = (2.5, 3.25). The starting z of 9
// differs from the computed depths, so a mode that writes nothing can be told apart.
TEST_F(SortingTest, DepthFromThePivotInEachMode) {
    const float r = std::sqrt(2.0f);
    struct Case {
        SortingType type;
        float rotation;
        float z;
    };
    // At 45 degrees the expected depth comes from x alone, 2.5 * 1.41421 = 3.53553; at -45 from y
    // alone, 3.25 * 1.41421 = 4.59619. The x offset mode adds just 0.00025 to y, so the tolerance
    // below must stay under that.
    const Case cases[] = {
        {SortingType::ConvertYtoZ, 45.0f, 3.25f},
        {SortingType::ConvertYtoZusingXoffset, 45.0f, 3.25f + 2.5f * 0.0001f},
        {SortingType::ConvertAddingRotation, 45.0f, 2.5f * r},
        {SortingType::ConvertAddingRotation, -45.0f, 3.25f * r},
        {static_cast<SortingType>(7), 45.0f, 9.0f},  // unknown: no depth changes
    };
    for (const auto& c : cases) {
        auto* sorting = Sorted("object", {2.0f, 3.0f, 9.0f}, c.type, c.rotation);
        sorting->PivotOffset({0.5f, 0.25f, 0.0f});
        sorting->UpdateSorting();
        EXPECT_NEAR(Z(sorting), c.z, 1e-5f) << static_cast<int>(c.type) << " at " << c.rotation;
        EXPECT_FLOAT_EQ(sorting->transform()->position().x, 2.0f);
    }
}

// Each picture under the controller lies 0.0001 nearer than the one before it, a whole branch
// before the next sibling: child one step, grandchild two, sibling three. With a root at depth 1
// that gives 0.9999, 0.9998 and 0.9997.
TEST_F(SortingTest, ChildrenStackDepthFirstInFrontOfTheController) {
    engine::SortingLayer::Add("Farm");
    for (bool withRoot : {true, false}) {
        SCOPED_TRACE(withRoot);
        auto* sorting = Sorted("parent", {0.0f, 1.0f, 0.0f}, SortingType::ConvertYtoZ);
        // Without a root the controller keeps its z of 0, yet the children are still stacked from
        // it and get layer and order.
        if (!withRoot) sorting->rootTransform = nullptr;
        auto* child = Picture("child", sorting->transform());
        auto* grandchild = Picture("grandchild", child->transform());
        auto* sibling = Picture("sibling", sorting->transform());
        // Has no parent, so the renderers list is the only way to reach it; its layer and order
        // are checked, not its depth.
        auto* listed = Picture("listed", nullptr);
        sorting->renderers = {listed};
        sorting->SortingLayer(engine::SortingLayer::NameToID("Farm"));
        sorting->SortingOrder(10);
        sorting->UpdateSorting();
        const float z = Z(sorting);
        EXPECT_FLOAT_EQ(z, withRoot ? 1.0f : 0.0f);
        EXPECT_NEAR(child->transform()->position().z, z - 0.0001f, 1e-6f);
        EXPECT_NEAR(grandchild->transform()->position().z, z - 0.0002f, 1e-6f);
        EXPECT_NEAR(sibling->transform()->position().z, z - 0.0003f, 1e-6f);
        for (auto* r : {child, grandchild, sibling, listed}) {
            EXPECT_EQ(r->sortingLayerName(), "Farm");
            EXPECT_EQ(r->sortingOrder(), 10);
        }
    }
}

TEST_F(SortingTest, PlacedObjectsBreakTiesByTheirFootprint) {
    // The rotations a placed record asks for, by content and footprint.
    auto record = [](engine::Vector2Int size) {
        auto data = std::make_shared<DecorationData>();
        data->GridSize = size;
        return Tilemap2D_GO_SaveData(data);
    };
    EXPECT_FLOAT_EQ(record({2, 2}).CalculateIsometricRotation(Tile2DContent::Forniture), -45.0f);
    // Both fence records have square footprints, so the lean of 0.01 degree comes from the
    // content, not from the size.
    EXPECT_FLOAT_EQ(record({1, 1}).CalculateIsometricRotation(Tile2DContent::FenceHor), -45.01f);
    EXPECT_FLOAT_EQ(record({2, 2}).CalculateIsometricRotation(Tile2DContent::FenceVert), -44.99f);
    EXPECT_FLOAT_EQ(record({3, 1}).CalculateIsometricRotation(Tile2DContent::Forniture),
                    -44.99f);  // facing right: 1 × 3
    EXPECT_FLOAT_EQ(record({2, 3}).CalculateIsometricRotation(Tile2DContent::Forniture), -45.0f);

    // Same pivot height: equal depth at -45 whatever the size.
    auto* big = Sorted("big", {0.0f, 0.0f, 0.0f}, SortingType::ConvertAddingRotation, -45.0f);
    // Both pivots end at y 0.3, a depth of 0.3 * 1.41421 = 0.42426. The x positions 0 and 4 must
    // not matter at exactly -45.
    big->PivotOffset({0.0f, 0.3f, 0.0f});
    auto* small = Sorted("small", {4.0f, 0.3f, 0.0f}, SortingType::ConvertAddingRotation, -45.0f);
    big->UpdateSorting();
    small->UpdateSorting();
    EXPECT_NEAR(Z(big), Z(small), 1e-5f);

    // Fences along x and along y order neighbours in x opposite ways.
    auto depth = [&](float x, float rotation) {
        auto* fence = Sorted("fence", {x, 1.0f, 0.0f}, SortingType::ConvertAddingRotation, rotation);
        fence->UpdateSorting();
        return Z(fence);
    };
    // Both pieces stand at y 1, so x alone decides: at -45.01 depth falls as x grows, at -44.99 it
    // rises.
    EXPECT_LT(depth(1.0f, -45.01f), depth(0.0f, -45.01f));
    EXPECT_GT(depth(1.0f, -44.99f), depth(0.0f, -44.99f));
}

TEST_F(SortingTest, TheObjectFurtherUpTheScreenIsDrawnFirst) {
    auto* camera = engine::GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->transform()->SetPosition({0.0f, 0.0f, -10.0f});
    camera->AddComponent<engine::Camera>();
    auto* gridObject = engine::GameObject::Create("Grid");
    auto* grid = gridObject->AddComponent<engine::tilemap::Grid>();
    grid->SetCellLayout(engine::tilemap::CellLayout::Isometric);
    grid->SetCellSize({1.0f, 0.5f, 1.0f});
    auto* terrain = engine::GameObject::Create("Terrain", gridObject->transform())
                        ->AddComponent<engine::tilemap::Tilemap>();

    // Created front first, so only the depth can put the back one first.
    for (auto [name, cell] :
         {std::pair{"front", engine::Vector3Int(0, 0, 0)}, std::pair{"back", engine::Vector3Int(1, 0, 0)}}) {
        auto* sorting =
            Sorted(name, terrain->GetCellCenterWorld(cell), SortingType::ConvertAddingRotation, -45.0f);
        // Both pictures get the same order, so this value cannot settle which is drawn first.
        sorting->SortingOrder(10);
        Picture(std::string(name) + "-picture", sorting->transform());
        sorting->UpdateSorting();
    }
    Step();
    EXPECT_THAT(engine::Graphics::headless()->drawnNames(),
                ::testing::ElementsAre("back-picture", "front-picture"));
}

}  // namespace
}  // namespace farm_test
