/*
 * Checks 2D colliders, point and ray queries, and the stepping of bodies. The tests build objects
 * through Make and Box, change transforms or collider settings, and query Physics2D at once,
 * mostly without running a frame, because queries must reflect changes immediately. One long
 * randomised test compares the spatial index with a plain loop over the colliders. Only the last
 * test advances time, since bodies move at the fixed step. Smaller z counts as nearer to the
 * camera throughout.
 */
#include "engine/physics/Physics2D.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/base/Exceptions.h"
#include "engine/base/Quaternion.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"
#include "engine/testing/EngineTest.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using namespace engine::physics;
using ::testing::ElementsAre;

namespace {

class Physics2DTest : public engine::testing::EngineTest {
protected:
    template <class C>
    C* Make(const char* name, Vector3 position, float rotationZ = 0.0f, Vector3 scale = {1, 1, 1}) {
        GameObject* go = GameObject::Create(name);
        // The transform is complete before the component is added, so the collider starts out at
        // its final place. Box sets its size afterwards, which exercises a shape change on a live
        // collider.
        go->transform()->SetPosition(position);
        go->transform()->SetRotation(Quaternion::Euler(0, 0, rotationZ));
        go->transform()->SetLocalScale(scale);
        return go->AddComponent<C>();
    }
    BoxCollider2D* Box(const char* name, Vector3 position, Vector2 size = {1, 1}) {
        auto* b = Make<BoxCollider2D>(name, position);
        b->SetSize(size);
        return b;
    }
};

// The expected answer for one point, checked both on the collider itself and through the scene
// query.
struct PointCase {
    const char* name;
    Vector2 point;
    bool inside;
};

// One box 2 x 1 turned 90 degrees and scaled 2 in x (so 4 tall, 1 wide once turned), at (5, 5);
// one circle of radius 0.5 scaled 3 at (-5, 0); one concave L-shaped polygon at the origin.
class ShapeFixture : public Physics2DTest {
protected:
    // The box is 2 * 2 = 4 long and 1 wide; turned, it covers x 4.5 to 5.5 and y 3 to 7. The
    // circle's offset scales to 1.5, so its centre is (-3.5, 0), and its radius is 0.5 * 3 = 1.5.
    void SetUp() override {
        Physics2DTest::SetUp();
        box = Make<BoxCollider2D>("box", {5, 5, 0}, 90.0f, {2, 1, 1});
        box->SetSize({2, 1});
        circle = Make<CircleCollider2D>("circle", {-5, 0, 0}, 0.0f, {3, 1, 1});
        circle->SetOffset({0.5f, 0});
        poly = Make<PolygonCollider2D>("L", {0, 0, 0});
        poly->SetPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    }
    BoxCollider2D* box = nullptr;
    CircleCollider2D* circle = nullptr;
    PolygonCollider2D* poly = nullptr;
};

TEST_F(ShapeFixture, PointsFollowPositionRotationAndScale) {
    // Several points fail under one particular mistake. (6.5, 5) would lie inside an unturned box,
    // and (-6, 0) would touch the circle if its offset were not scaled. (-3.5, 1.4) would fall
    // outside if the radius followed the y scale of 1. Points on an edge or a vertex count as
    // inside.
    const std::vector<std::pair<PointCase, engine::physics::Collider2D*>> cases = {
        {{"box top", {5.0f, 6.9f}, true}, box},
        {{"box edge", {5.5f, 5.0f}, true}, box},
        {{"box beside (unturned extent)", {6.5f, 5.0f}, false}, box},
        {{"circle right, scaled", {-3.1f, 0.0f}, true}, circle},
        {{"circle offset is scaled too", {-6.0f, 0.0f}, false}, circle},
        {{"circle above (radius by larger axis)", {-3.5f, 1.4f}, true}, circle},
        {{"L foot", {1.5f, 0.5f}, true}, poly},
        {{"L notch", {1.5f, 1.5f}, false}, poly},
        {{"L corner vertex", {2.0f, 1.0f}, true}, poly},
    };
    for (const auto& [c, collider] : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(collider->OverlapPoint(c.point), c.inside);
        // The shapes are far apart, so the scene query must return this very collider for an
        // inside point and something else for an outside one.
        EXPECT_EQ(Physics2D::OverlapPoint(c.point) == collider, c.inside);
    }
}

TEST_F(ShapeFixture, BoundsAreTheWorldBoxAroundTheShape) {
    const engine::Bounds b = box->bounds();
    EXPECT_EQ(b.center, Vector3(5, 5, 0));
    // The 2 x 1 box, scaled to 4 x 1 and turned by 90 degrees, is 1 wide and 4 tall. The depth is
    // 0, as the shapes are flat.
    EXPECT_EQ(b.size(), Vector3(1, 4, 0));
    EXPECT_EQ(circle->bounds().size(), Vector3(3, 3, 0));
}

// All five boxes cover the point (0.1, 0.1), so the order comes from z alone: trigger 0, stand 1,
// crop 2, ground 50. The hidden box at -1 would come first if the default mask did not leave out
// its layer.
TEST_F(Physics2DTest, NearestToTheCameraComesFirstAndFiltersApply) {
    auto* ground = Box("ground", {0, 0, 50}, {200, 200});
    auto* crop = Box("crop", {0, 0, 2});
    auto* stand = Box("stand", {0.2f, 0, 1});
    auto* trigger = Box("trigger", {0, 0, 0});
    trigger->SetIsTrigger(true);
    auto* hidden = Box("hidden", {0, 0, -1});
    hidden->gameObject()->SetLayer(2);  // Ignore Raycast

    EXPECT_THAT(Physics2D::OverlapPointAll({0.1f, 0.1f}), ElementsAre(trigger, stand, crop, ground));
    EXPECT_EQ(Physics2D::OverlapPoint({0.1f, 0.1f}), trigger);

    Physics2D::SetQueriesHitTriggers(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0.1f, 0.1f}), stand);
    // An explicit mask replaces the default one, so layer 2 can still be asked for by name.
    EXPECT_EQ(Physics2D::OverlapPoint({0.1f, 0.1f}, 1 << 2), hidden);
    // Only depths from 1.5 to 10 count: stand at 1 is too near, ground at 50 too far, and crop at
    // 2 remains.
    EXPECT_EQ(Physics2D::OverlapPoint({0.1f, 0.1f}, Physics2D::AllLayers, 1.5f, 10.0f), crop);

    // Two different ways out of the results: switching off the component, and deactivating its
    // object. Enabling stand again must put it back in its place by depth, not at the end.
    stand->SetEnabled(false);
    crop->gameObject()->SetActive(false);
    EXPECT_THAT(Physics2D::OverlapPointAll({0.1f, 0.1f}), ElementsAre(ground));
    stand->SetEnabled(true);
    EXPECT_THAT(Physics2D::OverlapPointAll({0.1f, 0.1f}), ElementsAre(stand, ground));

    // Destroying at once must also take the collider out of the index, or the next query would
    // reach a dead object.
    engine::Object::DestroyImmediate(stand->gameObject());
    EXPECT_THAT(Physics2D::OverlapPointAll({0.1f, 0.1f}), ElementsAre(ground));
}

