#pragma once

#include "engine/physics/Collider2D.h"

namespace engine::physics {

// A circle of `radius` about `offset` in the object's local space.
class CircleCollider2D : public Collider2D {
public:
    CircleCollider2D() = default;
    float radius() const { return radius_; }
    // A negative radius is an ArgumentException.
    void SetRadius(float value);

protected:
    void BuildShape(WorldShape& shape) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine::physics
