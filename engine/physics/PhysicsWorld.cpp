/*
 * Keeps colliders in numbered slots and files their world shapes in a grid, so that a query tests
 * only shapes near its point or ray. Add and MarkDirty merely queue a slot; Sync rebuilds the
 * queued shapes, and both queries call it before they look at anything. OverlapPoint reads one
 * cell while Raycast walks cells along the ray, and both select with Passes and settle order with
 * Before. Bodies form a separate list that Step moves. No lock guards this state and even a query
 * writes to it, so calls must not overlap on different threads.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Mathf.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"

namespace engine::physics {
namespace {

// A shape covering more cells than this is checked by every query instead of being filed in
// each cell: one ground plane must not fill thousands of cells.
constexpr int64_t kMaxCellsPerShape = 256;

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// Finds the point of the segment closest to p by clamping the projection to 0..1, then compares
// squared distances to avoid a root. A segment of zero length would divide by zero, so it is
// treated as the point a.
bool OnSegment(Vector2 p, Vector2 a, Vector2 b, float tolerance) {
    Vector2 ab = b - a;
    float len2 = ab.sqrMagnitude();
    float t = len2 > 0.0f ? Mathf::Clamp01(Vector2::Dot(p - a, ab) / len2) : 0.0f;
    return (a + ab * t - p).sqrMagnitude() <= tolerance * tolerance;
}

}  // namespace

// Registered with the world, which every collider and body uses, so a game with bodies but no
// queries still moves them.
void PhysicsWorld::RegisterFrameStage() {
    Engine::AddFrameStage(FrameStage::FixedUpdate, engine::QualifiedTypeName<engine::physics::Physics2D>(),
                          [] {
                              // The switch is read inside the callback, on each fixed step, so
                              // turning it off or on later works without registering again.
                              if (Physics2D::autoSimulation())
                                  PhysicsWorld::Get().Step(Time::fixedDeltaTime(), Physics2D::gravity());
                          });
}

PhysicsWorld& PhysicsWorld::Get() {
    static PhysicsWorld world;
    return world;
}

bool PhysicsWorld::ShapeContains(const WorldShape& shape, Vector2 p) {
    // A cheap box test before the exact one. The negated form also rejects a NaN point, for which
    // each of these comparisons is false.
    if (!(p.x >= shape.min.x && p.x <= shape.max.x && p.y >= shape.min.y && p.y <= shape.max.y)) return false;
    if (shape.kind == WorldShape::Kind::Circle)
        return (p - shape.center).sqrMagnitude() <= shape.radius * shape.radius;
    if (shape.kind != WorldShape::Kind::Polygon) return false;
    // Points on the outline count as inside; the tolerance follows the shape's size so that
    // float rounding of a transformed corner does not decide.
    const float extent = Mathf::Max(shape.max.x - shape.min.x, shape.max.y - shape.min.y);
    // A shape 500 units wide gets a tolerance of 0.005; one narrower than a unit gets 0.00001.
    const float tolerance = 1e-5f * Mathf::Max(1.0f, extent);
    // Even-odd rule: each edge crossed to the right of p flips the answer. The flag is shared by
    // all rings, so a ring inside another cuts a hole: a point within both crosses two edges and
    // ends up outside.
    bool inside = false;
    for (const auto& ring : shape.rings) {
        const size_t n = ring.size();
        if (n < 3) continue;
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const Vector2 a = ring[j], b = ring[i];
            if (OnSegment(p, a, b, tolerance)) return true;
            // The half-open comparison counts a corner lying exactly at p's height for one of its
            // two edges, not both. It also skips horizontal edges, so the division below never has
            // a zero divisor.
            if ((a.y > p.y) != (b.y > p.y)) {
                const float x = (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x;
                if (p.x < x) inside = !inside;
            }
        }
    }
    return inside;
}

// Adding a collider that already has a slot does nothing. The shape is not computed here: a new
// Entry starts out dirty, and its slot is queued for the next Sync.
void PhysicsWorld::Add(Collider2D* collider) {
    if (collider->worldSlot_ >= 0) return;
    int slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<int>(entries_.size());
        entries_.emplace_back();
    }
    // Taken only after the slot exists, since emplace_back may move the whole vector and leave an
    // earlier reference dangling.
    Entry& e = entries_[static_cast<size_t>(slot)];
    e = Entry{};
    e.collider = collider;
    e.order = nextOrder_++;
    collider->worldSlot_ = slot;
    dirty_.push_back(slot);
    ++liveCount_;
}

void PhysicsWorld::Remove(Collider2D* collider) {
    const int slot = collider->worldSlot_;
    if (slot < 0) return;
    // Must come before the entry is cleared, because Unfile reads the cell range stored in it. The
    // slot may stay queued in dirty_; Sync skips it while it has no collider.
    Unfile(slot);
    entries_[static_cast<size_t>(slot)] = Entry{};
    collider->worldSlot_ = -1;
    free_.push_back(slot);
    --liveCount_;
}

void PhysicsWorld::MarkDirty(Collider2D* collider) {
    const int slot = collider->worldSlot_;
    if (slot < 0) return;
    Entry& e = entries_[static_cast<size_t>(slot)];
    // The flag keeps a slot from being queued again for each change made between two queries.
    if (!e.dirty) {
        e.dirty = true;
        dirty_.push_back(slot);
    }
}

int32_t PhysicsWorld::CellOf(float v) const { return Mathf::FloorToInt(v / cellSize_); }

// Takes a slot out of wherever it was last filed, going by the old range and large flag in its
// entry. Refile therefore has to call it before it stores new values.
void PhysicsWorld::Unfile(int slot) {
    Entry& e = entries_[static_cast<size_t>(slot)];
    if (!e.indexed) return;
    e.indexed = false;
    if (e.large) {
        large_.erase(std::remove(large_.begin(), large_.end(), slot), large_.end());
        return;
    }
    for (int32_t x = e.x0; x <= e.x1; ++x) {
        for (int32_t y = e.y0; y <= e.y1; ++y) {
            auto it = cells_.find(Key(x, y));
            if (it == cells_.end()) continue;
            auto& list = it->second;
            auto pos = std::find(list.begin(), list.end(), slot);
            // The last slot fills the gap, which avoids shifting the list. This changes the order
            // within the cell, which is harmless because queries order their results with Before.
            if (pos != list.end()) {
                *pos = list.back();
                list.pop_back();
            }
            if (list.empty()) cells_.erase(it);
        }
    }
}

// Recomputes the world shape, then works out which cells its box touches. With cells one unit
// wide, a box from (0.5, 0.5) to (2.5, 1.5) covers columns 0 to 2 and rows 0 to 1, so 6 cells. A
// box with an infinite or NaN side has no cell range and goes to the large list.
void PhysicsWorld::Refile(int slot) {
    Entry& e = entries_[static_cast<size_t>(slot)];
    e.collider->ComputeWorldShape(e.shape);
    e.dirty = false;
    const WorldShape& s = e.shape;
    const bool finite =
        std::isfinite(s.min.x) && std::isfinite(s.min.y) && std::isfinite(s.max.x) && std::isfinite(s.max.y);
    const int32_t x0 = finite ? CellOf(s.min.x) : 0, y0 = finite ? CellOf(s.min.y) : 0;
    const int32_t x1 = finite ? CellOf(s.max.x) : 0, y1 = finite ? CellOf(s.max.y) : 0;
    const int64_t cells = (static_cast<int64_t>(x1) - x0 + 1) * (static_cast<int64_t>(y1) - y0 + 1);
    const bool large = !finite || cells > kMaxCellsPerShape;
    // A shape that moved within the same cells, or stayed large, is already filed correctly; its
    // new outline is in the entry, so the lists need no change.
    if (e.indexed && e.large == large && (large || (e.x0 == x0 && e.y0 == y0 && e.x1 == x1 && e.y1 == y1)))
        return;
    Unfile(slot);
    e.indexed = true;
    e.large = large;
    if (large) {
        large_.push_back(slot);
        return;
    }
    e.x0 = x0;
    e.y0 = y0;
    e.x1 = x1;
    e.y1 = y1;
    for (int32_t x = x0; x <= x1; ++x)
        for (int32_t y = y0; y <= y1; ++y) cells_[Key(x, y)].push_back(slot);
    // A maximum below the minimum marks a grid that has held nothing yet. Afterwards the bounds
    // only grow: removing shapes does not shrink them, and Reset empties them.
    if (maxCellX_ < minCellX_) {
        minCellX_ = x0;
        minCellY_ = y0;
        maxCellX_ = x1;
        maxCellY_ = y1;
    } else {
        minCellX_ = std::min(minCellX_, x0);
        minCellY_ = std::min(minCellY_, y0);
        maxCellX_ = std::max(maxCellX_, x1);
        maxCellY_ = std::max(maxCellY_, y1);
    }
}

// Marks dirty the shapes on a transform that moved since the last look, or below one. Walking
// what hangs below many moved transforms can cost more than looking at every shape once: past
// that, every shape is rebuilt.
void PhysicsWorld::MarkMoved() {
    // With 3 entries the walk may visit 70 transforms; needing a 71st makes it give up and mark
    // all the colliders instead.
    size_t budget = 2 * entries_.size() + 64;
    walk_.clear();
    for (Transform* moved : changed_)
        if (moved != nullptr) walk_.push_back(moved);
    while (!walk_.empty()) {
        if (budget-- == 0) {
            for (const Entry& e : entries_)
                if (e.collider != nullptr) MarkDirty(e.collider);
            return;
        }
        const Transform* t = walk_.back();
        walk_.pop_back();
        const GameObject& go = *t->gameObject();
        for (int i = 0, n = go.componentCount(); i < n; ++i)
            if (auto* c = dynamic_cast<Collider2D*>(go.GetComponentAt(i))) MarkDirty(c);
        walk_.insert(walk_.end(), t->children().begin(), t->children().end());
    }
}

void PhysicsWorld::Sync() {
    // Taken even when there are no colliders, so that old moves do not pile up for this reader. A
    // collider added later starts dirty and needs none of them.
    Transform::TakeChanged(changed_, Transform::ChangeReader::Physics);
    if (liveCount_ > 0) MarkMoved();
    // A slot can be queued twice, for example when it is freed and reused before a Sync. The first
    // visit clears its dirty flag, so the second does nothing.
    for (size_t i = 0; i < dirty_.size(); ++i) {
        const int slot = dirty_[i];
        if (slot < static_cast<int>(entries_.size())) {
            Entry& e = entries_[static_cast<size_t>(slot)];
            if (e.collider != nullptr && e.dirty) Refile(slot);
        }
    }
    dirty_.clear();
}

// Trigger state and layer are read from the live objects, so changing them needs no refiling, but
// depth comes from the stored shape and is only current after Sync. Both depth limits are
// inclusive. With the default mask, a collider on layer 2 fails because that bit is clear.
bool PhysicsWorld::Passes(const Entry& e, const Filter& filter) const {
    if (e.collider->isTrigger() && !filter.hitTriggers) return false;
    const int layer = e.collider->gameObject()->layer();
    if (layer < 0 || layer > 31 || (filter.layerMask & static_cast<int32_t>(1u << layer)) == 0) return false;
    return e.shape.z >= filter.minDepth && e.shape.z <= filter.maxDepth;
}

// Gives a total order that does not depend on slot numbers or cell contents, since no two live
// entries share an order number.
bool PhysicsWorld::Before(const Entry& a, const Entry& b) const {
    if (a.shape.z != b.shape.z) return a.shape.z < b.shape.z;
    return a.order < b.order;
}

void PhysicsWorld::OverlapPoint(Vector2 point, const Filter& filter, std::vector<Collider2D*>& out,
                                bool firstOnly) {
    Sync();
    std::vector<int> found;
    int best = -1;
    auto consider = [&](int slot) {
        const Entry& e = entries_[static_cast<size_t>(slot)];
        if (!Passes(e, filter) || !ShapeContains(e.shape, point)) return;
        if (firstOnly) {
            if (best < 0 || Before(e, entries_[static_cast<size_t>(best)])) best = slot;
        } else {
            found.push_back(slot);
        }
    };
    // Large shapes are in no cell, so they are checked separately. A slot is in one place or the
    // other, so none is found twice.
    for (int slot : large_) consider(slot);
    if (std::isfinite(point.x) && std::isfinite(point.y)) {
        // One cell is enough: a shape is filed in each cell its box touches, so one containing the
        // point must be listed in the cell of that point.
        auto it = cells_.find(Key(CellOf(point.x), CellOf(point.y)));
        if (it != cells_.end())
            for (int slot : it->second) consider(slot);
    }
    if (firstOnly) {
        if (best >= 0) out.push_back(entries_[static_cast<size_t>(best)].collider);
        return;
    }
    std::sort(found.begin(), found.end(), [this](int a, int b) {
        return Before(entries_[static_cast<size_t>(a)], entries_[static_cast<size_t>(b)]);
    });
    for (int slot : found) out.push_back(entries_[static_cast<size_t>(slot)].collider);
}

void PhysicsWorld::TestRay(int slot, Vector2 origin, Vector2 dir, float distance, const Filter& filter,
                           bool startInColliders, std::vector<RaycastHit2D>& hits,
                           std::vector<int>& hitSlots) {
    Entry& e = entries_[static_cast<size_t>(slot)];
    // A shape spanning several cells comes up once per cell on the walk; the mark lets it be
    // tested, and reported, only once per ray.
    if (e.mark == queryMark_) return;
    e.mark = queryMark_;
    if (!Passes(e, filter)) return;
    const WorldShape& s = e.shape;
    RaycastHit2D hit;
    hit.collider = e.collider;
    if (ShapeContains(s, origin)) {
        if (!startInColliders) return;
        hit.point = origin;
        hit.normal = -dir;
        hit.distance = 0.0f;
    } else if (s.kind == WorldShape::Kind::Circle) {
        const Vector2 m = origin - s.center;
        // Solves t*t + 2*b*t + c = 0, which relies on dir having length 1. From (0, 0) along (1,
        // 0) to a circle of radius 1 at (5, 0): b is -5, c is 24, disc is 1 and t is 4, the near
        // side. The far root is not needed since the origin is known to be outside.
        const float b = Vector2::Dot(m, dir);
        const float c = m.sqrMagnitude() - s.radius * s.radius;
        const float disc = b * b - c;
        if (disc < 0.0f) return;
        const float t = -b - std::sqrt(disc);
        if (t < 0.0f || t > distance) return;
        hit.distance = t;
        hit.point = origin + dir * t;
        hit.normal = (hit.point - s.center).normalized();
    } else if (s.kind == WorldShape::Kind::Polygon) {
        float bestT = Mathf::Infinity;
        Vector2 bestNormal;
        for (const auto& ring : s.rings) {
            const size_t n = ring.size();
            if (n < 3) continue;
            for (size_t i = 0, j = n - 1; i < n; j = i++) {
                const Vector2 a = ring[j];
                const Vector2 edge = ring[i] - a;
                const float denom = Cross(dir, edge);
                if (denom == 0.0f) continue;  // parallel: the neighbouring edges decide
                const Vector2 ao = a - origin;
                // Solves origin + dir * t = a + edge * u; the edge is met when u is within 0..1.
                // From (0, 0) along (1, 0), with a = (2, -1) and edge = (0, 2): denom is 2, t is 4
                // / 2 = 2 and u is 1 / 2, the middle of the edge.
                const float t = Cross(ao, edge) / denom;
                const float u = Cross(ao, dir) / denom;
                if (t < 0.0f || t > distance || u < 0.0f || u > 1.0f || t >= bestT) continue;
                bestT = t;
                Vector2 normal = Vector2(-edge.y, edge.x).normalized();
                // Rings may wind either way, so the perpendicular can point along the ray; it is
                // turned to face the ray's start.
                if (Vector2::Dot(normal, dir) > 0.0f) normal = -normal;
                bestNormal = normal;
            }
        }
        if (!std::isfinite(bestT)) return;
        hit.distance = bestT;
        hit.point = origin + dir * bestT;
        hit.normal = bestNormal;
    } else {
        return;
    }
    // The test for a positive length prevents 0 / 0 when a ray of length zero starts inside a
    // shape.
    hit.fraction = std::isfinite(distance) && distance > 0.0f ? hit.distance / distance : 0.0f;
    hits.push_back(hit);
    hitSlots.push_back(slot);
}

void PhysicsWorld::Raycast(Vector2 origin, Vector2 direction, float distance, const Filter& filter,
                           bool startInColliders, std::vector<RaycastHit2D>& out, bool firstOnly) {
    Sync();
    const Vector2 dir = direction.normalized();
    if (dir == Vector2::zero || !std::isfinite(origin.x) || !std::isfinite(origin.y)) return;
    // Raised before the first TestRay. New entries carry mark 0 and the first ray uses 1, so an
    // untested entry never looks tested.
    ++queryMark_;
    std::vector<RaycastHit2D> hits;
    std::vector<int> hitSlots;
    for (int slot : large_) TestRay(slot, origin, dir, distance, filter, startInColliders, hits, hitSlots);

    // Walk the grid cells the ray crosses, clipped to the cells that ever held a shape.
    if (maxCellX_ >= minCellX_) {
        // Clips the ray to the rectangle of used cells, one axis at a time. If columns -2 to 3 are
        // used, the rectangle spans x from -2 to 4, and a ray from x = -10 along (1, 0) enters at
        // t = 8 and leaves at 14. An axis the ray does not move along cannot be divided by, so
        // there the origin must already lie between the two sides.
        const float lo[2] = {minCellX_ * cellSize_, minCellY_ * cellSize_};
        const float hi[2] = {(maxCellX_ + 1.0f) * cellSize_, (maxCellY_ + 1.0f) * cellSize_};
        const float o[2] = {origin.x, origin.y};
        const float d[2] = {dir.x, dir.y};
        float tEnter = 0.0f, tExit = distance;
        bool crosses = true;
        for (int axis = 0; axis < 2 && crosses; ++axis) {
            if (d[axis] == 0.0f) {
                crosses = o[axis] >= lo[axis] && o[axis] <= hi[axis];
            } else {
                float t0 = (lo[axis] - o[axis]) / d[axis];
                float t1 = (hi[axis] - o[axis]) / d[axis];
                if (t0 > t1) std::swap(t0, t1);
                tEnter = std::max(tEnter, t0);
                tExit = std::min(tExit, t1);
                crosses = tEnter <= tExit;
            }
        }
        if (crosses) {
            const Vector2 start = origin + dir * tEnter;
            // The clamp covers entry exactly on the far side: a ray coming from the right enters
            // that rectangle at x = 4, which is cell 4, one past the last.
            int32_t cx = std::clamp(CellOf(start.x), minCellX_, maxCellX_);
            int32_t cy = std::clamp(CellOf(start.y), minCellY_, maxCellY_);
            const int32_t stepX = dir.x > 0.0f ? 1 : (dir.x < 0.0f ? -1 : 0);
            const int32_t stepY = dir.y > 0.0f ? 1 : (dir.y < 0.0f ? -1 : 0);
            // Ray distance, measured from the origin and not from start, at which the ray leaves
            // cell c along one axis. Moving right from x = 0.25 in cell 0 the side is at 1, moving
            // left it is at 0. Infinity for an axis without movement means it is never the one
            // stepped.
            auto boundary = [&](int32_t c, int32_t step, float o0, float d0) {
                if (step == 0) return Mathf::Infinity;
                const float edge = (step > 0 ? c + 1.0f : static_cast<float>(c)) * cellSize_;
                return (edge - o0) / d0;
            };
            float tMaxX = boundary(cx, stepX, origin.x, dir.x);
            float tMaxY = boundary(cy, stepY, origin.y, dir.y);
            const float tDeltaX = stepX != 0 ? cellSize_ / std::fabs(dir.x) : Mathf::Infinity;
            const float tDeltaY = stepY != 0 ? cellSize_ / std::fabs(dir.y) : Mathf::Infinity;
            while (true) {
                auto it = cells_.find(Key(cx, cy));
                if (it != cells_.end())
                    for (int slot : it->second)
                        TestRay(slot, origin, dir, distance, filter, startInColliders, hits, hitSlots);
                const float cellExit = std::min(tMaxX, tMaxY);
                // A hit may lie beyond the current cell, because a shape is tested whole wherever
                // it is first met. A hit at 4.2 found in a cell left at 3 does not end the walk: a
                // nearer shape may still wait in a cell in between.
                if (firstOnly && !hits.empty()) {
                    float nearest = Mathf::Infinity;
                    for (const auto& h : hits) nearest = std::min(nearest, h.distance);
                    if (nearest <= cellExit) break;  // nothing further on can be nearer
                }
                if (cellExit > tExit) break;
                if (tMaxX < tMaxY) {
                    cx += stepX;
                    tMaxX += tDeltaX;
                } else {
                    cy += stepY;
                    tMaxY += tDeltaY;
                }
                if (cx < minCellX_ || cx > maxCellX_ || cy < minCellY_ || cy > maxCellY_) break;
            }
        }
    }

    // Sorts indices because hits and hitSlots run in parallel and the tie-break needs both. Ties
    // are common when a ray starts inside several colliders: all have distance 0, and the one with
    // the lowest z comes first.
    std::vector<size_t> order(hits.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (hits[a].distance != hits[b].distance) return hits[a].distance < hits[b].distance;
        return Before(entries_[static_cast<size_t>(hitSlots[a])], entries_[static_cast<size_t>(hitSlots[b])]);
    });
    for (size_t i : order) {
        out.push_back(hits[i]);
        if (firstOnly) break;
    }
}

void PhysicsWorld::AddBody(Rigidbody2D* body) {
    // A body listed twice would be moved twice in each step.
    if (std::find(bodies_.begin(), bodies_.end(), body) == bodies_.end()) bodies_.push_back(body);
}

void PhysicsWorld::RemoveBody(Rigidbody2D* body) { std::erase(bodies_, body); }

void PhysicsWorld::Step(float dt, Vector2 gravity) {
    const auto bodies = bodies_;  // a body's move may enable or disable others
    for (Rigidbody2D* body : bodies) {
        // The body is looked up before it is used, since an earlier body's move may have removed
        // it, and the copied pointer could then be stale. Bodies added during the step wait for
        // the next one.
        if (std::find(bodies_.begin(), bodies_.end(), body) == bodies_.end()) continue;
        if (body->simulated()) body->Integrate(dt, gravity);
    }
}

void PhysicsWorld::Reset() {
    // Done before the entries are cleared, while the colliders can still be reached. A stale slot
    // number would make a later Add do nothing and let Remove or MarkDirty touch an entry that is
    // gone.
    for (auto& e : entries_)
        if (e.collider != nullptr) e.collider->worldSlot_ = -1;
    entries_.clear();
    free_.clear();
    cells_.clear();
    large_.clear();
    dirty_.clear();
    changed_.clear();
    bodies_.clear();
    nextOrder_ = 0;
    liveCount_ = 0;
    minCellX_ = minCellY_ = 0;
    maxCellX_ = maxCellY_ = -1;
}

}  // namespace engine::physics
