/*
 * Turns a pointer position into a list of hits on one canvas's graphics, topmost first. Raycast
 * gathers the canvas's graphics, walks them from last to first, drops those that fail a test, and
 * appends a result for each one left. With an event camera, distances and world positions come
 * from a ray through the pointer; without one, screen coordinates serve directly as world
 * coordinates.
 */
#include "engine/ui/GraphicRaycaster.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine::ui {

Canvas* GraphicRaycaster::canvas() const { return GetComponent<Canvas>(); }

Camera* GraphicRaycaster::eventCamera() const {
    Canvas* c = canvas();
    return c != nullptr ? c->eventCamera() : nullptr;
}

int GraphicRaycaster::renderOrderPriority() const {
    Canvas* c = canvas();
    // INT_MIN puts a raycaster without a canvas at the lowest possible priority.
    return c != nullptr ? c->renderOrder() : INT_MIN;
}

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    Canvas* c = canvas();
    if (c == nullptr || !c->isActiveAndEnabled()) return;
    // A nested canvas that draws with its parent is the parent's raycaster's to answer for: its
    // pieces take their place among the parent's, and answering here too would rank them apart.
    if (!c->isRootCanvas() && !c->overrideSorting()) return;
    const Camera* camera = c->eventCamera();
    const Vector2 position = eventData.position;
    // A pointer outside the camera's part of the screen cannot hit what that camera shows.
    if (camera != nullptr && !camera->pixelRect().Contains(position)) return;

    // Kept between calls to reuse its memory. Nothing called in the loop below may raycast through
    // this class on the same thread, since that would clear the list being walked.
    thread_local std::vector<Canvas::GraphicEntry> entries;
    entries.clear();
    c->CollectGraphics(entries);
    const Vector3 viewForward = camera != nullptr ? camera->transform()->forward() : Vector3::forward;
    const Ray ray = camera != nullptr ? camera->ScreenPointToRay({position.x, position.y, 0})
                                      : Ray({position.x, position.y, -1000.0f}, Vector3::forward);
    // Numbering goes on from the results already in the list, so with 3 there the first hit here
    // gets index 3.
    int index = static_cast<int>(results.size());
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        Graphic* g = it->graphic;
        // A negative depth means the graphic has no place in the drawing order yet. These cheap
        // checks come before the geometry.
        if (!g->raycastTarget() || g->depth() < 0) continue;
        RectTransform* rt = g->rectTransform();
        if (!RectTransformUtility::RectangleContainsScreenPoint(rt, position, camera)) continue;
        if (!g->Raycast(position, camera)) continue;
        Vector3 graphicForward = rt->rotation() * Vector3::forward;
        // Compares facing directions: a graphic turned 180 degrees from the view gives -1 and one
        // seen edge-on gives 0, and both are skipped.
        if (ignoreReversed_ && Vector3::Dot(viewForward, graphicForward) <= 0.0f) continue;
        float distance = 0.0f;
        if (camera != nullptr) {
            float denominator = Vector3::Dot(graphicForward, ray.direction);
            // Distance along the ray to the graphic's plane. A ray from z = 0 along +z to an
            // unrotated graphic at z = 5 gives 5 / 1 = 5. A ray nearly parallel to the plane would
            // divide by almost zero, so it counts as distance 0.
            distance = std::fabs(denominator) > 1e-6f
                           ? Vector3::Dot(graphicForward, rt->position() - ray.origin) / denominator
                           : 0.0f;
            if (distance < 0.0f) continue;  // behind the camera
        }
        RaycastResult r;
        r.gameObject = g->gameObject();
        r.module = this;
        r.distance = distance;
        r.index = static_cast<float>(index++);
        r.depth = g->depth();
        r.sortingLayer = c->sortingLayerID();
        r.sortingOrder = c->sortingOrder();
        r.screenPosition = position;
        r.worldPosition = camera != nullptr ? ray.GetPoint(distance) : Vector3(position.x, position.y, 0);
        // Forward points away from the viewer on a graphic that faces the camera, so the normal is
        // its opposite.
        r.worldNormal = -graphicForward;
        results.push_back(r);
    }
}

}  // namespace engine::ui
