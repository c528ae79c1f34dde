#pragma once

#include <functional>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Vector2.h"
#include "engine/input/Finger.h"

// The touch-gesture layer: turns the raw touches of Input into fingers and raises the finger
// events, once per frame after the interface's pointer events (so "over the interface" answers
// for this frame). With no real touch down, the left mouse button is a finger of index -1
// (useMouse).
//
// In each frame, per finger in the order they went down: OnFingerDown, OnFingerUpdate (every
// frame it is down), OnFingerOld (once, when held for longPressThreshold seconds without moving
// more than swipeThreshold pixels), then on the frame it lifts OnFingerTap (held no longer than
// tapThreshold and not moved far) or OnFingerSwipe (moved far within tapThreshold), then
// OnFingerUp. After all fingers: OnGesture with the fingers that are down, and OnPinch with the
// pinch scale of the fingers that did not start over the interface, when two or more of them
// are down and it is not 1.
namespace engine::input {

class Gestures {
public:
    static inline Event<void(Finger*)> OnFingerDown;
    static inline Event<void(Finger*)> OnFingerUpdate;
    static inline Event<void(Finger*)> OnFingerUp;
    static inline Event<void(Finger*)> OnFingerTap;
    static inline Event<void(Finger*)> OnFingerSwipe;
    static inline Event<void(Finger*)> OnFingerOld;  // the long press
    static inline Event<void(const std::vector<Finger*>&)> OnGesture;
    static inline Event<void(float)> OnPinch;

    // Fingers that are down or lifting this frame, in the order they went down.
    static const std::vector<Finger*>& Fingers();
    // Down fingers only (lifting ones are left out), optionally without those that started
    // over the interface or are over it now.
    static std::vector<Finger*> GetFingers(bool ignoreStartedOverGui = false, bool ignoreIfOverGui = false);
    static Finger* FindFinger(int32_t index);

    // Average screen position of the fingers (this frame, last frame) and its change.
    static Vector2 GetScreenCenter(const std::vector<Finger*>& fingers);
    static Vector2 GetLastScreenCenter(const std::vector<Finger*>& fingers);
    static Vector2 GetScreenDelta(const std::vector<Finger*>& fingers);
    // How much the fingers spread since last frame: above 1 apart, below 1 together; 1 for
    // fewer than two fingers. wheelSensitivity lets the mouse wheel pinch too (each wheel step
    // scales by 1 - sensitivity).
    static float GetPinchScale(const std::vector<Finger*>& fingers, float wheelSensitivity = 0.0f);
    // Degrees the fingers turned about their centre since last frame, counter-clockwise.
    static float GetTwistDegrees(const std::vector<Finger*>& fingers);

    // Whether a screen point is over an interface element: asks the event system (false
    // without one). Tests and tools may replace the question.
    static bool IsOverGui(Vector2 screenPosition, int32_t fingerIndex);
    static void SetOverGuiQuery(std::function<bool(Vector2, int32_t)> query);
    // The answer used when no query is set: the event system installs its own, so input needs
    // no knowledge of the interface. Not cleared by the statics' reset.
    using OverGuiFunction = bool (*)(Vector2 screenPosition, int32_t fingerIndex);
    static void SetDefaultOverGuiQuery(OverGuiFunction query);

    static float tapThreshold();  // seconds; 0.2
    static void SetTapThreshold(float seconds);
    static float swipeThreshold();  // pixels; 100
    static void SetSwipeThreshold(float pixels);
    static float longPressThreshold();  // seconds; 0.5
    static void SetLongPressThreshold(float seconds);
    static bool useMouse();
    static void SetUseMouse(bool value);

    // Reads this frame's touches; the engine calls it once per frame.
    static void Update();
    static void Reset();
};

}  // namespace engine::input
