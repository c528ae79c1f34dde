/*
 * Draws a marker for each finger on the screen and a text line with resolution and frame rate. On
 * each LateUpdate the current touches are compared with the finger ids remembered from the
 * previous frame: markers of lifted fingers start to fade, and the rest are created or moved.
 * Positions go from screen pixels through Base to canvas units, and SetPoint then moves the origin
 * to the canvas centre. Start has to run before the static SetActive has any effect, because it
 * measures the canvas and registers Instance.
 */
#include "qa/debug/PointerInput.h"

#include <algorithm>
#include <string>

#include "engine/base/Convert.h"
#include "engine/base/Debug.h"
#include "engine/base/Mathf.h"
#include "engine/base/ResetRegistry.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LineGraphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace DuvorOvudoreva::Cheats {

namespace {
// Instance is static and outlives any one scene object, so an action that clears it is registered
// here.
engine::AutoReset resetPointerInput{engine::QualifiedTypeName<PointerInput>(),
                                    [] { PointerInput::Instance = nullptr; }};
}  // namespace

// ---- TouchPoint ----

void TouchPoint::Awake() {
    // A group assigned in the scene wins, then one already on the object, and a new one is added
    // last, so the fade has an alpha to work on.
    if (!CanvasG) CanvasG = gameObject()->GetComponent<engine::ui::CanvasGroup>();
    if (!CanvasG) CanvasG = gameObject()->AddComponent<engine::ui::CanvasGroup>();
    CanvasG->SetAlpha(1.0f);
}

float TouchPoint::alpha() const { return CanvasG ? CanvasG->alpha() : 1.0f; }

void TouchPoint::SetPoint(float screenW, float screenH, engine::Vector2 touchPoint, bool OnlyPointers) {
    // A finger can return while its marker is still fading. The fade is stopped first, otherwise
    // it would go on lowering the alpha of a marker that is in use again.
    if (!visible) {
        if (fading_) StopRoutine(Fade);
        fading_ = false;
        visible = true;
        if (CanvasG) CanvasG->SetAlpha(1.0f);
    }
    if (Line) Line->SetEnabled(!OnlyPointers);
    // screenW and screenH are half the canvas size, so this turns a position from the lower left
    // corner into one from the centre. On a 1920 by 1080 canvas the halves are 960 and 540, and a
    // touch at (1200, 300) becomes (240, -240).
    const float x = touchPoint.x - screenW;
    const float y = touchPoint.y - screenH;
    // The first two points are the ends of the horizontal line at y, the last two the ends of the
    // vertical line at x; each reaches from one canvas edge to the other.
    if (Line) Line->SetPoints({{screenW, y}, {-screenW, y}, {x, screenH}, {x, -screenH}});
    if (Pointer) Pointer->SetAnchoredPosition({x, y});
    if (Text) {
        Text->gameObject()->SetActive(!OnlyPointers);
        Text->SetText(engine::Convert::ToString(x, "0.#") + " X " + engine::Convert::ToString(y, "0.#"));
    }
}

void TouchPoint::SetCrossColor(engine::Color color) {
    if (Line) Line->SetColor(color);
}

// visible drops at once although the picture is still fading. A second call therefore returns
// early, and the next SetPoint knows it must restore the alpha.
void TouchPoint::Desapair() {
    if (!visible) return;
    visible = false;
    fading_ = true;
    Fade = StartRoutine(FadeOut());
}

engine::Routine TouchPoint::FadeOut() {
    // About a sixth of a second of game time.
    float u = 0.0f;
    while (CanvasG && CanvasG->alpha() > 0.0f) {
        co_await engine::NextFrame{};
        // At 60 frames per second u grows by about 0.1 a frame, so alpha reaches 0 after about ten
        // frames. While deltaTime is 0 the fade stands still.
        u += engine::Time::deltaTime() * 6.0f;
        CanvasG->SetAlpha(engine::Mathf::Clamp01(1.0f - u));
    }
    fading_ = false;
}

// ---- PointerInput ----

void PointerInput::SetActive(bool Status, bool OnlyPointers) {
    if (!Instance) {
        // The overlay registers on its first frame; before that there is nothing to show.
        engine::Debug::LogWarning("The touch overlay is not registered yet");
        return;
    }
    engine::Debug::Log("PointerInput: " + Instance->gameObject()->name());
    if (Instance->txtFps) Instance->txtFps->gameObject()->SetActive(OnlyPointers);
    Instance->gameObject()->SetActive(Status);
    Instance->OnlyPointers = OnlyPointers;
}

bool PointerInput::IsShown() { return Instance && Instance->gameObject()->activeSelf(); }

