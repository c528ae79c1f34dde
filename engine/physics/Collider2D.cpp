/*
 * Connects colliders to the physics world and works out their world shapes. Enabling adds a
 * collider, disabling removes it, and a changed property marks it dirty. The subclass supplies the
 * geometry through BuildShape, and this code derives the enclosing box that bounds() returns.
 */
#include "engine/physics/Collider2D.h"

#include "engine/base/Mathf.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"

namespace engine::physics {

void Collider2D::SetOffset(Vector2 value) {
    offset_ = value;
    ShapeChanged();
}

void Collider2D::OnEnable() { PhysicsWorld::Get().Add(this); }
void Collider2D::OnDisable() { PhysicsWorld::Get().Remove(this); }
void Collider2D::ShapeChanged() { PhysicsWorld::Get().MarkDirty(this); }

void Collider2D::ComputeWorldShape(WorldShape& shape) const {
    // Kind and depth are set before BuildShape, since the caller may pass in a used shape.
    shape.kind = WorldShape::Kind::None;
    shape.z = transform()->position().z;
    BuildShape(shape);
    if (shape.kind == WorldShape::Kind::Circle) {
        shape.min = shape.center - Vector2(shape.radius, shape.radius);
        shape.max = shape.center + Vector2(shape.radius, shape.radius);
        return;
    }
    bool any = false;
    for (const auto& ring : shape.rings) {
        for (Vector2 p : ring) {
            if (!any) {
                // The first point starts the box; starting from zero would wrongly pull in the
                // origin.
                shape.min = shape.max = p;
                any = true;
            } else {
                shape.min = Vector2::Min(shape.min, p);
                shape.max = Vector2::Max(shape.max, p);
            }
        }
    }
    // Without any points the box shrinks to the object's position instead of keeping stale
    // corners.
    if (!any) {
        const Vector2 at = transform()->position();
        shape.min = shape.max = at;
    }
}

WorldShape Collider2D::ComputeWorldShape() const {
    WorldShape shape;
    ComputeWorldShape(shape);
    return shape;
}

Bounds Collider2D::bounds() const {
    const WorldShape s = ComputeWorldShape();
    Bounds b;
    b.SetMinMax(Vector3(s.min.x, s.min.y, s.z), Vector3(s.max.x, s.max.y, s.z));
    return b;
}

bool Collider2D::OverlapPoint(Vector2 point) const {
    // Computes the shape afresh, so the answer follows the current transform.
    return PhysicsWorld::ShapeContains(ComputeWorldShape(), point);
}

Rigidbody2D* Collider2D::attachedRigidbody() const { return GetComponentInParent<Rigidbody2D>(); }

}  // namespace engine::physics