TEST_F(Physics2DTest, QueriesSeeMovesAndShapeChangesMadeInTheSameFrame) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent->transform());
    auto* box = child->AddComponent<BoxCollider2D>();
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), box);

    // Only the parent is touched, so the index has to notice a change in the child's world
    // position that was never set on the child itself.
    parent->transform()->SetPosition({40, -7, 0});  // the child moves with it, far across the index
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({40.2f, -7.2f}), box);

    parent->transform()->SetRotation(Quaternion::Euler(0, 0, 45));
    box->SetSize({4, 0.2f});
    // The point is (1.2, 1.2) from the centre, about 1.7 along the diagonal and inside the half
    // length of 2. The next point, (1.2, 0) away, lies about 0.85 off the bar's axis, far beyond
    // its half width of 0.1.
    EXPECT_EQ(Physics2D::OverlapPoint({41.2f, -5.8f}), box);  // along the turned diagonal
    EXPECT_EQ(Physics2D::OverlapPoint({41.2f, -7.0f}), nullptr);

    box->SetOffset({10, 0});
    // The offset is local, so it turns with the parent: (10, 0) at 45 degrees becomes about (7.07,
    // 7.07).
    EXPECT_EQ(Physics2D::OverlapPoint({40.0f + 7.07f, -7.0f + 7.07f}), box);
}

