/*
 * Turns the touches or mouse state of Input into Finger objects and raises the gesture events from
 * them. Update drives it all: it retires fingers that lifted in the previous frame, rolls the rest
 * over, lets ReadInput match touches to fingers by index, lifts those nothing reported, then
 * raises events finger by finger and lastly for the group. The pool in the shared State owns the
 * fingers, while the active and spare lists point into it. Update must run after Input has built
 * its touch list for the frame.
 */
#include "engine/input/Gestures.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/base/Exceptions.h"
#include "engine/base/Mathf.h"
#include "engine/base/ResetRegistry.h"
#include "engine/input/Input.h"
#include "engine/runtime/Time.h"

namespace engine::input {
namespace {

constexpr int32_t kMouseIndex = -1;

struct State {
    std::vector<std::unique_ptr<Finger>> pool;  // every finger ever made; never freed while running
    std::vector<Finger*> spare;
    std::vector<Finger*> active;  // down or lifting, in the order they went down
    // Replaces the default query while set; an empty function hands the question back to it.
    std::function<bool(Vector2, int32_t)> overGui;
    float tapThreshold = 0.2f;
    float swipeThreshold = 100.0f;
    float longPressThreshold = 0.5f;
    bool useMouse = true;
    // The last tap, so quick taps on one spot count up.
    float lastTapTime = -std::numeric_limits<float>::infinity();
    Vector2 lastTapPosition;
    int32_t lastTapCount = 0;
};

State& S() {
    static State s;
    return s;
}

// The interface layer sits above input and installs its answer here; without one nothing is
// over the interface.
Gestures::OverGuiFunction& DefaultQuery() {
    static Gestures::OverGuiFunction query = nullptr;
    return query;
}

bool DefaultOverGui(Vector2 screenPosition, int32_t fingerIndex) {
    return DefaultQuery() != nullptr && DefaultQuery()(screenPosition, fingerIndex);
}

// Reuses a lifted finger before making a new one, so a Finger pointer kept after its lift can
// later describe another touch. Resetting the whole object leaves nothing of the former touch. All
// three positions start equal, so a finger that has just joined adds no movement of its own to
// GetScreenDelta.
Finger* Acquire(int32_t index, Vector2 position) {
    auto& s = S();
    Finger* f;
    if (!s.spare.empty()) {
        f = s.spare.back();
        s.spare.pop_back();
    } else {
        s.pool.push_back(std::make_unique<Finger>());
        f = s.pool.back().get();
    }
    *f = Finger{};
    f->index = index;
    f->startScreenPosition = f->lastScreenPosition = f->screenPosition = position;
    s.active.push_back(f);
    return f;
}

}  // namespace

// The gesture layer's own bookkeeping on a finger.
struct GestureAccess {
    static void Seen(Finger* f, bool seen) { f->seen_ = seen; }
};

namespace {

// The seen mark keeps the sweep after ReadInput in Update from lifting this finger.
void Report(Finger* f, Vector2 position, bool down) {
    GestureAccess::Seen(f, true);
    f->screenPosition = position;
    f->set = down;
}

// Every finger still listed went down in an earlier frame and was down last frame (the ones
// that lifted were let go at the start of this one).
void ReadInput() {
    auto& s = S();
    const auto& touches = Input::touches();
    // Any listed touch, even one that ended this frame, shuts out the mouse branch. The mouse that
    // Input simulates from a touch therefore does not become a second finger.
    if (!touches.empty()) {
        for (const Touch& t : touches) {
            const bool down = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
            Finger* f = Gestures::FindFinger(t.fingerId);
            if (f == nullptr) {
                if (!down) continue;  // a touch that ended before we saw it begin
                f = Acquire(t.fingerId, t.position);
            }
            Report(f, t.position, down);
        }
        return;
    }
    if (!s.useMouse) return;
    const Vector2 at = Input::mousePosition();
    if (Finger* f = Gestures::FindFinger(kMouseIndex)) {
        Report(f, at, Input::GetMouseButton(0));
    } else if (Input::GetMouseButton(0)) {
        Report(Acquire(kMouseIndex, at), at, true);
    }
}

const AutoReset kReset{engine::QualifiedTypeName<engine::input::Gestures>(), [] { Gestures::Reset(); }};

}  // namespace

const std::vector<Finger*>& Gestures::Fingers() { return S().active; }

std::vector<Finger*> Gestures::GetFingers(bool ignoreStartedOverGui, bool ignoreIfOverGui) {
    std::vector<Finger*> out;
    for (Finger* f : S().active) {
        if (!f->set) continue;
        if (ignoreStartedOverGui && f->startedOverGui) continue;
        if (ignoreIfOverGui && f->IsOverGui()) continue;
        out.push_back(f);
    }
    return out;
}

Finger* Gestures::FindFinger(int32_t index) {
    for (Finger* f : S().active)
        if (f->index == index) return f;
    return nullptr;
}

Vector2 Gestures::GetScreenCenter(const std::vector<Finger*>& fingers) {
    if (fingers.empty()) return Vector2::zero;
    Vector2 sum;
    for (const Finger* f : fingers) sum += f->screenPosition;
    return sum / static_cast<float>(fingers.size());
}

Vector2 Gestures::GetLastScreenCenter(const std::vector<Finger*>& fingers) {
    if (fingers.empty()) return Vector2::zero;
    Vector2 sum;
    for (const Finger* f : fingers) sum += f->lastScreenPosition;
    return sum / static_cast<float>(fingers.size());
}

Vector2 Gestures::GetScreenDelta(const std::vector<Finger*>& fingers) {
    return GetScreenCenter(fingers) - GetLastScreenCenter(fingers);
}

float Gestures::GetPinchScale(const std::vector<Finger*>& fingers, float wheelSensitivity) {
    float scale = 1.0f;
    if (fingers.size() >= 2) {
        const Vector2 center = GetScreenCenter(fingers);
        const Vector2 lastCenter = GetLastScreenCenter(fingers);
        // Spread is the summed distance to the centre. Two fingers going from 100 to 200 pixels
        // apart change it from 50 + 50 to 100 + 100, a scale of 2.
        float spread = 0.0f, lastSpread = 0.0f;
        for (const Finger* f : fingers) {
            spread += Vector2::Distance(f->screenPosition, center);
            lastSpread += Vector2::Distance(f->lastScreenPosition, lastCenter);
        }
        // With either spread at zero the scale stays 1, which avoids a division by zero and a
        // scale of 0.
        if (lastSpread > 0.0f && spread > 0.0f) scale = spread / lastSpread;
    }
    if (wheelSensitivity != 0.0f) {
        const float wheel = Input::mouseScrollDelta().y;
        // At a sensitivity of 0.1, a wheel value of 2 gives 0.9 * 0.9 = 0.81 and -1 gives 1 / 0.9,
        // about 1.11.
        if (wheel != 0.0f) scale *= Mathf::Pow(1.0f - wheelSensitivity, wheel);
    }
    return scale;
}

// Averages the signed turn of each finger about the group's centre. Each frame's positions are
// taken relative to that frame's own centre, so sliding the whole group adds no twist.
float Gestures::GetTwistDegrees(const std::vector<Finger*>& fingers) {
    if (fingers.size() < 2) return 0.0f;
    const Vector2 center = GetScreenCenter(fingers);
    const Vector2 lastCenter = GetLastScreenCenter(fingers);
    float sum = 0.0f;
    int counted = 0;
    for (const Finger* f : fingers) {
        const Vector2 now = f->screenPosition - center;
        const Vector2 last = f->lastScreenPosition - lastCenter;
        // A finger exactly on the centre has no direction, so it is left out of the sum and the
        // count.
        if (now.sqrMagnitude() == 0.0f || last.sqrMagnitude() == 0.0f) continue;
        sum += Vector2::SignedAngle(last, now);
        ++counted;
    }
    return counted > 0 ? sum / static_cast<float>(counted) : 0.0f;
}

bool Gestures::IsOverGui(Vector2 screenPosition, int32_t fingerIndex) {
    const auto& query = S().overGui;
    return query ? query(screenPosition, fingerIndex) : DefaultOverGui(screenPosition, fingerIndex);
}

void Gestures::SetDefaultOverGuiQuery(OverGuiFunction query) { DefaultQuery() = query; }

void Gestures::SetOverGuiQuery(std::function<bool(Vector2, int32_t)> query) {
    S().overGui = std::move(query);
}

float Gestures::tapThreshold() { return S().tapThreshold; }
float Gestures::swipeThreshold() { return S().swipeThreshold; }
float Gestures::longPressThreshold() { return S().longPressThreshold; }
bool Gestures::useMouse() { return S().useMouse; }
void Gestures::SetUseMouse(bool value) { S().useMouse = value; }

void Gestures::SetTapThreshold(float seconds) {
    // The negated comparison also rejects NaN, which fails it.
    if (!(seconds >= 0.0f) || !std::isfinite(seconds))
        throw ArgumentException("The tap threshold must be zero or more");
    S().tapThreshold = seconds;
}

void Gestures::SetSwipeThreshold(float pixels) {
    if (!(pixels >= 0.0f) || !std::isfinite(pixels))
        throw ArgumentException("The swipe threshold must be zero or more");
    S().swipeThreshold = pixels;
}

void Gestures::SetLongPressThreshold(float seconds) {
    // Zero is refused here, unlike for the other thresholds: with an age of 0 a finger would count
    // as held long on the frame it goes down.
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
        throw ArgumentException("The long-press threshold must be above zero");
    }
    S().longPressThreshold = seconds;
}

