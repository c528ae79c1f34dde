/*
 * Checks a box's size and builds its world outline from size, offset and transform.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

#include "engine/base/Exceptions.h"
#include "engine/runtime/Transform.h"

namespace engine::physics {

void BoxCollider2D::SetSize(Vector2 value) {
    // The first test is negated so that NaN, which fails every comparison, is rejected too; zero
    // is allowed.
    if (!(value.x >= 0.0f && value.y >= 0.0f) || !std::isfinite(value.x) || !std::isfinite(value.y)) {
        throw ArgumentException("A box collider's size must be finite and not negative");
    }
    size_ = value;
    ShapeChanged();
}

void BoxCollider2D::BuildShape(WorldShape& shape) const {
    const Vector2 h = size_ * 0.5f;
    const Vector2 c = offset();
    const Transform* t = transform();
    shape.kind = WorldShape::Kind::Polygon;
    shape.rings.resize(1);
    auto& ring = shape.rings[0];
    ring.resize(4);
    // Corners are transformed one by one, so rotation and uneven scale carry over. Size (2, 1) at
    // offset (0, 0) starts from (-1, -0.5).
    ring[0] = t->TransformPoint(Vector3(c.x - h.x, c.y - h.y, 0.0f));
    ring[1] = t->TransformPoint(Vector3(c.x + h.x, c.y - h.y, 0.0f));
    ring[2] = t->TransformPoint(Vector3(c.x + h.x, c.y + h.y, 0.0f));
    ring[3] = t->TransformPoint(Vector3(c.x - h.x, c.y + h.y, 0.0f));
}

}  // namespace engine::physics
