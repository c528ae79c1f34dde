#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"

// The device's raw input as game code polls it: keys, mouse buttons and touches, each as they
// stood at this frame's input stage. Nothing changes in the middle of a frame: what the front
// end or a test feeds (Input::Feed...) is queued and applied at the next input stage, in the
// order fed. Two changes of the same key, button or finger never collapse into one frame: a
// press and a release fed together show as down this frame and up the next, so a one-frame
// press is never lost.
//
// Positions are screen pixels with the origin at the bottom-left corner (Screen::width() x
// Screen::height()).
//
// As on a phone, the first touch also drives mouse button 0 and mousePosition
// (simulateMouseWithTouches, on by default). Pointer handling that reads both should use the
// touches while touchCount() > 0 and the mouse otherwise, so one finger is one pointer.
namespace engine::input {

// Values follow the usual key numbering (printable keys are their lower-case ASCII code).
enum class KeyCode : int32_t {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Clear = 12,
    Return = 13,
    Pause = 19,
    Escape = 27,  // the back key of a phone
    Space = 32,
    Quote = 39,
    Comma = 44,
    Minus = 45,
    Period = 46,
    Slash = 47,
    Alpha0 = 48,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Semicolon = 59,
    Equals = 61,
    LeftBracket = 91,
    Backslash = 92,
    RightBracket = 93,
    BackQuote = 96,
    A = 97,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Delete = 127,
    Keypad0 = 256,
    Keypad1,
    Keypad2,
    Keypad3,
    Keypad4,
    Keypad5,
    Keypad6,
    Keypad7,
    Keypad8,
    Keypad9,
    KeypadEnter = 271,
    UpArrow = 273,
    DownArrow = 274,
    RightArrow = 275,
    LeftArrow = 276,
    Insert = 277,
    Home = 278,
    End = 279,
    PageUp = 280,
    PageDown = 281,
    F1 = 282,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    RightShift = 303,
    LeftShift = 304,
    RightControl = 305,
    LeftControl = 306,
    RightAlt = 307,
    LeftAlt = 308,
    Menu = 319,
    Mouse0 = 323,
    Mouse1,
    Mouse2,
};

// The key's name as the engine writes it ("Escape", "A", "Alpha1", "F5"); "None" for unknown.
std::string_view KeyName(KeyCode key);

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen this frame. A touch stays listed for the frame of its Ended or
// Canceled phase and is gone the frame after.
struct Touch {
    int32_t fingerId = 0;
    Vector2 position;        // screen pixels, origin bottom-left
    Vector2 rawPosition;     // where it went down
    Vector2 deltaPosition;   // moved since the last frame
    float deltaTime = 0.0f;  // seconds since its last change
    int32_t tapCount = 1;    // quick taps on the same spot count up
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // ---- keys ----
    static bool GetKey(KeyCode key);      // held
    static bool GetKeyDown(KeyCode key);  // went down this frame, and nobody consumed it
    static bool GetKeyUp(KeyCode key);    // went up this frame
    static bool anyKey();                 // some key or mouse button is held
    static bool anyKeyDown();             // some key or mouse button went down this frame
    // Text typed this frame, UTF-8 ("\b" for a backspace, "\n" for return), for text fields.
    static const std::string& inputString();

    // One press of the back key does one thing: whoever acts on a key-down consumes it, and
    // from then on this frame GetKeyDown answers false for everybody else. IsKeyConsumed lets
    // a reader tell "nothing pressed" from "pressed, but already handled".
    static void ConsumeKey(KeyCode key);
    static bool IsKeyConsumed(KeyCode key);

    // ---- mouse (0 left, 1 right, 2 middle) ----
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();  // z is 0
    static Vector2 mouseScrollDelta();
    static bool mousePresent();

    // ---- touches ----
    static int touchCount();
    // ArgumentOutOfRangeException outside 0 .. touchCount() - 1.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    static bool touchSupported() { return true; }
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);  // off: only the first finger is seen
    static bool simulateMouseWithTouches();
    static void SetSimulateMouseWithTouches(bool enabled);

    // ---- feeding (front end and tests), applied at the next input stage ----
    static void FeedKeyDown(KeyCode key);
    static void FeedKeyUp(KeyCode key);
    // Down now, up one frame later.
    static void FeedKeyPress(KeyCode key);
    static void FeedText(std::string_view utf8);
    static void FeedMousePosition(Vector2 screenPosition);
    static void FeedMouseButton(int button, bool down);
    static void FeedMouseScroll(Vector2 delta);
    // A finger id already down is an ArgumentException for Begin; unknown ids are ignored by
    // Move/End/Cancel (a front end may report the end of a touch it never began).
    static void FeedTouchBegin(int32_t fingerId, Vector2 screenPosition);
    static void FeedTouchMove(int32_t fingerId, Vector2 screenPosition);
    static void FeedTouchEnd(int32_t fingerId);
    static void FeedTouchEnd(int32_t fingerId, Vector2 screenPosition);
    static void FeedTouchCancel(int32_t fingerId);
    // True while fed events wait for an input stage.
    static bool HasPendingInput();

    // Applies the queue; the engine's input stage calls it once per frame.
    static void Update();
    // Puts Update and the gesture layer in the frame (engine::RegisterModules does, once).
    static void RegisterFrameStages();
    // Nothing held, nothing queued, default options.
    static void Reset();
};

}  // namespace engine::input
