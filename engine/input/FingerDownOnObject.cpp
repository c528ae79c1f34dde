/*
 * Subscribes to the global finger-down event while enabled and raises its own event for fingers
 * whose hit collider belongs to this object's transform or to a descendant of it.
 */
#include "engine/input/FingerDownOnObject.h"

#include "engine/input/Gestures.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"

namespace engine::input {

void FingerDownOnObject::OnEnable() {
    Gestures::OnFingerDown += Delegate<void(Finger*)>::Bind<&FingerDownOnObject::HandleDown>(this);
}

void FingerDownOnObject::OnDisable() {
    // Binds the same method and instance as OnEnable, so the removal matches that subscription.
    Gestures::OnFingerDown -= Delegate<void(Finger*)>::Bind<&FingerDownOnObject::HandleDown>(this);
}

bool FingerDownOnObject::IsUnder(const Finger* finger) const {
    if (finger == nullptr) return false;
    const Camera* cam = Camera::main();
    // The depth only matters to a perspective camera: the farm's plane at z = 0.
    const float distance = cam != nullptr ? -cam->transform()->position().z : 0.0f;
    // A camera at z = -10 gives a distance of 10, which reaches the plane z = 0.
    const Vector3 world = Finger::ScreenToWorld(finger->screenPosition, distance, cam);
    physics::Collider2D* hit = physics::Physics2D::OverlapPoint(Vector2(world.x, world.y), layerMask);
    if (hit == nullptr) return false;
    // Climbs towards the root and stops at the first match; a hit elsewhere runs out of parents.
    for (const Transform* t = hit->transform(); t != nullptr; t = t->parent())
        if (t == transform()) return true;
    return false;
}

void FingerDownOnObject::HandleDown(Finger* finger) {
    if (finger == nullptr) return;
    if (use.ignoreStartedOverGui && finger->startedOverGui) return;
    if (use.ignoreIsOverGui && finger->IsOverGui()) return;
    if (IsUnder(finger)) OnFingerDown.Invoke(finger);
}

}  // namespace engine::input
