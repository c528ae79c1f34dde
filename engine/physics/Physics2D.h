#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/base/Vector2.h"

// Point and ray queries over the 2D colliders, and the step that moves Rigidbody2D bodies.
//
// Layer masks are bit sets of object layers (bit n for layer n). The default for queries is
// every layer but "Ignore Raycast" (layer 2). Depths are the objects' world z: OverlapPointAll
// answers the colliders nearest the camera (lowest z) first, and OverlapPoint the nearest one,
// so what is drawn in front is what a tap finds. Colliders of equal depth come in the order they
// were enabled.
//
// Queries see every change made before them, in the same frame too: the index notices moved
// transforms and changed shapes when it is next asked.
namespace engine::physics {

class Collider2D;
class Rigidbody2D;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;
    Vector2 normal;  // of the surface hit, facing the ray; -direction when the ray starts inside
    float distance = 0.0f;
    float fraction = 0.0f;  // distance / the ray's length (0 for an endless ray)
    Rigidbody2D* rigidbody() const;
    explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
public:
    static constexpr int32_t IgnoreRaycastLayer = 1 << 2;
    static constexpr int32_t DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int32_t AllLayers = ~0;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static Vector2 gravity();
    static void SetGravity(Vector2 value);
    // Triggers are hit by queries unless this is off.
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);
    // A ray that starts inside a collider hits it at once (distance 0) unless this is off, in
    // which case that collider is ignored.
    static bool queriesStartInColliders();
    static void SetQueriesStartInColliders(bool value);
    // Off: the engine's fixed step leaves bodies alone; Simulate moves them.
    static bool autoSimulation();
    static void SetAutoSimulation(bool value);

    static Collider2D* OverlapPoint(Vector2 point, int32_t layerMask = DefaultRaycastLayers,
                                    float minDepth = -kInfinity, float maxDepth = kInfinity);
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point, int32_t layerMask = DefaultRaycastLayers,
                                                    float minDepth = -kInfinity, float maxDepth = kInfinity);

    // The nearest hit along the ray within `distance`; an empty hit when nothing is there or
    // the direction is zero. A negative or NaN distance is an ArgumentException.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kInfinity,
                                int32_t layerMask = DefaultRaycastLayers, float minDepth = -kInfinity,
                                float maxDepth = kInfinity);
    // Every collider the ray crosses, nearest first, each once.
    static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = kInfinity,
                                                int32_t layerMask = DefaultRaycastLayers,
                                                float minDepth = -kInfinity, float maxDepth = kInfinity);

    // Brings the index up to date now (queries do it by themselves).
    static void SyncTransforms();
    // Moves every simulated body by one step of `step` seconds (above zero, else
    // ArgumentException).
    static void Simulate(float step);

    // Colliders currently taking part in queries.
    static int colliderCount();

    // Defaults back: gravity (0, -9.81), triggers hit, rays start in colliders, auto simulation.
    static void Reset();
};

}  // namespace engine::physics
