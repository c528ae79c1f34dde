/*
 * Handle takes one SDL event at a time, updates a small drag state and queues touches, keys, text
 * and scrolling through Input's Feed calls. Mouse positions pass through ToScreen, which relies on
 * SetWindowSize having been given the window's current size. A left press settles whether the drag
 * is one finger or a pinch, and later motion and release events follow that choice even if Ctrl
 * changes. Focus and minimise events go straight to Application, not through the queue.
 */
#include "engine/input/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/base/ResetRegistry.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Application.h"

namespace engine::input {

namespace {

// At most one of mouseDown and pinching is true, because a press is ignored while either is set.
// This keeps Handle from beginning a finger that is already down, which is an ArgumentException in
// Input.
struct State {
    // Zero until SetWindowSize is called; ToScreen then takes the window to be as large as the
    // screen.
    int windowWidth = 0;
    int windowHeight = 0;
    bool mouseDown = false;  // the left button is the mouse finger
    bool pinching = false;   // Ctrl+drag
    Vector2 pinchCentre;
    Vector2 pinchStart;
};

State& S() {
    static State s;
    return s;
}

const engine::AutoReset kReset{engine::QualifiedTypeName<engine::input::SdlInput>(),
                               [] { SdlInput::Reset(); }};

// Letters and digits pass straight through, since SDL and KeyCode both use the ASCII code: SDLK_a
// and KeyCode::A are 97. Keys with no counterpart give None, which Handle drops.
KeyCode MapKey(SDL_Keycode k) {
    if ((k >= SDLK_a && k <= SDLK_z) || (k >= SDLK_0 && k <= SDLK_9)) return static_cast<KeyCode>(k);
    switch (k) {
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_PAUSE:
            return KeyCode::Pause;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_QUOTE:
            return KeyCode::Quote;
        case SDLK_COMMA:
            return KeyCode::Comma;
        case SDLK_MINUS:
            return KeyCode::Minus;
        case SDLK_PERIOD:
            return KeyCode::Period;
        case SDLK_SLASH:
            return KeyCode::Slash;
        case SDLK_SEMICOLON:
            return KeyCode::Semicolon;
        case SDLK_EQUALS:
            return KeyCode::Equals;
        case SDLK_LEFTBRACKET:
            return KeyCode::LeftBracket;
        case SDLK_BACKSLASH:
            return KeyCode::Backslash;
        case SDLK_RIGHTBRACKET:
            return KeyCode::RightBracket;
        case SDLK_BACKQUOTE:
            return KeyCode::BackQuote;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_KP_ENTER:
            return KeyCode::KeypadEnter;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_INSERT:
            return KeyCode::Insert;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_MENU:
            return KeyCode::Menu;
        default:
            break;
    }
    // F1 to F12 are consecutive in both numberings, so the offset carries over: SDLK_F5 lies 4
    // past SDLK_F1 and gives 282 + 4 = 286.
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (k - SDLK_KP_1));
    // SDL numbers keypad 0 after keypad 9, so it can't share the offset used for 1 to 9.
    if (k == SDLK_KP_0) return KeyCode::Keypad0;
    return KeyCode::None;
}

void PinchTo(Vector2 centre, float halfSpan) {
    Input::FeedTouchMove(SdlInput::kPinchFingerA, centre - Vector2(halfSpan, 0));
    Input::FeedTouchMove(SdlInput::kPinchFingerB, centre + Vector2(halfSpan, 0));
}

void BeginPinch(Vector2 centre) {
    Input::FeedTouchBegin(SdlInput::kPinchFingerA, centre - Vector2(SdlInput::kPinchHalfSpan, 0));
    Input::FeedTouchBegin(SdlInput::kPinchFingerB, centre + Vector2(SdlInput::kPinchHalfSpan, 0));
}

void EndPinch() {
    Input::FeedTouchEnd(SdlInput::kPinchFingerA);
    Input::FeedTouchEnd(SdlInput::kPinchFingerB);
}

}  // namespace

void SdlInput::SetWindowSize(int width, int height) {
    S().windowWidth = width;
    S().windowHeight = height;
}

// Scales window points to screen pixels and flips the y axis. With a 400 x 300 window on an 800 x
// 600 screen, the top-left point (0, 0) becomes (0.5 * 2, 600 - 0.5 * 2) = (1, 599).
Vector2 SdlInput::ToScreen(int x, int y) {
    const float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
    const float ww = S().windowWidth > 0 ? static_cast<float>(S().windowWidth) : sw;
    const float wh = S().windowHeight > 0 ? static_cast<float>(S().windowHeight) : sh;
    // Pixel centres, counted from the bottom.
    return {(static_cast<float>(x) + 0.5f) * sw / ww, sh - (static_cast<float>(y) + 0.5f) * sh / wh};
}

