/*
 * Moves the main camera in two ways: a jump between farm and sale area hidden behind a fading
 * overlay, and a linear glide to a point. FocusIfNotVisible builds on the glide, measuring how far
 * a target sticks out of the view and moving by that much. One tween and one moving flag are
 * shared by the glides, so a new glide replaces the running one, while a focus request gives way
 * to it. Listeners hear of a jump through CameraPositionChange. The button component at the end
 * forwards to the shared instance.
 */
#include "farm/camera/MoveCameraController.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Vector2.h"

#include "engine/base/ResetRegistry.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenShortcuts.h"

void MoveCameraController::Awake() {
    static const bool registered = [] {
        engine::ResetRegistry::Register(engine::QualifiedTypeName<MoveCameraController>(),
                                        [] { instance_.reset(); });
        return true;
    }();
    (void)registered;
    instance_ = this;
}

void MoveCameraController::Start() { screenEffectManager = ScreenEffectsManager::Instance(); }

void MoveCameraController::OnDestroy() {
    // The tween's completion callback uses this object, so it must not outlive it.
    if (glide_) glide_.Kill();
}

engine::Camera* MoveCameraController::Camera() const {
    if (engine::Camera* camera = myCamera.get()) return camera;
    return engine::Camera::main();
}

void MoveCameraController::MoveCameraToSellArea() {
    Jump(CameraPositions::SellArea, sellAreaCameraPosition, sellAreaCameraSize);
}

void MoveCameraController::MoveCameraToFarmArea() {
    Jump(CameraPositions::Farm, farmCameraPosition, farmCameraSize);
}

void MoveCameraController::Jump(CameraPositions place, engine::Vector3 position, float size) {
    ScreenEffectsManager* overlay = screenEffectManager.get();
    // The stored reference can be empty, for instance before Start has run, so the shared instance
    // is asked again.
    if (overlay == nullptr) overlay = ScreenEffectsManager::Instance();
    // Everything is captured by value because this normally runs when the fade has finished, long
    // after Jump has returned.
    auto arrive = [this, place, position, size] {
        currentPosition = place;
        if (engine::Camera* camera = Camera()) {
            camera->transform()->SetPosition(position);
            camera->SetOrthographicSize(size);
        }
        // Raised after the position and size are set: CameraBoundsController recalculates its
        // limits inside this event and reads the camera's size.
        CameraPositionChange.Invoke(place);
        if (ScreenEffectsManager* fade =
                screenEffectManager.get() ? screenEffectManager.get() : ScreenEffectsManager::Instance())
            fade->OverlayFadeTo(0.0f, timeFading, {}, 0.3f);
    };
    // With no overlay to hide behind, the camera changes place at once.
    if (overlay == nullptr) {
        arrive();
        return;
    }
    overlay->OverlayFadeTo(1.0f, timeFading, ScreenEffectsManager::Callback::Bind(this, arrive), 0.3f);
}

void MoveCameraController::MoveCamerabyPosition(engine::Vector2 position, float timeOrSpeed, bool moveBySpeed,
                                                float delay, Callback callback) {
    engine::Camera* camera = Camera();
    if (camera == nullptr) return;
    engine::Transform* cameraTransform = camera->transform();
    const engine::Vector3 target{position.x, position.y, 0.0f};
    float duration = timeOrSpeed;
    if (moveBySpeed) {
        // Measured on the ground plane: the camera stands back from the farm at its own depth.
        const engine::Vector3 at = cameraTransform->position();
        const float distance = engine::Vector2{target.x - at.x, target.y - at.y}.magnitude();
        // In speed mode the time follows from the distance: 30 units at speed 15 take 2 seconds. A
        // speed of zero or less gives a duration of 0 instead of a division by zero.
        duration = timeOrSpeed > 0.0f ? distance / timeOrSpeed : 0.0f;
    }
    // The old glide is stopped first, or two tweens would pull the same transform towards
    // different points.
    if (glide_) glide_.Kill();
    isCameraMoving = true;
    glide_ = engine::tween::DOMove(cameraTransform, target, duration)
                 .SetEase(engine::tween::Ease::Linear)
                 .SetDelay(delay)
                 .OnComplete(engine::tween::TweenCallback::Bind(this, [this, callback] {
                     // The flag is cleared before the callback, so a callback may itself call
                     // FocusIfNotVisible without being turned away.
                     isCameraMoving = false;
                     if (callback) callback();
                 }));
}

