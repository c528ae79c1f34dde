/*
 * Keeps a registry of enabled cameras and converts points between world, viewport and screen
 * space. The conversions meet in viewport space: HalfExtentsAt gives the size of the view at a
 * depth, pixelRect maps the viewport to target pixels, and the world-to-screen, screen-to-world
 * and ray methods are built from those steps. Aspect, and so the horizontal extent, follows the
 * pixel rectangle unless it is overridden.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Exceptions.h"
#include "engine/base/Mathf.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"

namespace engine {

namespace {
// Holds plain pointers without owning the cameras; OnDisable must remove each one before it goes
// away.
std::vector<Camera*>& Registry() {
    static std::vector<Camera*> r;
    return r;
}
uint64_t nextSequence = 0;
}  // namespace

void Camera::OnEnable() {
    Graphics::EnsureFrameStage();
    // Enabling a camera again gives it a new, higher number, so it moves behind the others in
    // main() and in depth ties.
    enableSequence_ = ++nextSequence;
    Registry().push_back(this);
}

void Camera::OnDisable() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* c : Registry()) {
        if (!c->gameObject()->CompareTag("MainCamera")) continue;
        if (best == nullptr || c->enableSequence_ < best->enableSequence_) best = c;
    }
    return best;
}

std::vector<Camera*> Camera::allCameras() {
    // Sorts a copy, so the registry keeps its order and callers may enable or disable cameras
    // while walking the result.
    std::vector<Camera*> out = Registry();
    std::sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        if (a->depth_ != b->depth_) return a->depth_ < b->depth_;
        return a->enableSequence_ < b->enableSequence_;
    });
    return out;
}

int Camera::allCamerasCount() { return static_cast<int>(Registry().size()); }

void Camera::SetOrthographicSize(float size) {
    if (!(size > 0.0f) || !std::isfinite(size))
        throw ArgumentException("Camera: the orthographic size must be above zero");
    orthographicSize_ = size;
}

int Camera::targetWidth() const { return targetTexture_ ? targetTexture_->width() : Screen::width(); }
int Camera::targetHeight() const { return targetTexture_ ? targetTexture_->height() : Screen::height(); }

Rect Camera::pixelRect() const {
    // The normalised rectangle is clipped to the target, as the engine does.
    float x0 = Mathf::Clamp01(rect_.xMin()), y0 = Mathf::Clamp01(rect_.yMin());
    float x1 = Mathf::Clamp01(rect_.xMax()), y1 = Mathf::Clamp01(rect_.yMax());
    float w = static_cast<float>(targetWidth()), h = static_cast<float>(targetHeight());
    // On a target 800 pixels wide, a rectangle from x -0.25 to 0.75 is clipped to 0 to 0.75 and
    // becomes 0 to 600.
    return Rect::MinMaxRect(x0 * w, y0 * h, x1 * w, y1 * h);
}

int Camera::pixelWidth() const { return static_cast<int>(pixelRect().width); }
int Camera::pixelHeight() const { return static_cast<int>(pixelRect().height); }

float Camera::aspect() const {
    // Zero or less means no override, which is how ResetAspect clears it.
    if (aspectOverride_ > 0.0f) return aspectOverride_;
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Vector2 Camera::HalfExtentsAt(float distance) const {
    // Orthographic views ignore the distance. In perspective, 60 degrees at distance 10 gives 10 *
    // tan(30°), about 5.77.
    float halfHeight =
        orthographic_ ? orthographicSize_ : distance * std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad);
    return {halfHeight * aspect(), halfHeight};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Transform* t = transform();
    // Camera space ignores the camera's scale, as the engine's view matrix does.
    Vector3 local = Quaternion::Inverse(t->rotation()) * (world - t->position());
    // In perspective, a point behind the camera has a negative z and so negative extents, which
    // mirrors x and y; callers should check z before using them.
    Vector2 half = HalfExtentsAt(local.z);
    // A view without extent, such as perspective at depth zero, yields the centre instead of
    // dividing by zero.
    if (half.x == 0.0f || half.y == 0.0f) return {0.5f, 0.5f, local.z};
    // With an orthographic size of 5, a local y of 2.5 becomes 2.5 / 5 * 0.5 + 0.5 = 0.75;
    // ViewportToWorldPoint undoes exactly this.
    return {local.x / half.x * 0.5f + 0.5f, local.y / half.y * 0.5f + 0.5f, local.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    Vector2 half = HalfExtentsAt(viewport.z);
    Vector3 local{(viewport.x - 0.5f) * 2.0f * half.x, (viewport.y - 0.5f) * 2.0f * half.y, viewport.z};
    const Transform* t = transform();
    return t->position() + t->rotation() * local;
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    Rect r = pixelRect();
    return {r.width != 0 ? (s.x - r.x) / r.width : 0.0f, r.height != 0 ? (s.y - r.y) / r.height : 0.0f, s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
    const Transform* t = transform();
    if (orthographic_) {
        // Orthographic rays are parallel, so the viewport position shifts the origin on the near
        // plane and not the direction. The z passed in is ignored in both modes.
        Vector3 origin = ViewportToWorldPoint({viewport.x, viewport.y, near_});
        return Ray(origin, t->forward());
    }
    Vector3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, near_});
    // Perspective rays start at the camera itself, not on the near plane; the near point only sets
    // the direction.
    return Ray(t->position(), nearPoint - t->position());
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

}  // namespace engine