// The index against a plain loop over every collider, through many moves, turns, resizes,
// switches and changes of parent, with shapes from tiny to larger than the index cells. Some
// colliders hang below groups that move, turn and scale them all at once. Queries come after
// every single change and after whole batches of them.
TEST_F(Physics2DTest, IndexAnswersAsABruteForceSearchWouldThroughManyChanges) {
    // A fixed seed makes a failure repeatable on the same build. Adding or removing a draw changes
    // everything that comes after it.
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> pos(-30.0f, 30.0f), size(0.05f, 6.0f), unit(0.0f, 1.0f);
    std::vector<engine::Transform*> groups;
    for (int g = 0; g < 4; ++g) groups.push_back(GameObject::Create("group")->transform());
    std::vector<Collider2D*> all;
    for (int i = 0; i < 400; ++i) {
        // Depths repeat over 0 to 6, so many colliders tie in z. The checks below have to allow
        // for ties.
        Vector3 at(pos(rng), pos(rng), static_cast<float>(i % 7));
        if (i % 3 == 0) {
            auto* c = Make<CircleCollider2D>("c", at);
            c->SetRadius(size(rng) / 2);
            all.push_back(c);
        } else {
            auto* b = Make<BoxCollider2D>("b", at, unit(rng) * 360.0f);
            b->SetSize({size(rng), size(rng)});
            all.push_back(b);
        }
        if (i % 4 == 0)
            all.back()->transform()->SetParent(groups[static_cast<size_t>(i / 4) % groups.size()]);
    }
    // Much larger than the other shapes, it covers many index cells at once and overlaps a good
    // part of the queried area.
    all.push_back(Box("huge", {0, 0, 3}, {90, 40}));

    auto check = [&](int round, int count) {
        for (int q = 0; q < count; ++q) {
            const Vector2 p(pos(rng), pos(rng));
            std::vector<Collider2D*> expected;
            float nearest = Physics2D::kInfinity;
            for (Collider2D* c : all) {
                // The reference answer asks each collider directly and does not use the index.
                // Disabled or inactive colliders must be skipped here, as OverlapPoint on a
                // collider is asked about its shape alone.
                if (c->isActiveAndEnabled() && c->OverlapPoint(p)) {
                    expected.push_back(c);
                    nearest = std::min(nearest, c->transform()->position().z);
                }
            }
            std::vector<Collider2D*> got = Physics2D::OverlapPointAll(p, Physics2D::AllLayers);
            Collider2D* first = Physics2D::OverlapPoint(p, Physics2D::AllLayers);
            // The single query must agree with the front of the full list, ties included. This has
            // to be compared before got is sorted by address below.
            ASSERT_EQ(first, got.empty() ? nullptr : got.front());
            if (first != nullptr) {
                // Compares depth and not identity, because with equal z more than one collider may
                // rightly come first.
                ASSERT_EQ(first->transform()->position().z, nearest);
            }
            // Both lists are sorted by address so that they compare as sets; the depth order has
            // been dealt with above.
            std::sort(expected.begin(), expected.end());
            std::sort(got.begin(), got.end());
            ASSERT_EQ(got, expected) << "round " << round << " at (" << p.x << ", " << p.y << ")";
        }
    };
    for (int round = 0; round < 6; ++round) {
        for (int k = 0; k < 80; ++k) {
            Collider2D* c = all[static_cast<size_t>(rng() % all.size())];
            // Drawn for every change, even when the chosen case does not use a group.
            engine::Transform* group = groups[rng() % groups.size()];
            switch (rng() % 9) {
                case 0:
                    // Keeps the collider's current world z, so the move is within the plane only.
                    c->transform()->SetPosition({pos(rng), pos(rng), c->transform()->position().z});
                    break;
                case 1:
                    c->SetEnabled(!c->enabled());
                    break;
                case 2:
                    c->transform()->SetLocalScale({0.5f + unit(rng) * 2, 0.5f + unit(rng) * 2, 1});
                    break;
                case 3:
                    c->SetOffset({unit(rng) - 0.5f, unit(rng) - 0.5f});
                    break;
                case 4:
                    c->transform()->SetRotation(Quaternion::Euler(0, 0, unit(rng) * 360.0f));
                    break;
                case 5:
                    // Moves everything below the group at once, and changes depth too, so both the
                    // position and the order of its children must be refreshed.
                    group->SetPosition({pos(rng) / 4, pos(rng) / 4, unit(rng) * 3});
                    break;
                case 6:
                    group->SetLocalRotation(Quaternion::Euler(0, 0, unit(rng) * 360.0f));
                    // The two scales differ, so a child turned against its group is no longer a
                    // simple scaled shape. Both the loop and the index must treat such a collider
                    // alike.
                    group->SetLocalScale({0.5f + unit(rng), 0.5f + unit(rng), 1});
                    break;
                case 7:
                    // About one time in three the collider leaves its group; otherwise it joins
                    // the chosen one.
                    c->transform()->SetParent(rng() % 3 == 0 ? nullptr : group);
                    break;
                default:
                    c->gameObject()->SetActive(!c->gameObject()->activeSelf());
                    break;
            }
            // Three queries after every fourth change catch an update that later changes would
            // hide. With the 200 at the end of the round this makes 20 * 3 + 200 = 260 queries per
            // round.
            if (k % 4 == 0) check(round, 3);
        }
        check(round, 200);
    }
}

