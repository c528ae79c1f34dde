/*
 * Holds the global 2D physics settings and turns the public static calls into calls on the single
 * PhysicsWorld. A query packs its layer, depth and trigger limits into a filter, passes it on with
 * an output vector and returns what the world put there. The settings are read at the moment of
 * each call, so a change applies from the next query or step on. The shapes, the bodies and the
 * geometry live in the world; only the settings and the argument checks are kept here.
 */
#include "engine/physics/Physics2D.h"

#include <cmath>

#include "engine/base/Exceptions.h"
#include "engine/base/ResetRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine::physics {
namespace {

struct Settings {
    Vector2 gravity{0.0f, -9.81f};
    bool hitTriggers = true;
    bool startInColliders = true;
    bool autoSimulation = true;
};

// A function-local static is built on first use, so code that runs during static initialisation in
// another source file still finds constructed settings.
Settings& S() {
    static Settings s;
    return s;
}

PhysicsWorld::Filter MakeFilter(int32_t layerMask, float minDepth, float maxDepth) {
    // NaN depths would reject everything silently; they mean "no limit" here.
    if (std::isnan(minDepth)) minDepth = -Physics2D::kInfinity;
    if (std::isnan(maxDepth)) maxDepth = Physics2D::kInfinity;
    return {layerMask, minDepth, maxDepth, S().hitTriggers};
}

// NaN needs its own test because NaN < 0 is false. Infinity passes: it is the default and means an
// endless ray.
void CheckDistance(float distance) {
    if (std::isnan(distance) || distance < 0.0f) {
        throw ArgumentException("A ray's distance must be zero or more, got " + std::to_string(distance));
    }
}

const AutoReset kReset{engine::QualifiedTypeName<engine::physics::Physics2D>(), [] { Physics2D::Reset(); }};

}  // namespace

Rigidbody2D* RaycastHit2D::rigidbody() const {
    return collider != nullptr ? collider->attachedRigidbody() : nullptr;
}

Vector2 Physics2D::gravity() { return S().gravity; }
void Physics2D::SetGravity(Vector2 value) { S().gravity = value; }
bool Physics2D::queriesHitTriggers() { return S().hitTriggers; }
void Physics2D::SetQueriesHitTriggers(bool value) { S().hitTriggers = value; }
bool Physics2D::queriesStartInColliders() { return S().startInColliders; }
void Physics2D::SetQueriesStartInColliders(bool value) { S().startInColliders = value; }
bool Physics2D::autoSimulation() { return S().autoSimulation; }
void Physics2D::SetAutoSimulation(bool value) { S().autoSimulation = value; }

Collider2D* Physics2D::OverlapPoint(Vector2 point, int32_t layerMask, float minDepth, float maxDepth) {
    std::vector<Collider2D*> out;
    PhysicsWorld::Get().OverlapPoint(point, MakeFilter(layerMask, minDepth, maxDepth), out, true);
    return out.empty() ? nullptr : out.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int32_t layerMask, float minDepth,
                                                    float maxDepth) {
    std::vector<Collider2D*> out;
    PhysicsWorld::Get().OverlapPoint(point, MakeFilter(layerMask, minDepth, maxDepth), out, false);
    return out;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask,
                                float minDepth, float maxDepth) {
    CheckDistance(distance);
    std::vector<RaycastHit2D> out;
    PhysicsWorld::Get().Raycast(origin, direction, distance, MakeFilter(layerMask, minDepth, maxDepth),
                                S().startInColliders, out, true);
    // The world leaves the vector empty on a miss; the default hit has a null collider and so
    // converts to false.
    return out.empty() ? RaycastHit2D{} : out.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                int32_t layerMask, float minDepth, float maxDepth) {
    CheckDistance(distance);
    std::vector<RaycastHit2D> out;
    PhysicsWorld::Get().Raycast(origin, direction, distance, MakeFilter(layerMask, minDepth, maxDepth),
                                S().startInColliders, out, false);
    return out;
}

void Physics2D::SyncTransforms() { PhysicsWorld::Get().Sync(); }

void Physics2D::Simulate(float step) {
    // Written as !(step > 0) so that NaN is refused along with zero and negative steps; infinity
    // passes that comparison and needs the second test.
    if (!(step > 0.0f) || !std::isfinite(step))
        throw ArgumentException("A simulation step must be above zero");
    PhysicsWorld::Get().Step(step, S().gravity);
}

int Physics2D::colliderCount() { return PhysicsWorld::Get().colliderCount(); }

// Besides restoring the settings, this empties the world: colliders and bodies registered before
// it take no part in queries or steps until they are added again.
void Physics2D::Reset() {
    S() = Settings{};
    PhysicsWorld::Get().Reset();
}

}  // namespace engine::physics
