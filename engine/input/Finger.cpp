/*
 * Converts a finger's current, previous and starting screen points to world space, with
 * ScreenToWorld as the single path.
 */
#include "engine/input/Finger.h"

#include "engine/input/Gestures.h"
#include "engine/render/Camera.h"

namespace engine::input {

bool Finger::IsOverGui() const { return Gestures::IsOverGui(screenPosition, index); }

Vector3 Finger::ScreenToWorld(Vector2 screen, float distance, const Camera* camera) {
    // The second null check is needed because there may be no main camera either.
    if (camera == nullptr) camera = Camera::main();
    if (camera == nullptr) return {screen.x, screen.y, distance};
    return camera->ScreenToWorldPoint(Vector3(screen.x, screen.y, distance));
}

Vector3 Finger::GetWorldPosition(float distance, const Camera* camera) const {
    return ScreenToWorld(screenPosition, distance, camera);
}

Vector3 Finger::GetLastWorldPosition(float distance, const Camera* camera) const {
    return ScreenToWorld(lastScreenPosition, distance, camera);
}

Vector3 Finger::GetStartWorldPosition(float distance, const Camera* camera) const {
    return ScreenToWorld(startScreenPosition, distance, camera);
}

Vector3 Finger::GetWorldDelta(float distance, const Camera* camera) const {
    // Both points go through the camera as it stands now, so the camera's own movement since last
    // frame is not counted.
    return GetWorldPosition(distance, camera) - GetLastWorldPosition(distance, camera);
}

}  // namespace engine::input
