#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

// The index behind Physics2D's queries: the live colliders with their world shapes in a
// uniform grid of square cells (a shape goes into every cell its box touches; shapes that
// would span very many cells, such as a ground plane, sit in a short list that every query
// checks). The index is brought up to date lazily, at the start of each query, and only where
// something changed: shapes whose properties changed, or whose transform or one above it moved
// since the last look, are rebuilt and, when they now cover other cells, re-filed.
namespace engine {
class Transform;
}

namespace engine::physics {

class PhysicsWorld {
public:
    static PhysicsWorld& Get();
    // Puts the physics step in the frame's fixed steps (engine::RegisterModules does, once).
    static void RegisterFrameStage();

    void Add(Collider2D* collider);
    void Remove(Collider2D* collider);
    void MarkDirty(Collider2D* collider);
    void Sync();

    void AddBody(Rigidbody2D* body);
    void RemoveBody(Rigidbody2D* body);
    void Step(float dt, Vector2 gravity);

    struct Filter {
        int32_t layerMask;
        float minDepth;
        float maxDepth;
        bool hitTriggers;
    };
    // Colliders containing the point, nearest first.
    void OverlapPoint(Vector2 point, const Filter& filter, std::vector<Collider2D*>& out, bool firstOnly);
    // Hits along the ray, nearest first; with firstOnly, at most the nearest.
    void Raycast(Vector2 origin, Vector2 direction, float distance, const Filter& filter,
                 bool startInColliders, std::vector<RaycastHit2D>& out, bool firstOnly);

    int colliderCount() const { return liveCount_; }
    float cellSize() const { return cellSize_; }

    void Reset();

    // Geometry shared with the colliders.
    static bool ShapeContains(const WorldShape& shape, Vector2 point);

private:
    struct Entry {
        Collider2D* collider = nullptr;
        WorldShape shape;
        uint64_t order = 0;  // enable order, the tie-break between equal depths
        bool dirty = true;
        bool indexed = false;
        bool large = false;
        int32_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // cells covered when not large
        uint64_t mark = 0;                         // last ray query that tested it
    };

    static uint64_t Key(int32_t x, int32_t y) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
    }
    int32_t CellOf(float v) const;
    void MarkMoved();
    void Refile(int slot);
    void Unfile(int slot);
    bool Passes(const Entry& e, const Filter& filter) const;
    bool Before(const Entry& a, const Entry& b) const;
    void TestRay(int slot, Vector2 origin, Vector2 dir, float distance, const Filter& filter,
                 bool startInColliders, std::vector<RaycastHit2D>& hits, std::vector<int>& hitSlots);

    std::vector<Entry> entries_;
    std::vector<int> free_;  // slots of removed colliders, reused first
    std::unordered_map<uint64_t, std::vector<int>> cells_;
    std::vector<int> large_;
    std::vector<int> dirty_;
    std::vector<Transform*> changed_;  // reused: the transforms moved since the last look
    std::vector<Transform*> walk_;
    std::vector<Rigidbody2D*> bodies_;
    float cellSize_ = 1.0f;
    uint64_t nextOrder_ = 0;
    uint64_t queryMark_ = 0;
    int liveCount_ = 0;
    // Cells ever used, so an endless ray knows where to stop walking.
    int32_t minCellX_ = 0, minCellY_ = 0, maxCellX_ = -1, maxCellY_ = -1;
};

}  // namespace engine::physics
