/*
 * Stores a collider's outline as a list of rings in local coordinates and converts it to a world
 * shape on request. SetPath, SetPathCount and SetPoints edit the rings, record that paths were set
 * and then call ShapeChanged; the rectangle, primitive and sprite builders all end in SetPoints.
 * BuildShape reads the rings back.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <cmath>
#include <string>

#include "engine/base/Exceptions.h"
#include "engine/base/Mathf.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"

namespace engine::physics {

// Paths set before Awake are kept, even if the count was set to zero. Otherwise the sprite
// decides, and without one the shape is a pentagon reaching 0.5 from its centre.
void PolygonCollider2D::Awake() {
    if (pathsSet_) return;
    if (!GenerateFromSprite()) CreatePrimitive(5, Vector2(0.5f, 0.5f));
}

const std::vector<Vector2>& PolygonCollider2D::GetPath(int index) const {
    if (index < 0 || index >= pathCount()) {
        throw ArgumentOutOfRangeException("Polygon path " + std::to_string(index) + " does not exist (" +
                                          std::to_string(pathCount()) + " paths)");
    }
    return paths_[static_cast<size_t>(index)];
}

void PolygonCollider2D::SetPath(int index, std::vector<Vector2> points) {
    if (index < 0) throw ArgumentOutOfRangeException("A polygon path index must not be negative");
    // An index past the end grows the list and leaves empty rings in the gap: with one path,
    // SetPath(3, ...) gives four, of which 1 and 2 are empty. The world's queries skip rings with
    // fewer than 3 points.
    if (index >= pathCount()) paths_.resize(static_cast<size_t>(index) + 1);
    paths_[static_cast<size_t>(index)] = std::move(points);
    pathsSet_ = true;
    ShapeChanged();
}

void PolygonCollider2D::SetPathCount(int count) {
    if (count < 0) throw ArgumentException("A polygon's path count must not be negative");
    paths_.resize(static_cast<size_t>(count));
    pathsSet_ = true;
    ShapeChanged();
}

// Joins the rings without marking where one ends, so passing the result to SetPoints turns several
// rings into one.
std::vector<Vector2> PolygonCollider2D::points() const {
    std::vector<Vector2> all;
    for (const auto& path : paths_) all.insert(all.end(), path.begin(), path.end());
    return all;
}

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
    paths_.assign(1, std::move(points));
    pathsSet_ = true;
    ShapeChanged();
}

int PolygonCollider2D::GetTotalPointCount() const {
    int n = 0;
    for (const auto& path : paths_) n += static_cast<int>(path.size());
    return n;
}

void PolygonCollider2D::CreatePrimitive(int sides, Vector2 scale, Vector2 offset) {
    if (sides < 3) throw ArgumentException("A polygon needs at least 3 sides, got " + std::to_string(sides));
    std::vector<Vector2> ring;
    ring.reserve(static_cast<size_t>(sides));
    for (int i = 0; i < sides; ++i) {
        // The first corner points up, as a drawn pentagon stands.
        const double a = 3.14159265358979323846 * (0.5 + 2.0 * i / sides);
        ring.emplace_back(offset.x + scale.x * static_cast<float>(std::cos(a)),
                          offset.y + scale.y * static_cast<float>(std::sin(a)));
    }
    SetPoints(std::move(ring));
}

void PolygonCollider2D::SetRectangle(Rect r) {
    SetPoints({{r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}});
}

// Returns false, with the paths untouched, when there is no renderer or no sprite, which lets
// Awake fall back to its default.
bool PolygonCollider2D::GenerateFromSprite() {
    const auto* renderer = GetComponent<SpriteRenderer>();
    if (renderer == nullptr || !renderer->sprite()) return false;
    // The sprite's outline about its pivot, in units: its rectangle unless it carries one.
    std::vector<Vector2> outline = renderer->sprite()->vertices();
    if (outline.size() < 3) {
        const Bounds b = renderer->sprite()->bounds();
        SetRectangle(Rect::MinMaxRect(b.min().x, b.min().y, b.max().x, b.max().y));
    } else {
        SetPoints(std::move(outline));
    }
    return true;
}

// The offset is added before the transform, so it turns and scales with the object. Resizing, not
// rebuilding, lets the vectors reuse their memory from the previous call.
void PolygonCollider2D::BuildShape(WorldShape& shape) const {
    const Transform* t = transform();
    const Vector2 c = offset();
    shape.kind = WorldShape::Kind::Polygon;
    shape.rings.resize(paths_.size());
    for (size_t i = 0; i < paths_.size(); ++i) {
        const auto& path = paths_[i];
        auto& ring = shape.rings[i];
        ring.resize(path.size());
        for (size_t k = 0; k < path.size(); ++k)
            ring[k] = t->TransformPoint(Vector3(path[k].x + c.x, path[k].y + c.y, 0.0f));
    }
}

}  // namespace engine::physics
