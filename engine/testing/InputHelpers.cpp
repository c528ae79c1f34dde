/*
 * Gestures are built by feeding raw touch changes to Input and stepping the engine after each
 * change, so that a frame runs with it. The world variants project their points once, before the
 * finger goes down, and hand over to the screen variants; a camera that moves during the gesture
 * does not bend the path. Each gesture steps once more after the release, so a test can check the
 * outcome on return.
 */
#include "engine/testing/InputHelpers.h"

#include <algorithm>

#include "engine/input/Gestures.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"

namespace engine::testing {
namespace {

using input::Input;

void Frame() { Engine::Step(); }

}  // namespace

Vector2 WorldToScreen(Vector3 world, const Camera* camera) {
    if (camera == nullptr) camera = Camera::main();
    if (camera == nullptr) return {world.x, world.y};
    const Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

void TapScreen(Vector2 screen, int32_t fingerId) {
    Input::FeedTouchBegin(fingerId, screen);
    Frame();
    Input::FeedTouchEnd(fingerId, screen);
    Frame();
}

void TapWorld(Vector3 world, const Camera* camera, int32_t fingerId) {
    TapScreen(WorldToScreen(world, camera), fingerId);
}

// From x 0 to 100 in 4 steps, the moves land on 25, 50, 75 and 100, and the whole drag takes 6
// frames. The last move is already at the end point, so the release adds no motion.
void DragScreen(Vector2 from, Vector2 to, int steps, int32_t fingerId) {
    steps = std::max(1, steps);
    Input::FeedTouchBegin(fingerId, from);
    Frame();
    for (int i = 1; i <= steps; ++i) {
        Input::FeedTouchMove(
            fingerId, Vector2::LerpUnclamped(from, to, static_cast<float>(i) / static_cast<float>(steps)));
        Frame();
    }
    Input::FeedTouchEnd(fingerId, to);
    Frame();
}

void DragWorld(Vector3 from, Vector3 to, int steps, const Camera* camera, int32_t fingerId) {
    DragScreen(WorldToScreen(from, camera), WorldToScreen(to, camera), steps, fingerId);
}

void LongPressScreen(Vector2 screen, float seconds, int32_t fingerId) {
    // The two extra frames carry the hold past the threshold: at 1/60 s a frame they add about
    // 0.033 s. Zero is not replaced.
    if (seconds < 0.0f) seconds = input::Gestures::longPressThreshold() + 2.0f * Engine::frameTime();
    Input::FeedTouchBegin(fingerId, screen);
    Frame();
    Engine::RunFor(seconds);
    Input::FeedTouchEnd(fingerId, screen);
    Frame();
}

void LongPressWorld(Vector3 world, float seconds, const Camera* camera, int32_t fingerId) {
    LongPressScreen(WorldToScreen(world, camera), seconds, fingerId);
}

// Both fingers are fed before each step, so no frame sees only one of them moved. With the centre
// at x 200 and a spread from 100 to 300 in 2 steps, they start at 150 and 250, then go to 100 and
// 300, then 50 and 350.
void PinchScreen(Vector2 center, float startSpread, float endSpread, int steps, int32_t firstFingerId) {
    steps = std::max(1, steps);
    const int32_t a = firstFingerId, b = firstFingerId + 1;
    auto at = [&](float spread, float side) { return center + Vector2(side * spread / 2.0f, 0.0f); };
    Input::FeedTouchBegin(a, at(startSpread, -1.0f));
    Input::FeedTouchBegin(b, at(startSpread, 1.0f));
    Frame();
    for (int i = 1; i <= steps; ++i) {
        const float spread =
            startSpread + (endSpread - startSpread) * static_cast<float>(i) / static_cast<float>(steps);
        Input::FeedTouchMove(a, at(spread, -1.0f));
        Input::FeedTouchMove(b, at(spread, 1.0f));
        Frame();
    }
    Input::FeedTouchEnd(a);
    Input::FeedTouchEnd(b);
    Frame();
}

void PressKey(input::KeyCode key) {
    Input::FeedKeyPress(key);
    Frame();
    Frame();
}

}  // namespace engine::testing