TEST_F(Physics2DTest, RaysHitTheNearestSurfaceWithItsNormal) {
    auto* near = Box("near", {10, 0, 0}, {2, 2});
    auto* far = Make<CircleCollider2D>("far", {30, 0.5f, 0});
    far->SetRadius(1.0f);
    Box("behind", {-10, 0, 0});

    // The direction is normalised first: the near face of the box is at x = 9, so the distance is
    // 9 and not 3.
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {3, 0});  // any length of direction
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, near);
    EXPECT_EQ(hit.point, Vector2(9, 0));
    EXPECT_EQ(hit.normal, Vector2(-1, 0));
    EXPECT_FLOAT_EQ(hit.distance, 9.0f);
    EXPECT_FLOAT_EQ(hit.fraction, 0.0f);  // an endless ray has no fraction

    hit = Physics2D::Raycast({0, 0}, {1, 0}, 18.0f);
    // The hit at 9 on a ray 18 long gives 9 / 18 = 0.5. A ray of 8.5 stops short of the face.
    EXPECT_FLOAT_EQ(hit.fraction, 0.5f);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 8.5f));

    const auto all = Physics2D::RaycastAll({0, 0}, {1, 0}, 100.0f);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].collider, far);
    // The ray passes 0.5 below the centre of a circle of radius 1, so it enters sqrt(1 - 0.25)
    // before x = 30, at about 29.13. The normal points from the centre to that spot, which makes
    // its x about -0.87.
    EXPECT_NEAR(all[1].distance, 30.0f - std::sqrt(0.75f), 1e-4f);
    EXPECT_NEAR(all[1].normal.x, -std::sqrt(0.75f), 1e-4f);

    // Over far empty space the walk still finds a thin target.
    Box("thin", {5000, 0, 0}, {0.1f, 0.1f});
    // The far circle is hit as well; the last entry is the thin box because hits are ordered by
    // distance.
    EXPECT_EQ(Physics2D::RaycastAll({20, 0}, {1, 0}).back().collider->name(), "thin");
}

TEST_F(Physics2DTest, RaysStartingInsideAColliderAndBadRays) {
    auto* box = Box("box", {0, 0, 0}, {2, 2});
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {0, 1});
    EXPECT_EQ(hit.collider, box);
    EXPECT_FLOAT_EQ(hit.distance, 0.0f);
    // There is no surface at the starting point, so the normal is the reversed ray direction.
    EXPECT_EQ(hit.normal, Vector2(0, -1));

    Physics2D::SetQueriesStartInColliders(false);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 1}));

    // A zero direction is simply a miss, while a negative or NaN length is an error and throws.
    EXPECT_FALSE(Physics2D::Raycast({-5, 0}, {0, 0}));
    EXPECT_THROW(Physics2D::Raycast({-5, 0}, {1, 0}, -1.0f), engine::ArgumentException);
    EXPECT_THROW(Physics2D::RaycastAll({-5, 0}, {1, 0}, std::nanf("")), engine::ArgumentException);
}