void PointerInput::Start() {
    // The overlay hides itself at once, but the rest of this method still runs, so it ends up
    // registered and ready for SetActive to show.
    gameObject()->SetActive(false);
    engine::ui::Canvas* canvas = nullptr;
    if (auto* parent = transform()->parent())
        canvas = parent->gameObject()->GetComponentInParent<engine::ui::Canvas>();
    // Base converts pixels to canvas units: a canvas 1080 high on a screen 2160 high gives 0.5, so
    // a touch at pixel 800 lands at 400. Without a canvas the halves stay 0 and Base stays 1.
    if (canvas != nullptr) {
        const engine::Vector2 size = engine::ui::RectTransform::Ensure(canvas->gameObject())->rect().size();
        screenH = size.y * 0.5f;
        screenW = size.x * 0.5f;
        Base = size.y / static_cast<float>(engine::Screen::height());
        engine::Debug::Log("Canvas height " + engine::Convert::ToString(size.y) + ", screen height " +
                           std::to_string(engine::Screen::height()));
    }
    Instance = this;
}

void PointerInput::OnDestroy() {
    // The check keeps an overlay that is being destroyed from unregistering another one that has
    // since taken its place.
    if (Instance.get() == this) Instance = nullptr;
}

void PointerInput::Update() {
    ++frameCount;
    dt += engine::Time::unscaledDeltaTime();
    // updateRateSeconds works as refreshes per second: 4 gives a period of 0.25 s. With frames of
    // 16 ms the sixteenth brings dt to 0.256, fps becomes 16 / 0.256 = 62.5, and 0.006 s carries
    // over. Unscaled time keeps the rate independent of game speed.
    const float period = 1.0f / updateRateSeconds;
    if (dt > period) {
        fps = static_cast<float>(frameCount) / dt;
        dt -= period;
        frameCount = 0;
    }
    if (txtFps)
        txtFps->SetText(std::to_string(engine::Screen::width()) + " x " +
                        std::to_string(engine::Screen::height()) + " @ " +
                        std::to_string(engine::Screen::refreshRate()) + "Hz " +
                        engine::Convert::ToString(fps, "0.0") + " FPS");
}

// Null means the finger has no marker yet or its stored reference is empty; LateUpdate answers
// both by making one.
TouchPoint* PointerInput::MarkerOf(int32_t fingerId) const {
    auto it = markersByFinger.find(fingerId);
    return it == markersByFinger.end() ? nullptr : it->second.get();
}

TouchPoint* PointerInput::MakeMarker(int32_t fingerId) {
    engine::GameObject* copy = engine::Object::Instantiate(CrossPointer, transform());
    auto* marker = copy != nullptr ? copy->GetComponent<TouchPoint>() : nullptr;
    // Without a TouchPoint on the copy nothing is recorded, and LateUpdate skips this finger for
    // the frame.
    if (marker == nullptr) return nullptr;
    Lines.emplace_back(marker);
    markersByFinger[fingerId] = marker;
    // The remainder of a negative number is negative in C++, so 10 is added before the second
    // remainder. Id 13 gives colour 3 and id -1 gives colour 9, always inside the table of ten.
    const auto colour = static_cast<std::size_t>(((fingerId % 10) + 10) % 10);
    marker->SetCrossColor(crossColors[colour]);
    return marker;
}

void PointerInput::LateUpdate() {
    const auto& touches = engine::input::Input::touches();
    // If fingers holds 0 and 1 and only 1 still touches, erasing 1 leaves 0, whose marker then
    // fades. The loop over touches below puts 1 back for the next frame.
    if (!fingers.empty()) {
        // What stays is the fingers lifted since the last frame.
        for (const auto& touch : touches) std::erase(fingers, touch.fingerId);
        for (const auto& [id, marker] : markersByFinger) {
            if (std::find(fingers.begin(), fingers.end(), id) == fingers.end() || !marker || !marker->visible)
                continue;
            std::erase(fingers, id);
            marker->Desapair();
        }
    }
    for (const auto& touch : touches) {
        TouchPoint* marker = MarkerOf(touch.fingerId);
        if (marker == nullptr) marker = MakeMarker(touch.fingerId);
        if (marker == nullptr) continue;
        // The flag is negated because the two sides use the name in opposite senses: true in this
        // class means the full display, while true in SetPoint hides the cross and label.
        marker->SetPoint(screenW, screenH, engine::Vector2(touch.position.x * Base, touch.position.y * Base),
                         !OnlyPointers);
        if (std::find(fingers.begin(), fingers.end(), touch.fingerId) == fingers.end())
            fingers.push_back(touch.fingerId);
    }
}

}  // namespace DuvorOvudoreva::Cheats
