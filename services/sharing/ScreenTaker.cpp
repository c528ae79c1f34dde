/*
 * Takes a picture of the whole screen or of an interface rectangle and hands the texture to a
 * callback. The rectangle calls turn two opposite corners into screen points, then into whole
 * pixels, and refuse an empty area. Both ways end in the Capture routine, which reads the pixels
 * at the end of the frame, so the callback runs after the call has returned.
 */
#include "services/sharing/ScreenTaker.h"

#include <cmath>

#include "engine/base/Debug.h"
#include "engine/base/Mathf.h"
#include "engine/base/ResetRegistry.h"
#include "engine/render/Screen.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Ref.h"
#include "engine/services/ScreenCapture.h"

namespace {

engine::Ref<ScreenTaker>& Shared() {
    static engine::Ref<ScreenTaker> instance;
    return instance;
}

const engine::AutoReset kReset{engine::QualifiedTypeName<ScreenTaker>(), [] { Shared().reset(); }};

// Without a camera the world x and y are taken as screen pixels unchanged.
engine::Vector2 ScreenPoint(engine::Camera* camera, engine::Vector3 world) {
    if (camera == nullptr) return {world.x, world.y};
    const engine::Vector3 p = camera->WorldToScreenPoint(world);
    return {p.x, p.y};
}

}  // namespace

ScreenTaker* ScreenTaker::instance() { return Shared().get(); }

void ScreenTaker::Awake() {
    // The first component to wake stays the shared one; later ones do not replace it.
    if (!Shared()) Shared() = this;
}

void ScreenTaker::OnDestroy() {
    // A second component that goes away must not clear the first one's place.
    if (Shared().get() == this) Shared().reset();
}

// The corner is rounded down and the size is rounded from the exact difference. From (10.7, 20.2)
// to (110.4, 70.9) gives x 10, y 20, width 100 and height 51.
engine::RectInt ScreenTaker::PixelArea(engine::Vector2 screenMin, engine::Vector2 screenMax) {
    engine::RectInt area;
    area.x = static_cast<int32_t>(std::floor(screenMin.x));
    area.y = static_cast<int32_t>(std::floor(screenMin.y));
    area.width = engine::Mathf::RoundToInt(screenMax.x - screenMin.x);
    area.height = engine::Mathf::RoundToInt(screenMax.y - screenMin.y);
    return area;
}

void ScreenTaker::CaptureScreen(Callback callback, TextureFormat) {
    const std::string self = gameObject()->name();
    engine::Debug::Log(self + "-CaptureScreen");
    engine::Debug::Log(self + "-ScreenCapture");
    StartRoutine(
        Capture({0, 0, engine::Screen::width(), engine::Screen::height()}, std::move(callback), false));
}

void ScreenTaker::CaptureRect(engine::ui::RectTransform* area, Callback callback, TextureFormat format,
                              engine::Camera*) {
    // Without an area nothing is captured and the callback is not called.
    if (area == nullptr) return;
    engine::Debug::Log(gameObject()->name() + "-CaptureRect");
    engine::Vector3 corners[4];
    area->GetWorldCorners(corners);
    // An overlay interface has no camera: its world corners are screen points already.
    engine::Camera* main = engine::Camera::main();
    // Corners 0 and 2 lie diagonally opposite, bottom left and top right, and serve as minimum and
    // maximum.
    CaptureRect(ScreenPoint(main, corners[0]), ScreenPoint(main, corners[2]), std::move(callback), format,
                main);
}

void ScreenTaker::CaptureRectPerspective(engine::ui::RectTransform* area, Callback callback,
                                         TextureFormat format, engine::Camera* camera) {
    if (area == nullptr) return;
    engine::Debug::Log(gameObject()->name() + "-RectCapturePerspective");
    engine::Vector3 corners[4];
    area->GetWorldCorners(corners);
    // Projects with the camera it was given, where the plain variant takes the main one.
    CaptureRect(ScreenPoint(camera, corners[0]), ScreenPoint(camera, corners[2]), std::move(callback), format,
                camera);
}

void ScreenTaker::CaptureRect(engine::Vector2 screenMin, engine::Vector2 screenMax, Callback callback,
                              TextureFormat, engine::Camera*) {
    engine::Debug::Log(gameObject()->name() + "-RectCapture");
    const engine::RectInt area = PixelArea(screenMin, screenMax);
    // Tested after rounding, so a width of 0.4 counts as empty, and swapped corners fail with a
    // negative size. The callback is not called then.
    if (area.width < 1 || area.height < 1) {
        engine::Debug::LogError("Capture refused: the area is empty");
        return;
    }
    StartRoutine(Capture(area, std::move(callback), true));
}

// Area and callback are taken by value because the routine goes on after its caller's variables
// are gone.
engine::Routine ScreenTaker::Capture(engine::RectInt area, Callback callback, bool logRect) {
    // The frame has to be fully drawn before its pixels can be read.
    co_await engine::WaitForEndOfFrame{};
    std::shared_ptr<engine::Texture2D> texture = engine::services::ScreenCapture::ReadPixels(area);
    texture->Apply();
    if (logRect) engine::Debug::Log(gameObject()->name() + "-RectCapture D");
    // The texture is moved to the callback, so the routine must not use it afterwards.
    if (callback) callback(std::move(texture));
    if (logRect) engine::Debug::Log(gameObject()->name() + "-RectCapture E");
}
