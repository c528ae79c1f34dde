/*
 * Works out where a guidance target appears on the screen and whether a tap there would reach it.
 * ScreenRect chooses between interface corners, renderer bounds and a world rectangle, and each
 * way gathers projected points in a Box that rejects empty or off-screen results. ActableRect
 * starts from that rectangle, raycasts at the centre of its visible part and compares what was hit
 * with the target. Nothing is cached, so the target callbacks run again on each call.
 */
#include "progression/tutorial/GuideTarget.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Selectable.h"

namespace {

using engine::Rect;
using engine::Vector2;
using engine::Vector3;

// The screen's box around some points of the world, as the camera shows them.
struct Box {
    // Starts inverted, so the first point added sets both corners, and a box without points keeps
    // hi below lo.
    Vector2 lo{1e30f, 1e30f};
    Vector2 hi{-1e30f, -1e30f};
    void Add(Vector2 p) {
        lo = Vector2::Min(lo, p);
        hi = Vector2::Max(hi, p);
    }
    std::optional<Rect> OnScreen() const {
        // Rejects a box that received no points, and also one with zero width or height.
        if (!(hi.x > lo.x && hi.y > lo.y)) return std::nullopt;
        const Rect r = Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
        const Rect screen(0, 0, static_cast<float>(engine::Screen::width()),
                          static_cast<float>(engine::Screen::height()));
        // Touching an edge counts as outside: on a screen 1000 pixels wide, a box from x = 1000 to
        // 1100 is dropped. One from 990 to 1100 that also overlaps vertically is returned whole,
        // not clipped.
        if (r.xMax() <= screen.xMin() || r.xMin() >= screen.xMax() || r.yMax() <= screen.yMin() ||
            r.yMin() >= screen.yMax())
            return std::nullopt;
        return r;
    }
};

std::optional<Rect> InterfaceRect(const engine::ui::RectTransform& rect) {
    const auto* canvas = rect.gameObject()->GetComponentInParent<engine::ui::Canvas>();
    if (canvas == nullptr || !canvas->enabled()) return std::nullopt;
    Vector3 corners[4];
    rect.GetWorldCorners(corners);
    Box box;
    for (const Vector3& c : corners)
        box.Add(engine::ui::RectTransformUtility::WorldToScreenPoint(canvas->eventCamera(), c));
    return box.OnScreen();
}

std::optional<Rect> PicturesRect(const engine::GameObject& object) {
    const engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) return std::nullopt;
    Box box;
    for (const engine::Renderer* r : object.GetComponentsInChildren<engine::Renderer>()) {
        // An object whose renderers are all disabled leaves the box empty and so has no rectangle.
        if (!r->enabled()) continue;
        const engine::Bounds b = r->bounds();
        // Four corners are projected at the depth of the bounds' centre; the extent along z is
        // ignored.
        for (float x : {b.min().x, b.max().x})
            for (float y : {b.min().y, b.max().y})
                box.Add(Vector2(camera->WorldToScreenPoint({x, y, b.center.z})));
    }
    return box.OnScreen();
}

std::optional<Rect> WorldRect(const Rect& area) {
    const engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) return std::nullopt;
    Box box;
    for (float x : {area.xMin(), area.xMax()})
        for (float y : {area.yMin(), area.yMax()}) box.Add(Vector2(camera->WorldToScreenPoint({x, y, 0.0f})));
    return box.OnScreen();
}

// The middle of the part of the rectangle that is on the screen, where a player would tap.
Vector2 TapPoint(const Rect& r) {
    // Clipping comes before averaging, so the point stays on the screen: a box from x = -300 to
    // 100 gives 50, where the unclipped middle would be -100.
    const float x0 = std::max(r.xMin(), 0.0f), y0 = std::max(r.yMin(), 0.0f);
    const float x1 = std::min(r.xMax(), static_cast<float>(engine::Screen::width()));
    const float y1 = std::min(r.yMax(), static_cast<float>(engine::Screen::height()));
    return {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f};
}

}  // namespace

std::optional<Rect> GuideTarget::ScreenRect() const {
    // A set object callback takes precedence: worldArea is not consulted even when the callback
    // returns null.
    if (object) {
        engine::GameObject* go = object();
        if (go == nullptr || !go->activeInHierarchy()) return std::nullopt;
        if (const auto* rect = dynamic_cast<const engine::ui::RectTransform*>(go->transform()))
            return InterfaceRect(*rect);
        return PicturesRect(*go);
    }
    if (worldArea) {
        const std::optional<Rect> area = worldArea();
        return area ? WorldRect(*area) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<Rect> GuideTarget::ActableRect() const {
    const std::optional<Rect> rect = ScreenRect();
    if (!rect) return std::nullopt;
    const engine::ui::EventSystem* events = engine::ui::EventSystem::current();
    // Without an event system nothing counts as hit, which a world target passes and an interface
    // target fails below.
    engine::GameObject* hit = events != nullptr ? events->RaycastAt(TapPoint(*rect)).gameObject : nullptr;
    engine::GameObject* go = object ? object() : nullptr;
    if (go == nullptr) return hit == nullptr ? rect : std::nullopt;  // the ground, with nothing over it
    const bool isInterface = dynamic_cast<const engine::ui::RectTransform*>(go->transform()) != nullptr;
    if (hit == nullptr) {
        if (isInterface) return std::nullopt;
    } else {
        // Its own pieces, or the control it is part of (a card of a window that closes on a tap).
        engine::Transform* t = go->transform();
        engine::Transform* h = hit->transform();
        // An ancestor that was hit counts only if it carries a Selectable itself; a plain panel
        // behind the target does not.
        const bool partOf = t->IsChildOf(h) && hit->GetComponent<engine::ui::Selectable>() != nullptr;
        if (!h->IsChildOf(t) && !partOf) return std::nullopt;
    }
    // Looks for a Selectable on the target object only, so a disabled control on its parent or
    // child does not matter here.
    if (const auto* control = go->GetComponent<engine::ui::Selectable>();
        control && !control->IsInteractable())
        return std::nullopt;
    return rect;
}