void MoveCameraController::FocusIfNotVisible(engine::Vector3 target, float width, float height, bool centreX,
                                             bool centreY) {
    // The target is taken as the centre, so each side gets half. Heights come first because the
    // other overload expects up, right, down, left.
    FocusIfNotVisible(target, height / 2.0f, width / 2.0f, height / 2.0f, width / 2.0f, centreX, centreY);
}

void MoveCameraController::FocusIfNotVisible(engine::Vector3 target, float up, float right, float down,
                                             float left, bool centreX, bool centreY) {
    if (isCameraMoving) return;
    engine::Camera* camera = Camera();
    if (camera == nullptr) return;
    const engine::Vector3 v = camera->WorldToViewportPoint(target);
    const float hu = GetViewportHorizontalUnitByWorldUnit();
    const float vu = GetViewportVerticalUnitByWorldUnit();
    float dx = 0.0f;
    // The view runs from 0 to 1 on both axes. With v.x 0.95, hu 0.1 and right 1, the right edge is
    // at 1.05, so dx is 0.05 and the camera moves 0.05 / 0.1 = 0.5 units right. A target too wide
    // for the view overshoots on both sides, and the two amounts are added with opposite signs.
    const float rightEdge = v.x + hu * right;
    const float leftEdge = v.x - hu * left;
    if (rightEdge > 1.0f) dx += rightEdge - 1.0f;
    if (leftEdge < 0.0f) dx += leftEdge;
    float dy = 0.0f;
    const float top = v.y + vu * up;
    const float bottom = v.y - vu * down;
    if (top > 1.0f) dy += top - 1.0f;
    if (bottom < 0.0f) dy += bottom;
    const engine::Vector3 at = camera->transform()->position();
    // Centring replaces the computed shift on that axis. The zero checks cover units that could
    // not be measured.
    const float x = centreX ? target.x : at.x + (hu != 0.0f ? dx / hu : 0.0f);
    const float y = centreY ? target.y : at.y + (vu != 0.0f ? dy / vu : 0.0f);
    // A target already in view, with no centring, gives the camera's present x and y and therefore
    // a glide of zero duration.
    MoveCamerabyPosition({x, y}, 15.0f, true, 0.0f, {});
}

void MoveCameraController::MeasureViewportUnits() {
    engine::Camera* camera = Camera();
    if (camera == nullptr) return;
    // Taken again whenever the camera's size or shape changed since the last measure, so focus
    // keeps working after a zoom or a jump to a place of another size.
    if (calculatedViewportUnitByWorldUnit && measuredSize_ == camera->orthographicSize() &&
        measuredAspect_ == camera->aspect())
        return;
    const engine::Vector3 origin = camera->WorldToViewportPoint({0.0f, 0.0f, 0.0f});
    const engine::Vector3 oneRight = camera->WorldToViewportPoint({1.0f, 0.0f, 0.0f});
    const engine::Vector3 oneUp = camera->WorldToViewportPoint({0.0f, 1.0f, 0.0f});
    // Subtracting the projected origin leaves the share of the view one world unit covers. An
    // orthographic size of 5 shows 10 units of height, so the vertical value is 0.1.
    viewportHorizontalUnitsByWorldUnit = (oneRight - origin).magnitude();
    viewportVerticalUnitsByWorldUnit = (oneUp - origin).magnitude();
    measuredSize_ = camera->orthographicSize();
    measuredAspect_ = camera->aspect();
    calculatedViewportUnitByWorldUnit = true;
}

float MoveCameraController::GetViewportHorizontalUnitByWorldUnit() {
    // Both getters measure first, so they can be called in either order; without a camera they
    // return the last values, 0 at first.
    MeasureViewportUnits();
    return viewportHorizontalUnitsByWorldUnit;
}

float MoveCameraController::GetViewportVerticalUnitByWorldUnit() {
    MeasureViewportUnits();
    return viewportVerticalUnitsByWorldUnit;
}

void MoveCameraButton::ChangeToSellArea() {
    if (MoveCameraController* controller = MoveCameraController::instance())
        controller->MoveCameraToSellArea();
}

void MoveCameraButton::ChangeToFarmArea() {
    if (MoveCameraController* controller = MoveCameraController::instance())
        controller->MoveCameraToFarmArea();
}
