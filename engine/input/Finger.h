#pragma once

#include <cstdint>

#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"

// One finger as the gesture layer tracks it from the frame it goes down to the frame after it
// lifts. Fingers are kept and reused (never freed while the engine runs), so a Finger* held
// by a drag stays safe to read; once it has lifted, IsActive() answers false and the record may
// later stand for a new touch.
namespace engine {
class Camera;
}

namespace engine::input {

class Finger {
public:
    int32_t index = 0;            // the touch's finger id; -1 for the mouse
    float age = 0.0f;             // unscaled seconds since it went down
    bool set = false;             // down this frame
    bool lastSet = false;         // down last frame
    bool tap = false;             // lifted this frame quickly and without moving far
    int32_t tapCount = 0;         // taps in a row at about this place (set when it lifts)
    bool swipe = false;           // lifted this frame quickly after moving far
    bool old = false;             // held past the long-press time without moving far
    bool startedOverGui = false;  // went down over an interface element
    Vector2 startScreenPosition;  // screen pixels where it went down
    Vector2 lastScreenPosition;   // last frame's
    Vector2 screenPosition;       // this frame's

    bool Down() const { return set && !lastSet; }
    bool Up() const { return !set && lastSet; }
    // Down, or lifting this frame.
    bool IsActive() const { return set || lastSet; }
    bool IsMouse() const { return index < 0; }
    bool StartedOverGui() const { return startedOverGui; }
    // Over an interface element now.
    bool IsOverGui() const;

    Vector2 ScreenDelta() const { return screenPosition - lastScreenPosition; }
    // From where it went down.
    Vector2 SwipeScreenDelta() const { return screenPosition - startScreenPosition; }

    // World points `distance` in front of the camera (the main camera when null); without any
    // camera, the screen point itself with z = distance.
    Vector3 GetWorldPosition(float distance, const Camera* camera = nullptr) const;
    Vector3 GetLastWorldPosition(float distance, const Camera* camera = nullptr) const;
    Vector3 GetStartWorldPosition(float distance, const Camera* camera = nullptr) const;
    Vector3 GetWorldDelta(float distance, const Camera* camera = nullptr) const;

    // The conversion the world positions use, for any screen point.
    static Vector3 ScreenToWorld(Vector2 screen, float distance, const Camera* camera = nullptr);

private:
    friend class Gestures;
    friend struct GestureAccess;
    bool movedFar_ = false;  // once past swipeThreshold from the start, never a tap or long press
    bool seen_ = false;      // reported by this frame's input
};

}  // namespace engine::input
