/*
 * Turns a screen point into a ray, meets it with a rectangle's plane and tests the result in the
 * rectangle's own space. Containment builds on the local-point conversion, which builds on the
 * world-point one; a failure returns false and leaves the output parameter unwritten.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector3& worldPoint) {
    if (rect == nullptr) return false;
    // With no camera the ray starts at the pixel itself, at z -1000, and runs straight along +z;
    // an unrotated rectangle at z 0 is met at distance 1000.
    Ray ray = camera != nullptr ? camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0})
                                : Ray({screenPoint.x, screenPoint.y, -1000.0f}, {0, 0, 1});
    // The normal's sign does not matter: it appears in both the numerator and the denominator
    // below and cancels.
    Vector3 normal = rect->rotation() * Vector3::back;
    float denominator = Vector3::Dot(ray.direction, normal);
    if (std::fabs(denominator) < 1e-6f) return false;
    float distance = Vector3::Dot(rect->position() - ray.origin, normal) / denominator;
    worldPoint = ray.GetPoint(distance);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector2& localPoint) {
    // A rectangle scaled to nothing covers no point (a window hidden at scale zero takes no taps).
    if (rect == nullptr) return false;
    const Vector3 scale = rect->lossyScale();
    // Checked before InverseTransformPoint, which has to undo this scale.
    if (scale.x == 0.0f || scale.y == 0.0f) return false;
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    Vector3 local = rect->InverseTransformPoint(world);
    localPoint = {local.x, local.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint,
                                                        const Camera* camera) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
    // Comparing in local space lets one upright test serve turned and scaled rectangles too.
    Rect r = rect->rect();
    // Edges count as inside, so a press on a button's border still lands on it.
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vector3 worldPoint) {
    if (camera == nullptr) return {worldPoint.x, worldPoint.y};
    return Vector2(camera->WorldToScreenPoint(worldPoint));
}

}  // namespace engine::ui
