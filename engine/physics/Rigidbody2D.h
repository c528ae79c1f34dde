#pragma once

#include <cstdint>

#include "engine/base/Vector2.h"
#include "engine/runtime/MonoBehaviour.h"

// A 2D body moved by the physics step (every fixed step, after the behaviours' FixedUpdate):
// dynamic bodies fall with gravity and keep their velocity, kinematic ones move by their
// velocity only, static ones stay. Bodies do not push each other: there is no contact solver,
// only motion (the game uses bodies for flying and falling effects and stops them by setting the
// velocity to zero).
namespace engine::physics {

enum class RigidbodyType2D : uint8_t { Dynamic, Kinematic, Static };
enum class ForceMode2D : uint8_t { Force, Impulse };
enum class RigidbodyConstraints2D : uint8_t {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezeRotation = 4,
    FreezePosition = 3,
    FreezeAll = 7,
};
constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return static_cast<RigidbodyConstraints2D>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}

class Rigidbody2D : public MonoBehaviour {
public:
    Rigidbody2D() = default;

    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 value) { velocity_ = value; }
    float angularVelocity() const { return angularVelocity_; }  // degrees per second
    void SetAngularVelocity(float degreesPerSecond) { angularVelocity_ = degreesPerSecond; }
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float value) { gravityScale_ = value; }
    RigidbodyType2D bodyType() const { return bodyType_; }
    // Static bodies lose their velocity, as they cannot move.
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
    void SetIsKinematic(bool value) {
        SetBodyType(value ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
    }
    // Off: the body is left out of the step entirely.
    bool simulated() const { return simulated_; }
    void SetSimulated(bool value) { simulated_ = value; }
    float mass() const { return mass_; }
    // Above zero, else ArgumentException.
    void SetMass(float value);
    float drag() const { return drag_; }
    void SetDrag(float value) { drag_ = value < 0.0f ? 0.0f : value; }
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float value) { angularDrag_ = value < 0.0f ? 0.0f : value; }
    RigidbodyConstraints2D constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints2D value) { constraints_ = value; }

    // The body's place is its transform's.
    Vector2 position() const;
    float rotation() const;  // degrees about z
    // Moves the body there over the next step (kinematic bodies follow paths this way).
    void MovePosition(Vector2 position);
    void MoveRotation(float degrees);
    // Forces act over the next step; impulses change the velocity at once. Static and kinematic
    // bodies ignore both.
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    bool IsAwake() const { return simulated_ && isActiveAndEnabled(); }

    // One step of `dt` seconds; the physics step calls it for every registered body.
    void Integrate(float dt, Vector2 gravity);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool Frozen(RigidbodyConstraints2D axis) const {
        return (static_cast<uint8_t>(constraints_) & static_cast<uint8_t>(axis)) != 0;
    }

    Vector2 velocity_;
    float angularVelocity_ = 0.0f;
    float gravityScale_ = 1.0f;
    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    bool simulated_ = true;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    RigidbodyConstraints2D constraints_ = RigidbodyConstraints2D::None;
    Vector2 force_;
    float torque_ = 0.0f;
    bool hasMoveTarget_ = false;
    Vector2 moveTarget_;
    bool hasRotationTarget_ = false;
    float rotationTarget_ = 0.0f;
};

}  // namespace engine::physics
