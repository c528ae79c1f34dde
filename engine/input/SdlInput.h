#pragma once

#include <cstdint>

#include "engine/base/Vector2.h"

union SDL_Event;

// Turns SDL's events into the engine's input, as a phone would give it: the left mouse button is
// one finger (press, drag, release; taps and long presses follow from the gesture layer), the
// wheel and a Ctrl+drag are a two-finger pinch around the pointer, Escape is the back key, text
// events are typed text, and the window's focus and minimising are the application's focus and
// pause. Window coordinates (top-left origin, window points) become screen pixels (bottom-left).
namespace engine::input {

class SdlInput {
public:
    // Finger ids the bridge uses: the mouse, and the two fingers of a pinch.
    static constexpr int32_t kMouseFinger = 0;
    static constexpr int32_t kPinchFingerA = 1;
    static constexpr int32_t kPinchFingerB = 2;
    // Half the distance between the pinch's fingers when it starts, in screen pixels.
    static constexpr float kPinchHalfSpan = 80.0f;
    // One notch of the wheel changes the fingers' distance by this factor.
    static constexpr float kWheelStep = 1.1f;

    // The window's size in the units of its mouse events; the screen's size comes from Screen.
    static void SetWindowSize(int width, int height);
    // Feeds one event; answers false for events that are not input (the caller's to handle).
    static bool Handle(const SDL_Event& event);
    // Drops a pinch or a press in progress (focus lost mid-drag).
    static void Reset();

private:
    static Vector2 ToScreen(int x, int y);
};

}  // namespace engine::input
