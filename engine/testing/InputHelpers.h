#pragma once

#include <cstdint>

#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/input/Input.h"

// Touch and key gestures for tests, played as a player's finger would: raw touches fed to
// Input, one change per frame, with the engine stepped in between, so they reach the interface
// event system and the gesture layer exactly as real touches do. Screen points are pixels
// (origin bottom-left); world points go through the camera given, else the main camera.
namespace engine {
class Camera;
}

namespace engine::testing {

// The screen pixel of a world point (the point itself without any camera).
Vector2 WorldToScreen(Vector3 world, const Camera* camera = nullptr);

// Down for one frame, then up: a tap.
void TapScreen(Vector2 screen, int32_t fingerId = 0);
void TapWorld(Vector3 world, const Camera* camera = nullptr, int32_t fingerId = 0);

// Down, `steps` frames of moves along the line (at least 1), then up where it ended.
void DragScreen(Vector2 from, Vector2 to, int steps = 10, int32_t fingerId = 0);
void DragWorld(Vector3 from, Vector3 to, int steps = 10, const Camera* camera = nullptr,
               int32_t fingerId = 0);

// Held still for `seconds` (below 0: just past the gesture layer's long-press time), then up.
void LongPressScreen(Vector2 screen, float seconds = -1.0f, int32_t fingerId = 0);
void LongPressWorld(Vector3 world, float seconds = -1.0f, const Camera* camera = nullptr,
                    int32_t fingerId = 0);

// Two fingers (ids `firstFingerId` and the next) either side of `center`, spread horizontally
// from `startSpread` to `endSpread` pixels apart over `steps` frames, then lifted.
void PinchScreen(Vector2 center, float startSpread, float endSpread, int steps = 10,
                 int32_t firstFingerId = 0);

// Down for one frame, up the next.
void PressKey(input::KeyCode key);

}  // namespace engine::testing
