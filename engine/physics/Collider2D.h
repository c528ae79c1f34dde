#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Bounds.h"
#include "engine/base/Vector2.h"
#include "engine/runtime/MonoBehaviour.h"

// The base of the 2D shapes that queries hit: boxes, circles and polygons. A collider takes part
// in queries while it is enabled on an object active in the hierarchy; its object's layer is its
// layer. Shapes follow their transform: position, rotation about z and scale (a circle's radius
// scales by the larger of x and y).
namespace engine::physics {

class Rigidbody2D;
class PhysicsWorld;

// A shape in world space, as the queries test it.
struct WorldShape {
    enum class Kind : uint8_t { None, Polygon, Circle };
    Kind kind = Kind::None;
    std::vector<std::vector<Vector2>> rings;  // polygons: closed outlines (holes by even-odd)
    Vector2 center;                           // circles
    float radius = 0.0f;
    Vector2 min, max;  // the box around it
    float z = 0.0f;    // the object's depth, for ordering
};

class Collider2D : public MonoBehaviour {
public:
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool value) { isTrigger_ = value; }
    Vector2 offset() const { return offset_; }
    void SetOffset(Vector2 value);

    // The world box around the shape (z: the object's depth, no thickness).
    Bounds bounds() const;
    // Whether the world point lies in the shape (its outline included), whatever the layer.
    bool OverlapPoint(Vector2 point) const;
    // The body this collider moves with: the nearest Rigidbody2D on its object or a parent.
    Rigidbody2D* attachedRigidbody() const;

    // The shape in world space as it stands now (the second form reuses the shape's storage).
    WorldShape ComputeWorldShape() const;
    void ComputeWorldShape(WorldShape& shape) const;

protected:
    Collider2D() = default;
    void OnEnable() override;
    void OnDisable() override;
    // Fills the kind and geometry; the base fills the box and depth.
    virtual void BuildShape(WorldShape& shape) const = 0;
    // Properties that change the shape call this so the next query looks again.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    bool isTrigger_ = false;
    Vector2 offset_;
    int worldSlot_ = -1;  // index in the physics world while registered
};

}  // namespace engine::physics
