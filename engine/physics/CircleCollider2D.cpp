/*
 * Checks a circle's radius and builds its world centre and radius from the transform.
 */
#include "engine/physics/CircleCollider2D.h"

#include <cmath>

#include "engine/base/Exceptions.h"
#include "engine/base/Mathf.h"
#include "engine/runtime/Transform.h"

namespace engine::physics {

void CircleCollider2D::SetRadius(float value) {
    if (!(value >= 0.0f) || !std::isfinite(value)) {
        throw ArgumentException("A circle collider's radius must be finite and not negative");
    }
    radius_ = value;
    ShapeChanged();
}

void CircleCollider2D::BuildShape(WorldShape& shape) const {
    const Transform* t = transform();
    const Vector3 scale = t->lossyScale();
    shape.kind = WorldShape::Kind::Circle;
    // Drops outlines that a reused shape may still hold.
    shape.rings.clear();
    shape.center = t->TransformPoint(Vector3(offset().x, offset().y, 0.0f));
    // Absolute values keep mirrored objects positive: radius 0.5 at scale (2, -3) gives 1.5.
    shape.radius = radius_ * Mathf::Max(std::fabs(scale.x), std::fabs(scale.y));
}

}  // namespace engine::physics
