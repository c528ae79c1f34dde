#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Vector2.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Template.h"

namespace engine::ui {
class Canvas;
class CanvasGroup;
class LineGraphic;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace DuvorOvudoreva::Cheats {

// One finger's marker: a dot, optionally a cross of two lines through the whole screen and a
// label with the position; it fades out when the finger lifts.
class TouchPoint : public engine::MonoBehaviour {
public:
    engine::Ref<engine::ui::LineGraphic> Line;
    engine::Ref<engine::ui::RectTransform> Pointer;
    engine::Ref<engine::ui::Text> Text;
    engine::Ref<engine::ui::CanvasGroup> CanvasG;
    bool visible = false;

    // touchPoint: canvas units from the screen's lower left corner.
    void SetPoint(float screenW, float screenH, engine::Vector2 touchPoint, bool OnlyPointers);
    void SetCrossColor(engine::Color color);
    void Desapair();
    float alpha() const;
    bool fading() const { return fading_; }

protected:
    void Awake() override;

private:
    engine::Routine FadeOut();
    engine::RoutineHandle Fade;
    bool fading_ = false;
};

// The testers' overlay: a marker per finger and a line with the resolution and frame rate.
class PointerInput : public engine::MonoBehaviour {
public:
    static inline engine::Ref<PointerInput> Instance;

    engine::Template CrossPointer;  // carries a TouchPoint
    engine::Ref<engine::ui::Text> txtFps;
    // True: the full display (rate line, crosses, labels); false: the markers alone.
    bool OnlyPointers = true;
    float updateRateSeconds = 4.0f;
    static constexpr std::array<engine::Color, 10> crossColors = {
        engine::Color(0, 0, 0, 1), engine::Color(0, 0, 1, 1),
        engine::Color(0, 1, 1, 1), engine::Color(0.5f, 0.5f, 0.5f, 1),
        engine::Color(0, 1, 0, 1), engine::Color(0.5f, 0.5f, 0.5f, 1),
        engine::Color(1, 0, 1, 1), engine::Color(1, 0, 0, 1),
        engine::Color(1, 1, 1, 1), engine::Color(1, 0.92156863f, 0.015686275f, 1)};

    // Markers in creation order, and by finger id (made when a finger id is first seen).
    std::vector<engine::Ref<TouchPoint>> Lines;
    std::map<int32_t, engine::Ref<TouchPoint>> markersByFinger;
    std::vector<int32_t> fingers;

    float screenW = 0;
    float screenH = 0;
    float Base = 1;
    int frameCount = 0;
    float dt = 0;
    float fps = 0;

    static void SetActive(bool Status, bool OnlyPointers);
    // Whether the registered overlay is shown; false before it registers.
    static bool IsShown();

    TouchPoint* MarkerOf(int32_t fingerId) const;

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    TouchPoint* MakeMarker(int32_t fingerId);
};

}  // namespace DuvorOvudoreva::Cheats
