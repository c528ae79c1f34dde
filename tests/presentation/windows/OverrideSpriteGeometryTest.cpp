/*
 * Checks a component that builds a sprite from a polygon and gives the same sprite to a renderer
 * and a mask. The shape is applied when the object first runs and again on each call to
 * ChangeSprite. Points outside the sprite's rectangle or triangle indices without a vertex are
 * refused.
 */
#include "presentation/windows/OverrideSpriteGeometry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/base/Vector2.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/EngineTest.h"

namespace {

using engine::Vector2;

class OverrideSpriteGeometryTest : public engine::testing::EngineTest {
protected:
    void Build(std::vector<Vector2> vertices, std::vector<uint16_t> triangles) {
        engine::GameObject* go = engine::GameObject::Create("AreaMask");
        renderer = go->AddComponent<engine::SpriteRenderer>();
        mask = go->AddComponent<engine::SpriteMask>();
        geometry = go->AddComponent<OverrideSpriteGeometry>();
        // The mask is not assigned, so the component has to find it on its own object.
        geometry->spriteRenderer = renderer;
        geometry->vertices = std::move(vertices);
        geometry->triangles = std::move(triangles);
    }
    engine::SpriteRenderer* renderer = nullptr;
    engine::SpriteMask* mask = nullptr;
    OverrideSpriteGeometry* geometry = nullptr;
};

TEST_F(OverrideSpriteGeometryTest, GivesRendererAndMaskOneSpriteShapedByThePolygon) {
    Build({{0, 0}, {0.5f, 1}, {1, 0}}, {0, 1, 2});
    Step();
    auto sprite = renderer->sprite();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(mask->sprite(), sprite);
    EXPECT_EQ(sprite->rect().width, 1.0f);
    EXPECT_EQ(sprite->pixelsPerUnit(), 1.0f);
    EXPECT_EQ(sprite->normalizedPivot(), Vector2(0.5f, 0.5f));
    // Around the pivot, in world units.
    EXPECT_EQ(sprite->vertices(), (std::vector<Vector2>{{-0.5f, -0.5f}, {0, 0.5f}, {0.5f, -0.5f}}));
    EXPECT_EQ(sprite->triangles(), (std::vector<uint16_t>{0, 1, 2}));

    geometry->vertices = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    geometry->triangles = {0, 1, 2, 2, 3, 0};
    // Editing the lists is followed by an explicit call, which rebuilds the sprite for both users.
    geometry->ChangeSprite();
    EXPECT_EQ(renderer->sprite()->vertices().size(), 4u);
    EXPECT_EQ(mask->sprite()->triangles().size(), 6u);
}

TEST_F(OverrideSpriteGeometryTest, AnOutlineOutsideTheSpriteIsRefused) {
    // The rectangle is 1 unit high, so the point at y = 2 lies outside it. During Step the refusal
    // shows up as a log.
    Build({{0, 0}, {0, 2}, {1, 0}}, {0, 1, 2});
    Step();
    ExpectLog("a vertex lies outside the sprite's rectangle");
    geometry->vertices = {{0, 0}, {0, 1}, {1, 0}};
    // Three vertices allow indices 0 to 2, so 5 points at nothing. Called directly, ChangeSprite
    // lets the exception reach the caller.
    geometry->triangles = {0, 1, 5};
    EXPECT_THROW(geometry->ChangeSprite(), engine::ArgumentException);
}

}  // namespace