TEST_F(Physics2DTest, PolygonFollowsTheSpriteItIsAddedTo) {
    GameObject* go = GameObject::Create("stand");
    auto* renderer = go->AddComponent<engine::SpriteRenderer>();
    // 100 x 50 pixels at 50 per unit, pivot at the bottom centre: 2 x 1 units standing on y 0.
    auto texture = engine::Sprite::Placeholder("stand")->texture();
    // The sprite is set before the collider is added, because the collider takes its outline when
    // it is created. The bottom-centre pivot gives x from -1 to 1 and y from 0 to 1.
    renderer->SetSprite(engine::Sprite::Create(texture, engine::Rect(0, 0, 100, 50), {0.5f, 0.0f}, 50.0f));
    auto* poly = go->AddComponent<PolygonCollider2D>();
    EXPECT_EQ(poly->GetTotalPointCount(), 4);
    EXPECT_EQ(poly->bounds().min(), Vector3(-1, 0, 0));
    EXPECT_EQ(poly->bounds().max(), Vector3(1, 1, 0));

    auto* bare = GameObject::Create("bare")->AddComponent<PolygonCollider2D>();
    // With no sprite to follow, the default is a five-sided shape. Two sides cannot enclose an
    // area, and path index 1 lies past the single path.
    EXPECT_EQ(bare->GetTotalPointCount(), 5);
    EXPECT_THROW(bare->CreatePrimitive(2), engine::ArgumentException);
    EXPECT_THROW(bare->GetPath(1), engine::ArgumentOutOfRangeException);
}

TEST_F(Physics2DTest, BodiesMoveAtTheFixedStepOnly) {
    // Four bodies differ in one respect each: one falls freely, one is kinematic and keeps its set
    // velocity without gravity, one is not simulated, and one has no gravity scale.
    auto* falling = Make<Rigidbody2D>("falling", {0, 0, 0});
    auto* floating = Make<Rigidbody2D>("floating", {0, 0, 0});
    floating->SetBodyType(RigidbodyType2D::Kinematic);
    floating->SetVelocity({2, 0});
    floating->SetAngularVelocity(90.0f);
    auto* still = Make<Rigidbody2D>("still", {0, 0, 0});
    still->SetSimulated(false);
    auto* stopped = Make<Rigidbody2D>("stopped", {0, 0, 0});
    stopped->SetGravityScale(0.0f);
    auto* box = falling->gameObject()->AddComponent<BoxCollider2D>();

    RunFor(1.0f);  // 60 frames: about 50 fixed steps of 0.02 s
    // The count of steps is read back from fixed time and not assumed, since rounding may leave
    // the 50th step for the next frame.
    const int n = engine::Mathf::RoundToInt(engine::Time::fixedTime() / 0.02f);
    ASSERT_GE(n, 49);
    ASSERT_LE(n, 50);

    // With n = 50 the speed is 9.81 * 0.02 * 50 = 9.81 downwards. The fall is 0.0004 * 9.81 *
    // 1275, about 5.003, a little more than the exact 4.905, because velocity is updated before
    // position.
    EXPECT_NEAR(falling->velocity().y, -9.81f * 0.02f * n, 1e-3f);
    // Each step adds gravity to the velocity, then moves: 0.02^2 * 9.81 * (1 + 2 + ... + n).
    EXPECT_NEAR(falling->position().y, -0.0004f * 9.81f * n * (n + 1) / 2.0f, 1e-3f);
    EXPECT_NEAR(floating->position().x, 2.0f * 0.02f * n, 1e-4f);
    EXPECT_NEAR(floating->rotation(), 90.0f * 0.02f * n, 1e-2f);
    EXPECT_EQ(floating->position().y, 0.0f);
    EXPECT_EQ(still->position(), Vector2(0, 0));
    EXPECT_EQ(stopped->position(), Vector2(0, 0));
    // The collider sits on the falling body, so this also shows that movement by the physics step
    // reaches the index.
    EXPECT_EQ(Physics2D::OverlapPoint(falling->position()), box);

    falling->SetVelocity(Vector2::zero);  // what pausing a pool does
    // Both calls are needed to hold the body: with gravity left on, the next fixed step would give
    // it speed again.
    falling->SetGravityScale(0.0f);
    const Vector2 at = falling->position();
    RunFor(0.5f);
    EXPECT_EQ(falling->position(), at);
    EXPECT_THROW(falling->SetMass(0.0f), engine::ArgumentException);
}

}  // namespace
