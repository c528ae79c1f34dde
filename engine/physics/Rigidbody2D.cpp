/*
 * Collects velocities, forces and one-shot move targets between physics steps, then turns them
 * into writes to the object's transform. Setters only record state; Integrate consumes it, so
 * forces and targets last a single step while velocities carry over to the next. Enabling
 * registers the body with the PhysicsWorld and disabling takes it out again.
 */
#include "engine/physics/Rigidbody2D.h"

#include <cmath>

#include "engine/base/Exceptions.h"
#include "engine/base/Quaternion.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Transform.h"

namespace engine::physics {

void Rigidbody2D::OnEnable() { PhysicsWorld::Get().AddBody(this); }
void Rigidbody2D::OnDisable() { PhysicsWorld::Get().RemoveBody(this); }

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    bodyType_ = type;
    if (type == RigidbodyType2D::Static) {
        velocity_ = Vector2::zero;
        angularVelocity_ = 0.0f;
    }
}

void Rigidbody2D::SetMass(float value) {
    // Negating the comparison makes NaN fail as well. Mass is a divisor in AddForce, AddTorque and
    // Integrate, so zero must not get in.
    if (!(value > 0.0f) || !std::isfinite(value)) throw ArgumentException("A body's mass must be above zero");
    mass_ = value;
}

Vector2 Rigidbody2D::position() const { return transform()->position(); }
float Rigidbody2D::rotation() const { return transform()->eulerAngles().z; }

void Rigidbody2D::MovePosition(Vector2 position) {
    hasMoveTarget_ = true;
    moveTarget_ = position;
}

void Rigidbody2D::MoveRotation(float degrees) {
    hasRotationTarget_ = true;
    rotationTarget_ = degrees;
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (bodyType_ != RigidbodyType2D::Dynamic) return;
    if (mode == ForceMode2D::Impulse) {
        // Not scaled by a time step: an impulse of 6 on a mass of 2 adds 3 units per second right
        // away.
        velocity_ += force / mass_;
    } else {
        force_ += force;
    }
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (bodyType_ != RigidbodyType2D::Dynamic) return;
    // A unit disc's inertia, so a torque turns a light body faster than a heavy one.
    const float inertia = mass_ * 0.5f;
    if (mode == ForceMode2D::Impulse) {
        angularVelocity_ += torque / inertia * Mathf::Rad2Deg;
    } else {
        torque_ += torque;
    }
}

void Rigidbody2D::Integrate(float dt, Vector2 gravity) {
    Transform* t = transform();
    if (bodyType_ == RigidbodyType2D::Static) {
        // Dropping pending input here keeps it from taking effect later if the body is made
        // dynamic again.
        force_ = Vector2::zero;
        torque_ = 0.0f;
        hasMoveTarget_ = hasRotationTarget_ = false;
        return;
    }
    if (bodyType_ == RigidbodyType2D::Dynamic) {
        // Velocity changes before the position uses it: from rest, gravity -10 and dt 0.02 give
        // -0.2, so this same step already moves the body by -0.004.
        velocity_ += (gravity * gravityScale_ + force_ / mass_) * dt;
        angularVelocity_ += torque_ / (mass_ * 0.5f) * Mathf::Rad2Deg * dt;
        // Drag as the engine applies it: a share of the speed per second, never reversing it.
        velocity_ *= 1.0f / (1.0f + drag_ * dt);
        angularVelocity_ *= 1.0f / (1.0f + angularDrag_ * dt);
    }
    force_ = Vector2::zero;
    torque_ = 0.0f;
    // Zeroed after the forces are added, so a frozen axis stores up no speed to release when it is
    // unfrozen.
    if (Frozen(RigidbodyConstraints2D::FreezePositionX)) velocity_.x = 0.0f;
    if (Frozen(RigidbodyConstraints2D::FreezePositionY)) velocity_.y = 0.0f;
    if (Frozen(RigidbodyConstraints2D::FreezeRotation)) angularVelocity_ = 0.0f;

    const Vector3 at = t->position();
    // A move target replaces the velocity's motion for this step and leaves the velocity itself as
    // it was. The freezes below hold against targets too.
    Vector2 next = hasMoveTarget_ ? moveTarget_ : Vector2(at.x, at.y) + velocity_ * dt;
    hasMoveTarget_ = false;
    if (Frozen(RigidbodyConstraints2D::FreezePositionX)) next.x = at.x;
    if (Frozen(RigidbodyConstraints2D::FreezePositionY)) next.y = at.y;
    if (next.x != at.x || next.y != at.y) t->SetPosition(Vector3(next.x, next.y, at.z));

    if (hasRotationTarget_ || angularVelocity_ != 0.0f) {
        const Vector3 euler = t->eulerAngles();
        float z = hasRotationTarget_ ? rotationTarget_ : euler.z + angularVelocity_ * dt;
        if (Frozen(RigidbodyConstraints2D::FreezeRotation)) z = euler.z;
        t->SetRotation(Quaternion::Euler(euler.x, euler.y, z));
    }
    hasRotationTarget_ = false;
}

}  // namespace engine::physics