// True means the event needs no further handling, even when it fed nothing, as for a right click
// or an unmapped key.
bool SdlInput::Handle(const SDL_Event& e) {
    State& s = S();
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // SDL also makes mouse events out of real touches, marked SDL_TOUCH_MOUSEID; dropping
            // them keeps a touch from driving the mouse finger.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
            if (s.mouseDown || s.pinching) return true;
            if ((SDL_GetModState() & KMOD_CTRL) != 0) {
                s.pinching = true;
                s.pinchCentre = s.pinchStart = ToScreen(e.button.x, e.button.y);
                BeginPinch(s.pinchCentre);
            } else {
                s.mouseDown = true;
                Input::FeedTouchBegin(kMouseFinger, ToScreen(e.button.x, e.button.y));
            }
            return true;
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            const Vector2 at = ToScreen(e.motion.x, e.motion.y);
            // The spread is measured from the press, not from the last event, so it does not build
            // up. Dragging 100 pixels up gives a factor of 1.5 and a half span of 120; the clamp
            // keeps the half span between 8 and 800, so the fingers never meet or cross.
            if (s.pinching) {
                // Dragging up spreads the fingers (zoom in), down brings them together.
                const float factor = std::clamp(1.0f + (at.y - s.pinchStart.y) / 200.0f, 0.1f, 10.0f);
                PinchTo(s.pinchCentre, kPinchHalfSpan * factor);
            } else if (s.mouseDown) {
                Input::FeedTouchMove(kMouseFinger, at);
            } else {
                Input::FeedMousePosition(at);
            }
            return true;
        }
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
            if (s.pinching) {
                s.pinching = false;
                EndPinch();
            } else if (s.mouseDown) {
                s.mouseDown = false;
                Input::FeedTouchEnd(kMouseFinger, ToScreen(e.button.x, e.button.y));
            }
            return true;
        case SDL_MOUSEWHEEL: {
            // A wheel pinch during a Ctrl+drag would begin the same two fingers again, and during
            // a press it would add them to the finger already held.
            if (s.mouseDown || s.pinching || e.wheel.y == 0) return true;
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            const Vector2 centre = ToScreen(x, y);
            float factor = 1.0f;
            // Notches multiply: 3 give 1.331 and a half span of about 106 pixels, -3 the inverse
            // and about 60. The cap of 10 limits one event to a factor of about 2.59 either way.
            for (int i = 0; i < std::min(std::abs(e.wheel.y), 10); ++i) factor *= kWheelStep;
            if (e.wheel.y < 0) factor = 1.0f / factor;
            // A whole pinch per notch: down, spread, up (the input queue plays it over frames).
            BeginPinch(centre);
            PinchTo(centre, kPinchHalfSpan * factor);
            EndPinch();
            Input::FeedMouseScroll({static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)});
            return true;
        }
        case SDL_KEYDOWN: {
            // Auto-repeat is dropped so a held key goes down once. Backspace passes, but its
            // repeats feed only text, so holding it goes on deleting in a text field.
            if (e.key.repeat != 0 && e.key.keysym.sym != SDLK_BACKSPACE) return true;
            const KeyCode key = MapKey(e.key.keysym.sym);
            if (key == KeyCode::None) return true;
            if (e.key.repeat == 0) Input::FeedKeyDown(key);
            // Text fields read editing keys from the typed text.
            if (key == KeyCode::Backspace) Input::FeedText("\b");
            if ((key == KeyCode::Return || key == KeyCode::KeypadEnter) && e.key.repeat == 0)
                Input::FeedText("\n");
            return true;
        }
        case SDL_KEYUP: {
            const KeyCode key = MapKey(e.key.keysym.sym);
            if (key != KeyCode::None) Input::FeedKeyUp(key);
            return true;
        }
        case SDL_TEXTINPUT:
            Input::FeedText(e.text.text);
            return true;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    Application::SimulateFocus(true);
                    return true;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // A drag that leaves with the focus ends there, as a finger lifted.
                    if (s.mouseDown) Input::FeedTouchCancel(kMouseFinger);
                    if (s.pinching) EndPinch();
                    // With both flags cleared, a button release that arrives later feeds nothing
                    // and the next press starts afresh.
                    s.mouseDown = s.pinching = false;
                    Application::SimulateFocus(false);
                    return true;
                case SDL_WINDOWEVENT_MINIMIZED:
                    Application::SimulatePause(true);
                    return true;
                case SDL_WINDOWEVENT_RESTORED:
                    // SDL also reports a restore when a maximised window returns to normal size,
                    // which must not resume an application that was not paused.
                    if (Application::isPaused()) Application::SimulatePause(false);
                    return true;
                default:
                    return false;
            }
        default:
            return false;
    }
}

// The window size goes back to zero as well, so SetWindowSize has to be called again if window and
// screen sizes differ.
void SdlInput::Reset() { S() = State{}; }

}  // namespace engine::input
