/*
 * Turns finger movement into a world-space pan once per LateUpdate. New movement is added to
 * remaining_, a share set by damping is applied to the target's position, and the rest waits for
 * later frames.
 */
#include "engine/input/DragCamera.h"

#include <cmath>

#include "engine/input/Gestures.h"
#include "engine/render/Camera.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"

namespace engine::input {

const Camera* DragCamera::TargetCamera() const {
    if (const Camera* c = camera.get()) return c;
    if (const Camera* own = GetComponent<Camera>()) return own;
    return Camera::main();
}

void DragCamera::LateUpdate() {
    const Camera* cam = TargetCamera();
    Transform* target = cam != nullptr ? cam->transform() : transform();
    const std::vector<Finger*> fingers = use.GetFingers();
    if (!fingers.empty()) {
        // Both points through the camera as it stands, so the point under the fingers stays
        // under them; the depth matters only to a perspective camera (the plane z = 0).
        const float distance = cam != nullptr ? -target->position().z : 0.0f;
        const Vector3 last = Finger::ScreenToWorld(Gestures::GetLastScreenCenter(fingers), distance, cam);
        const Vector3 now = Finger::ScreenToWorld(Gestures::GetScreenCenter(fingers), distance, cam);
        Vector3 delta = (last - now) * sensitivity;
        // Panning never changes the camera's depth.
        delta.z = 0.0f;
        remaining_ += delta;
    }
    const float dt = Time::unscaledDeltaTime();
    // The exponential makes catching up independent of frame rate: damping 5 over 0.1 s applies
    // about 39% of the pan.
    const float factor = damping < 0.0f ? 1.0f : 1.0f - std::exp(-damping * dt);
    Vector3 left = Vector3::LerpUnclamped(remaining_, Vector3::zero, factor);
    const Vector3 step = remaining_ - left;
    if (step.sqrMagnitude() > 0.0f) target->SetPosition(target->position() + step);
    // Runs after the step is applied, so it only slows the decay: from 10 with 6.07 left, inertia
    // 0.5 keeps about 8.03.
    if (fingers.empty() && inertia > 0.0f && damping > 0.0f) left = Vector3::Lerp(left, remaining_, inertia);
    remaining_ = left;
}

void DragCamera::OnDisable() { remaining_ = Vector3::zero; }

}  // namespace engine::input
