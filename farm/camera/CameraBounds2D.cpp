/*
 * Keeps a rectangle of a given size and offset, and works out from it the ranges a camera's centre
 * may take while its view stays inside. Initialize stores the camera first, because
 * CalculateBounds leaves the limits unchanged without one.
 */
#include "farm/camera/CameraBounds2D.h"

#include <cmath>

#include "engine/base/Mathf.h"
#include "engine/base/ResetRegistry.h"
#include "engine/runtime/Transform.h"

namespace {
engine::Ref<CameraBounds2D>& Shared() {
    static engine::Ref<CameraBounds2D> last;
    static const bool registered = [] {
        engine::ResetRegistry::Register(engine::QualifiedTypeName<CameraBounds2D>(), [] { last.reset(); });
        return true;
    }();
    (void)registered;
    return last;
}
}  // namespace

CameraBounds2D* CameraBounds2D::instance() { return Shared().get(); }

void CameraBounds2D::Awake() {
    Shared() = this;
    // The rectangle is pinned to the next whole size above the authored one.
    const float k = std::trunc(scaleBound.x) + 1.0f;
    const float m = std::trunc(scaleBound.y) + 1.0f;
    // Both ends are equal, so the clamp in Update forces the size to exactly this value: 20.4 and
    // 20.0 both become 21.
    xBounds = {k, k};
    yBounds = {m, m};
}

void CameraBounds2D::Update() {
    scaleBound.x = engine::Mathf::Clamp(scaleBound.x, xBounds.x, xBounds.y);
    scaleBound.y = engine::Mathf::Clamp(scaleBound.y, yBounds.x, yBounds.y);
}

void CameraBounds2D::Initialize(engine::Camera* camera) {
    _camera = camera;
    CalculateBounds();
    InitializePlayerBounds();
}

void CameraBounds2D::CalculateBounds() {
    engine::Camera* camera = _camera.get();
    if (camera == nullptr) return;
    const float a = camera->aspect();
    const float s = camera->orthographicSize();
    const engine::Vector3 p = transform()->position();
    // Half the view, a * s wide and s high, is taken off each side. With width 20, zero position
    // and offset, s 5 and a 0.5, the x range is -7.5 to 7.5.
    maxXlimit = {p.x + offset.x - scaleBound.x / 2.0f + a * s, p.x + offset.x + scaleBound.x / 2.0f - a * s};
    maxYlimit = {p.y + offset.y - scaleBound.y / 2.0f + s, p.y + offset.y + scaleBound.y / 2.0f - s};
}

void CameraBounds2D::InitializePlayerBounds() {
    m_BoundsHandle = engine::Bounds({offset.x, offset.y, 0.0f}, {scaleBound.x, scaleBound.y, 0.0f});
    playerBoundRect = engine::Rect(offset.x - scaleBound.x / 2.0f, offset.y - scaleBound.y / 2.0f,
                                   scaleBound.x, scaleBound.y);
}
