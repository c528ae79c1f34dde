#pragma once

#include "engine/physics/Collider2D.h"

namespace engine::physics {

// A rectangle of `size` centred on `offset` in the object's local space.
class BoxCollider2D : public Collider2D {
public:
    BoxCollider2D() = default;
    Vector2 size() const { return size_; }
    // Negative sizes are an ArgumentException.
    void SetSize(Vector2 value);

protected:
    void BuildShape(WorldShape& shape) const override;

private:
    Vector2 size_{1.0f, 1.0f};
};

}  // namespace engine::physics