void Gestures::Update() {
    auto& s = S();
    const float now = Time::unscaledTime();
    const float dt = Time::unscaledDeltaTime();

    // Fingers that lifted last frame are done; the others roll over to a new frame.
    for (Finger* f : s.active)
        if (!f->set) s.spare.push_back(f);
    // Must happen before ReadInput: a new touch that reuses the index would otherwise be matched
    // to the lifted finger by FindFinger.
    std::erase_if(s.active, [](const Finger* f) { return !f->set; });
    for (Finger* f : s.active) {
        f->lastSet = f->set;
        f->lastScreenPosition = f->screenPosition;
        f->tap = f->swipe = false;
        f->seen_ = false;
    }

    ReadInput();
    // A finger the input no longer reports (its touch vanished, the mouse gave way to touches)
    // lifts where it was.
    for (Finger* f : s.active)
        if (!f->seen_) f->set = false;

    const std::vector<Finger*> fingers = s.active;  // handlers may read the list
    for (Finger* f : fingers) {
        if (f->Down()) {
            f->age = 0.0f;
            f->startScreenPosition = f->screenPosition;
            // Set before the events, because handlers such as FingerDownOnObject::HandleDown read
            // it.
            f->startedOverGui = IsOverGui(f->screenPosition, f->index);
        } else {
            f->age += dt;
        }
        // Once set, the mark stays for the rest of the touch, so a finger that travels far and
        // returns is neither a tap nor a long press.
        if (f->SwipeScreenDelta().magnitude() > s.swipeThreshold) f->movedFar_ = true;

        if (f->Down()) OnFingerDown.InvokeSafely(f);
        if (f->set) OnFingerUpdate.InvokeSafely(f);
        if (f->set && !f->old && !f->movedFar_ && f->age >= s.longPressThreshold) {
            f->old = true;
            OnFingerOld.InvokeSafely(f);
        }
        if (f->Up()) {
            // A finger held longer than this raises neither tap nor swipe on lifting, just
            // OnFingerUp.
            if (f->age <= s.tapThreshold) {
                if (!f->movedFar_) {
                    // The pause runs from the last tap's lift to this touch's start, not to its
                    // lift. With a lift at 1.00 and a new finger from 1.10 to 1.20, age is 0.10
                    // and the pause 0.10, within 0.2, so the count becomes 2. The initial minus
                    // infinity makes the pause infinite, so the first tap counts 1.
                    const float downTime = now - f->age;
                    const bool again =
                        downTime - s.lastTapTime <= s.tapThreshold &&
                        Vector2::Distance(s.lastTapPosition, f->screenPosition) <= s.swipeThreshold;
                    f->tapCount = again ? s.lastTapCount + 1 : 1;
                    f->tap = true;
                    s.lastTapTime = now;
                    s.lastTapPosition = f->screenPosition;
                    s.lastTapCount = f->tapCount;
                    OnFingerTap.InvokeSafely(f);
                } else {
                    f->swipe = true;
                    OnFingerSwipe.InvokeSafely(f);
                }
            }
            OnFingerUp.InvokeSafely(f);
        }
    }

    const std::vector<Finger*> down = GetFingers(false, false);
    if (!down.empty()) OnGesture.InvokeSafely(down);
    const std::vector<Finger*> pinching = GetFingers(true, false);
    if (pinching.size() >= 2) {
        // No wheel sensitivity is passed, so the mouse wheel does not raise OnPinch.
        const float scale = GetPinchScale(pinching);
        if (scale != 1.0f) OnPinch.InvokeSafely(scale);
    }
}

void Gestures::Reset() {
    auto& s = S();
    s.active.clear();
    s.spare.clear();
    // Destroys the fingers, so pointers to them held elsewhere dangle after Reset.
    s.pool.clear();
    s.overGui = nullptr;
    s.tapThreshold = 0.2f;
    s.swipeThreshold = 100.0f;
    s.longPressThreshold = 0.5f;
    s.useMouse = true;
    s.lastTapTime = -std::numeric_limits<float>::infinity();
    s.lastTapCount = 0;
    OnFingerDown.Clear();
    OnFingerUpdate.Clear();
    OnFingerUp.Clear();
    OnFingerTap.Clear();
    OnFingerSwipe.Clear();
    OnFingerOld.Clear();
    OnGesture.Clear();
    OnPinch.Clear();
}

}  // namespace engine::input
