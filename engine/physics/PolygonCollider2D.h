#pragma once

#include <vector>

#include "engine/base/Rect.h"
#include "engine/physics/Collider2D.h"

namespace engine::physics {

// One or more closed outlines in the object's local space (plus `offset`); a point inside an
// odd number of them is inside, so an inner path cuts a hole. Outlines may be concave. A path
// of fewer than three points has no inside.
//
// Added to an object whose SpriteRenderer shows a sprite, the collider follows the sprite's
// outline: its custom geometry when it has one, else its rectangle. Without a sprite it starts
// as a pentagon of radius 0.5, as the engine's does.
class PolygonCollider2D : public Collider2D {
public:
    PolygonCollider2D() = default;

    int pathCount() const { return static_cast<int>(paths_.size()); }
    // Out of range: ArgumentOutOfRangeException.
    const std::vector<Vector2>& GetPath(int index) const;
    void SetPath(int index, std::vector<Vector2> points);
    // Growing adds empty paths; a negative count is an ArgumentException.
    void SetPathCount(int count);
    // The first path (all paths joined when there are several, as the engine's `points`).
    std::vector<Vector2> points() const;
    // Replaces every path with this one.
    void SetPoints(std::vector<Vector2> points);
    int GetTotalPointCount() const;

    // A regular polygon of `sides` (3 or more, else ArgumentException) of radius `scale`.
    void CreatePrimitive(int sides, Vector2 scale = {1.0f, 1.0f}, Vector2 offset = {0.0f, 0.0f});
    // The outline of a rectangle in local space (a sprite's).
    void SetRectangle(Rect localRect);
    // Takes the outline of the sprite its object's SpriteRenderer shows; false (and the shape
    // unchanged) when there is none.
    bool GenerateFromSprite();

protected:
    void Awake() override;
    void BuildShape(WorldShape& shape) const override;

private:
    std::vector<std::vector<Vector2>> paths_;
    bool pathsSet_ = false;
};

}  // namespace engine::physics
