/*
 * Checks the bridge from SDL events to the engine's input and application state. The helpers build
 * events and push them onto SDL's queue; Frame drains that queue into SdlInput::Handle and runs
 * one engine frame, after which the tests read Input or Application. Events pushed before the same
 * Frame reach the bridge together, yet a touch still changes phase over several frames, so some
 * tests run extra frames before they check that it has gone.
 */
#include "engine/input/SdlInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Application.h"
#include "engine/testing/EngineTest.h"

namespace engine::input {
namespace {

// Events go through SDL's own queue (SDL_PushEvent, then polled), as the window's would.
class SdlInputTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // The queue belongs to the process, so events left from earlier work would otherwise be
        // polled by the first Frame.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        Screen::SetResolution(540, 960);
        // Window and screen start at the same size, which makes one window point one screen pixel.
        // A test that needs scaling sets another window size.
        SdlInput::SetWindowSize(540, 960);
    }
    void TearDown() override {
        // The modifier state is global to SDL. The pinch test leaves Ctrl set, and without this
        // reset a later press would start a pinch.
        SDL_SetModState(KMOD_NONE);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        EngineTest::TearDown();
    }
    // SDL copies the event into its queue, so passing the address of a local is fine. A result of
    // 1 means queued; 0 means that a filter dropped it.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            // The left button is marked as held on every motion built here, even with no press
            // before it. The bridge is expected to begin a finger from the button event, not from
            // this mask.
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        Push(e);
    }
    static void Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.repeat = repeat ? 1 : 0;
        Push(e);
    }
    static void Window(SDL_WindowEventID what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(what);
        Push(e);
    }
    // Polls SDL's queue into the bridge, then runs a frame.
    void Frame() {
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0) SdlInput::Handle(e);
        Step();
    }
    static float Span() {
        // Gives 0 unless exactly two touches exist, so 0 also means that no pinch is under way.
        const auto& t = Input::touches();
        return t.size() == 2 ? (t[0].position - t[1].position).magnitude() : 0.0f;
    }
};

TEST_F(SdlInputTest, TheLeftButtonIsOneFingerInScreenPixels) {
    // A window drawn at half the screen's size: window points scale up, y turns over.
    SdlInput::SetWindowSize(270, 480);
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 40);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, SdlInput::kMouseFinger);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // The centre of the window point is what gets scaled, here by 2: x is (10 + 0.5) * 2 = 21, and
    // y is 960 - (40 + 0.5) * 2 = 879.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(21, 879));
    EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "the finger drives the mouse, as on a phone";

    Mouse(SDL_MOUSEMOTION, 60, 40);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(100, 0));

    Mouse(SDL_MOUSEBUTTONUP, 60, 40);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    // Moving with no button held is only a pointer position.
    Mouse(SDL_MOUSEMOTION, 100, 100);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Vector2(Input::mousePosition()), Vector2(201, 759));
}

TEST_F(SdlInputTest, KeysEscapeAndTypedText) {
    Key(SDL_KEYDOWN, SDLK_ESCAPE);
    Key(SDL_KEYDOWN, SDLK_a);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape)) << "Escape is the back key";
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
    Key(SDL_KEYDOWN, SDLK_ESCAPE, true);  // held: no second press
    Key(SDL_KEYUP, SDLK_ESCAPE);
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "h\xC3\xBC\xE2\x82\xAC", sizeof text.text.text);  // "hü€"
    Push(text);
    Key(SDL_KEYDOWN, SDLK_BACKSPACE);
    Key(SDL_KEYDOWN, SDLK_BACKSPACE, true);  // a held backspace keeps deleting
    Key(SDL_KEYDOWN, SDLK_RETURN);
    Frame();
    // Backspace and Return join the typed text as control characters in event order. A repeated
    // Backspace adds a second one, unlike the repeated Escape above, which gives no new key down.
    EXPECT_EQ(Input::inputString(), "h\xC3\xBC\xE2\x82\xAC\b\b\n");
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
}

TEST_F(SdlInputTest, WheelAndCtrlDragPinchWithTwoFingers) {
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    Push(wheel);
    float first = 0, widest = 0;
    // Five frames cover the whole pinch: the fingers appear, spread and vanish. The first non-zero
    // span is the starting width, and the largest is compared with that width times the wheel step
    // squared.
    for (int i = 0; i < 5; ++i) {
        Frame();
        if (first == 0) first = Span();
        widest = std::max(widest, Span());
    }
    EXPECT_FLOAT_EQ(first, 2 * SdlInput::kPinchHalfSpan);
    EXPECT_NEAR(widest, first * SdlInput::kWheelStep * SdlInput::kWheelStep, 0.01f)
        << "two notches spread the fingers";
    EXPECT_EQ(Input::touchCount(), 0) << "the pinch ends by itself";

    // Pushing a key event would not change SDL's modifier state, so Ctrl is set directly.
    SDL_SetModState(KMOD_LCTRL);
    Mouse(SDL_MOUSEBUTTONDOWN, 270, 480);
    Frame();
    ASSERT_EQ(Input::touchCount(), 2) << "Ctrl+press starts a pinch, not a finger";
    const float start = Span();
    Mouse(SDL_MOUSEMOTION, 270, 580);  // down the window: fingers come together
    Frame();
    EXPECT_LT(Span(), start);
    Mouse(SDL_MOUSEBUTTONUP, 270, 580);
    Frame();
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlInputTest, WindowFocusAndMinimiseAreTheApplicationsFocusAndPause) {
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Frame();
    EXPECT_FALSE(Application::isFocused());
    Frame();  // the press, then its cancel, each in a frame of its own
    Frame();
    EXPECT_EQ(Input::touchCount(), 0) << "a drag that loses the focus is cancelled";
    Window(SDL_WINDOWEVENT_MINIMIZED);
    Frame();
    EXPECT_TRUE(Application::isPaused());
    Window(SDL_WINDOWEVENT_RESTORED);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    Frame();
    EXPECT_FALSE(Application::isPaused());
    EXPECT_TRUE(Application::isFocused());
}

}  // namespace
}  // namespace engine::input
