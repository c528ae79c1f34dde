/*
 * Queues fed device events and turns them into a per-frame picture of keys, mouse, text and
 * touches. The Feed functions leave that picture alone; Update, run at the start of the input
 * stage, clears the previous frame's one-frame values, then hands queued events in order to Apply
 * until one must wait, and the rest stay for later frames. After that a touch may drive the left
 * mouse button, and the touch list is copied out for readers. All of this lives in one State,
 * which the query functions read until the next Update.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <variant>

#include "engine/base/Exceptions.h"
#include "engine/base/ResetRegistry.h"
#include "engine/input/Gestures.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"

namespace engine::input {
namespace {

constexpr int kKeySlots = 512;
constexpr int kMouseButtons = 7;
// Two touches count as taps of one multi-tap when the second begins this soon after the first
// ended, this close to it.
constexpr float kMultiTapSeconds = 0.3f;
constexpr float kMultiTapPixels = 100.0f;

// held lasts across frames; down and up mark a change and are cleared by the next Update.
struct ButtonState {
    bool held = false;
    bool down = false;
    bool up = false;
};

struct KeyEvent {
    KeyCode key;
    bool down;
};
struct MouseButtonEvent {
    int button;
    bool down;
};
struct MouseMoveEvent {
    Vector2 position;
};
struct ScrollEvent {
    Vector2 delta;
};
struct TextEvent {
    std::string text;
};
enum class TouchAction { Begin, Move, End, Cancel };
struct TouchEvent {
    TouchAction action;
    int32_t fingerId;
    Vector2 position;
    bool hasPosition;
};
using Event = std::variant<KeyEvent, MouseButtonEvent, MouseMoveEvent, ScrollEvent, TextEvent, TouchEvent>;

struct TouchRecord {
    Touch touch;
    // Unscaled time at which the touch last began, moved, ended or was cancelled; deltaTime is
    // measured from it.
    float lastChange = 0.0f;
};

struct State {
    std::array<ButtonState, kKeySlots> keys{};
    std::array<ButtonState, kMouseButtons> mouse{};
    // Some key or button went down or up since the last frame began (most frames none does, and
    // the key table is long).
    bool edges = false;
    std::unordered_set<int32_t> consumed;
    std::string text;
    Vector2 mousePosition;
    Vector2 scroll;
    std::vector<TouchRecord> touches;
    // Copies of the Touch part of touches, rebuilt at the end of Update, and what callers read.
    std::vector<Touch> touchView;
    std::vector<Event> pending;
    // Fingers that are down once the queue is applied, so a second Begin is caught when fed.
    std::unordered_set<int32_t> fedDown;
    bool multiTouch = true;
    bool simulateMouse = true;
    std::optional<int32_t> primaryFinger;  // the touch that drives the mouse
    // Last ended touch, for tap counts.
    bool hasLastTap = false;
    Vector2 lastTapPosition;
    float lastTapTime = 0.0f;
    int32_t lastTapCount = 0;
};

State& S() {
    static State state;
    return state;
}

// Maps codes outside 1 to 511 to slot 0. Apply drops events for that slot, so its state stays
// false and a query for an unknown key answers false instead of reading past the table.
int KeySlot(KeyCode key) {
    int v = static_cast<int>(key);
    return (v > 0 && v < kKeySlots) ? v : 0;
}

int MouseSlot(int button) {
    if (button < 0 || button >= kMouseButtons) {
        throw ArgumentOutOfRangeException("Invalid mouse button index: " + std::to_string(button));
    }
    return button;
}

// A mouse button asked for through its key code.
int MouseOfKey(KeyCode key) {
    int v = static_cast<int>(key);
    int first = static_cast<int>(KeyCode::Mouse0);
    return (v >= first && v < first + 3) ? v - first : -1;
}

TouchRecord* FindTouch(int32_t id) {
    for (auto& t : S().touches)
        if (t.touch.fingerId == id) return &t;
    return nullptr;
}

void RebuildView() {
    auto& s = S();
    s.touchView.clear();
    for (const auto& t : s.touches) s.touchView.push_back(t.touch);
}

// Acts on real changes only: a second down for a held key, as key repeat sends, marks no new
// press.
void Press(ButtonState& b, bool down) {
    if (down && !b.held) {
        b.held = true;
        b.down = true;
        S().edges = true;
    } else if (!down && b.held) {
        b.held = false;
        b.up = true;
        S().edges = true;
    }
}

// What one event changes, so two changes of the same thing wait for separate frames.
struct Channels {
    std::unordered_set<int32_t> keys;
    std::unordered_set<int32_t> buttons;
    std::unordered_set<int32_t> fingersPhase;  // began or ended this frame
    std::unordered_set<int32_t> fingersMoved;
};

// False when the event must wait for the next frame.
bool Apply(const Event& event, Channels& ch) {
    auto& s = S();
    const float now = Time::unscaledTime();
    if (const auto* k = std::get_if<KeyEvent>(&event)) {
        int slot = KeySlot(k->key);
        if (slot == 0) return true;
        if (ch.keys.contains(slot)) return false;
        ButtonState& b = s.keys[static_cast<size_t>(slot)];
        // An event that changes nothing does not take the channel: for a held key, a repeated down
        // followed by an up still releases it in this frame.
        if (b.held != k->down) {
            Press(b, k->down);
            ch.keys.insert(slot);
        }
        return true;
    }
    if (const auto* m = std::get_if<MouseButtonEvent>(&event)) {
        if (ch.buttons.contains(m->button)) return false;
        ButtonState& b = s.mouse[static_cast<size_t>(m->button)];
        if (b.held != m->down) {
            Press(b, m->down);
            ch.buttons.insert(m->button);
        }
        return true;
    }
    if (const auto* mm = std::get_if<MouseMoveEvent>(&event)) {
        // Moves take no channel, so the last one wins within a frame. One queued behind a refused
        // release waits with it, which keeps the pointer at the place of the press.
        s.mousePosition = mm->position;
        return true;
    }
    if (const auto* sc = std::get_if<ScrollEvent>(&event)) {
        s.scroll += sc->delta;
        return true;
    }
    if (const auto* tx = std::get_if<TextEvent>(&event)) {
        s.text += tx->text;
        return true;
    }
    const auto& t = std::get<TouchEvent>(event);
    // A finger that began or ended in this frame accepts nothing more until the next, so its Began
    // or Ended phase is not overwritten before readers see it.
    if (ch.fingersPhase.contains(t.fingerId)) return false;
    TouchRecord* rec = FindTouch(t.fingerId);
    switch (t.action) {
        case TouchAction::Begin: {
            if (rec != nullptr) return true;  // refused when fed; cannot happen
            // With multi-touch off, a second finger is dropped while any touch is listed, one that
            // ended this frame included. Its later moves and lift find no record and are ignored.
            if (!s.multiTouch && !s.touches.empty()) return true;
            TouchRecord r;
            r.touch.fingerId = t.fingerId;
            r.touch.position = t.position;
            r.touch.rawPosition = t.position;
            r.touch.phase = TouchPhase::Began;
            r.touch.tapCount = 1;
            // After a touch with count 1 ended at 2.0, a new one at 2.2 within 100 pixels gets 2;
            // at 2.4 it would get 1. However long the earlier touch was held, its lift counts
            // here, but a cancelled touch does not.
            if (s.hasLastTap && now - s.lastTapTime <= kMultiTapSeconds &&
                Vector2::Distance(s.lastTapPosition, t.position) <= kMultiTapPixels) {
                r.touch.tapCount = s.lastTapCount + 1;
            }
            r.lastChange = now;
            s.touches.push_back(r);
            ch.fingersPhase.insert(t.fingerId);
            return true;
        }
        case TouchAction::Move: {
            if (rec == nullptr) return true;
            Touch& touch = rec->touch;
            // A move to the same point leaves the phase and times untouched, so a resting finger
            // still reads as Stationary.
            if (t.position == touch.position) return true;
            // Adds up over the frame: moves from x = 0 to 10 and on to 15 leave a delta of 15.
            touch.deltaPosition += t.position - touch.position;
            touch.position = t.position;
            touch.phase = TouchPhase::Moved;
            touch.deltaTime = now - rec->lastChange;
            rec->lastChange = now;
            ch.fingersMoved.insert(t.fingerId);
            return true;
        }
        case TouchAction::End:
        case TouchAction::Cancel: {
            if (rec == nullptr) return true;
            Touch& touch = rec->touch;
            if (t.hasPosition) {
                touch.deltaPosition += t.position - touch.position;
                touch.position = t.position;
            }
            touch.phase = t.action == TouchAction::End ? TouchPhase::Ended : TouchPhase::Canceled;
            touch.deltaTime = now - rec->lastChange;
            rec->lastChange = now;
            if (t.action == TouchAction::End) {
                s.hasLastTap = true;
                s.lastTapPosition = touch.position;
                s.lastTapTime = now;
                s.lastTapCount = touch.tapCount;
            }
            ch.fingersPhase.insert(t.fingerId);
            return true;
        }
    }
    return true;
}

// Lets one touch act as the left mouse button. The first touch found in its Began phase becomes
// primary and keeps the role until it lifts or is cancelled; other fingers leave the mouse alone.
// Fingers already down when it lifts do not take over, since they are past Began.
void SimulateMouse() {
    auto& s = S();
    if (!s.simulateMouse) return;
    const TouchRecord* primary = s.primaryFinger ? FindTouch(*s.primaryFinger) : nullptr;
    if (primary == nullptr) {
        s.primaryFinger.reset();
        for (const auto& r : s.touches) {
            if (r.touch.phase == TouchPhase::Began) {
                primary = &r;
                s.primaryFinger = r.touch.fingerId;
                break;
            }
        }
    }
    if (primary == nullptr) return;
    // Runs after the queue is applied, so the touch overrides a mouse position fed for the same
    // frame.
    s.mousePosition = primary->touch.position;
    ButtonState& left = s.mouse[0];
    switch (primary->touch.phase) {
        case TouchPhase::Began:
            Press(left, true);
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            Press(left, false);
            s.primaryFinger.reset();
            break;
        default:
            break;
    }
}

void Queue(Event event) { S().pending.push_back(std::move(event)); }

const AutoReset kReset{engine::QualifiedTypeName<engine::input::Input>(), [] { Input::Reset(); }};

}  // namespace

// Registered with Input, so that any program that reads or feeds input also runs the gesture
// layer.
void Input::RegisterFrameStages() {
    // First thing of the input stage, so pointer handling and gestures read this frame's state.
    Engine::AddFrameStage(
        FrameStage::Input, engine::QualifiedTypeName<engine::input::Input>(), [] { Input::Update(); }, -1000);
    // After the interface's pointer events, so the interface has its say first.
    Engine::AddFrameStage(
        FrameStage::PointerEvents, engine::QualifiedTypeName<engine::input::Gestures>(),
        [] { Gestures::Update(); }, 100);
}

// The table is built on the first call and kept, so the returned view stays valid. Codes without
// an entry give "None".
std::string_view KeyName(KeyCode key) {
    static const std::unordered_map<int32_t, std::string> names = [] {
        std::unordered_map<int32_t, std::string> n{
            {8, "Backspace"},     {9, "Tab"},          {12, "Clear"},       {13, "Return"},
            {19, "Pause"},        {27, "Escape"},      {32, "Space"},       {39, "Quote"},
            {44, "Comma"},        {45, "Minus"},       {46, "Period"},      {47, "Slash"},
            {59, "Semicolon"},    {61, "Equals"},      {91, "LeftBracket"}, {92, "Backslash"},
            {93, "RightBracket"}, {96, "BackQuote"},   {127, "Delete"},     {271, "KeypadEnter"},
            {273, "UpArrow"},     {274, "DownArrow"},  {275, "RightArrow"}, {276, "LeftArrow"},
            {277, "Insert"},      {278, "Home"},       {279, "End"},        {280, "PageUp"},
            {281, "PageDown"},    {303, "RightShift"}, {304, "LeftShift"},  {305, "RightControl"},
            {306, "LeftControl"}, {307, "RightAlt"},   {308, "LeftAlt"},    {319, "Menu"},
            {323, "Mouse0"},      {324, "Mouse1"},     {325, "Mouse2"},
        };
        // Codes 48 to 57 become Alpha0 to Alpha9, and 256 to 265 become Keypad0 to Keypad9.
        for (int i = 0; i < 10; ++i) {
            n[48 + i] = "Alpha" + std::to_string(i);
            n[256 + i] = "Keypad" + std::to_string(i);
        }
        for (int i = 0; i < 26; ++i) n[97 + i] = std::string(1, static_cast<char>('A' + i));
        for (int i = 0; i < 12; ++i) n[282 + i] = "F" + std::to_string(i + 1);
        return n;
    }();
    auto it = names.find(static_cast<int32_t>(key));
    return it == names.end() ? std::string_view("None") : std::string_view(it->second);
}

// ---- keys ----

bool Input::GetKey(KeyCode key) {
    // Codes for the first three mouse buttons are answered from the mouse table, so a touch that
    // simulates the mouse shows up here too.
    if (int b = MouseOfKey(key); b >= 0) return GetMouseButton(b);
    return S().keys[static_cast<size_t>(KeySlot(key))].held;
}

bool Input::GetKeyDown(KeyCode key) {
    // Consumption hides just this query; GetKey, GetKeyUp and GetMouseButtonDown do not look at
    // it.
    if (IsKeyConsumed(key)) return false;
    if (int b = MouseOfKey(key); b >= 0) return GetMouseButtonDown(b);
    return S().keys[static_cast<size_t>(KeySlot(key))].down;
}

bool Input::GetKeyUp(KeyCode key) {
    if (int b = MouseOfKey(key); b >= 0) return GetMouseButtonUp(b);
    return S().keys[static_cast<size_t>(KeySlot(key))].up;
}

bool Input::anyKey() {
    const auto& s = S();
    for (size_t i = 1; i < s.keys.size(); ++i)
        if (s.keys[i].held) return true;
    return std::any_of(s.mouse.begin(), s.mouse.end(), [](const ButtonState& b) { return b.held; });
}

bool Input::anyKeyDown() {
    const auto& s = S();
    for (size_t i = 1; i < s.keys.size(); ++i)
        if (s.keys[i].down) return true;
    return std::any_of(s.mouse.begin(), s.mouse.end(), [](const ButtonState& b) { return b.down; });
}

const std::string& Input::inputString() { return S().text; }

void Input::ConsumeKey(KeyCode key) { S().consumed.insert(static_cast<int32_t>(key)); }

bool Input::IsKeyConsumed(KeyCode key) { return S().consumed.contains(static_cast<int32_t>(key)); }

// ---- mouse ----

bool Input::GetMouseButton(int button) { return S().mouse[static_cast<size_t>(MouseSlot(button))].held; }
bool Input::GetMouseButtonDown(int button) { return S().mouse[static_cast<size_t>(MouseSlot(button))].down; }
bool Input::GetMouseButtonUp(int button) { return S().mouse[static_cast<size_t>(MouseSlot(button))].up; }
Vector3 Input::mousePosition() { return Vector3(S().mousePosition.x, S().mousePosition.y, 0.0f); }
Vector2 Input::mouseScrollDelta() { return S().scroll; }
bool Input::mousePresent() { return true; }

// ---- touches ----

int Input::touchCount() { return static_cast<int>(S().touchView.size()); }

Touch Input::GetTouch(int index) {
    const auto& view = S().touchView;
    if (index < 0 || index >= static_cast<int>(view.size())) {
        throw ArgumentOutOfRangeException("Touch index " + std::to_string(index) + " is out of range (" +
                                          std::to_string(view.size()) + " touches)");
    }
    return view[static_cast<size_t>(index)];
}

// The referenced list is refilled by each Update; copy it to keep a frame's touches.
const std::vector<Touch>& Input::touches() { return S().touchView; }
bool Input::multiTouchEnabled() { return S().multiTouch; }
// Touches already down carry on when this is turned off; only later Begin events are refused.
void Input::SetMultiTouchEnabled(bool enabled) { S().multiTouch = enabled; }
bool Input::simulateMouseWithTouches() { return S().simulateMouse; }
void Input::SetSimulateMouseWithTouches(bool enabled) { S().simulateMouse = enabled; }

// ---- feeding ----

void Input::FeedKeyDown(KeyCode key) { Queue(KeyEvent{key, true}); }
void Input::FeedKeyUp(KeyCode key) { Queue(KeyEvent{key, false}); }
// Both events are queued now, and Apply spreads them over two frames.
void Input::FeedKeyPress(KeyCode key) {
    FeedKeyDown(key);
    FeedKeyUp(key);
}
void Input::FeedText(std::string_view utf8) { Queue(TextEvent{std::string(utf8)}); }
void Input::FeedMousePosition(Vector2 screenPosition) { Queue(MouseMoveEvent{screenPosition}); }
void Input::FeedMouseButton(int button, bool down) { Queue(MouseButtonEvent{MouseSlot(button), down}); }
void Input::FeedMouseScroll(Vector2 delta) { Queue(ScrollEvent{delta}); }

void Input::FeedTouchBegin(int32_t fingerId, Vector2 screenPosition) {
    auto& s = S();
    // fedDown follows the queue rather than the applied state. After a fed End the same finger may
    // begin again at once, even though the old touch is still listed; if both are queued for one
    // frame, Apply holds the new Begin back until the next.
    if (s.fedDown.contains(fingerId)) {
        throw ArgumentException("Finger " + std::to_string(fingerId) + " is already down");
    }
    s.fedDown.insert(fingerId);
    Queue(TouchEvent{TouchAction::Begin, fingerId, screenPosition, true});
}

void Input::FeedTouchMove(int32_t fingerId, Vector2 screenPosition) {
    Queue(TouchEvent{TouchAction::Move, fingerId, screenPosition, true});
}

void Input::FeedTouchEnd(int32_t fingerId) {
    S().fedDown.erase(fingerId);
    Queue(TouchEvent{TouchAction::End, fingerId, {}, false});
}

void Input::FeedTouchEnd(int32_t fingerId, Vector2 screenPosition) {
    S().fedDown.erase(fingerId);
    Queue(TouchEvent{TouchAction::End, fingerId, screenPosition, true});
}

void Input::FeedTouchCancel(int32_t fingerId) {
    S().fedDown.erase(fingerId);
    Queue(TouchEvent{TouchAction::Cancel, fingerId, {}, false});
}

// Still true after Update when events were held back: after FeedKeyPress on a released key, one
// Update leaves the release queued.
bool Input::HasPendingInput() { return !S().pending.empty(); }

void Input::Update() {
    auto& s = S();
    // What was this frame's becomes last frame's.
    if (s.edges) {
        for (auto& k : s.keys) k.down = k.up = false;
        for (auto& m : s.mouse) m.down = m.up = false;
        s.edges = false;
    }
    if (!s.consumed.empty()) s.consumed.clear();
    s.text.clear();
    s.scroll = Vector2::zero;
    // Ended touches stay listed for one frame so that readers, Gestures among them, see the lift.
    // They must go before the queue is applied, or a Begin reusing the id would find the old
    // record and be dropped.
    std::erase_if(s.touches, [](const TouchRecord& r) {
        return r.touch.phase == TouchPhase::Ended || r.touch.phase == TouchPhase::Canceled;
    });
    for (auto& r : s.touches) {
        r.touch.phase = TouchPhase::Stationary;
        r.touch.deltaPosition = Vector2::zero;
    }

    Channels channels;
    size_t applied = 0;
    // Stops at the first refused event instead of skipping it, so events keep their order, even
    // between unrelated keys.
    for (; applied < s.pending.size(); ++applied) {
        if (!Apply(s.pending[applied], channels)) break;
    }
    s.pending.erase(s.pending.begin(), s.pending.begin() + static_cast<std::ptrdiff_t>(applied));

    // A touch that is held but did not move this frame keeps the time since its last change.
    const float now = Time::unscaledTime();
    for (auto& r : s.touches) {
        if (r.touch.phase == TouchPhase::Stationary) r.touch.deltaTime = now - r.lastChange;
    }
    SimulateMouse();
    RebuildView();
}

// Drops queued events and fedDown together, so the two stay in step, and puts both touch settings
// back to true.
void Input::Reset() { S() = State{}; }

}  // namespace engine::input
