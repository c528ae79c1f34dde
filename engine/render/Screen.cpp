/*
 * Holds the screen's values in one shared state that the static getters read and the setters
 * replace. Setters that check their input throw before writing, so a refused call leaves the old
 * values.
 */
#include "engine/render/Screen.h"

#include <cmath>
#include <optional>
#include <string>

#include "engine/base/Exceptions.h"
#include "engine/base/ResetRegistry.h"

namespace engine {
namespace {

// These initial values are also what Reset goes back to.
struct ScreenState {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
    float dpi = 440.0f;
    int refreshRate = 60;
    std::optional<Rect> safeArea;
    ScreenOrientation orientation = ScreenOrientation::Portrait;
};

// Built on first use, so it is ready even when called during static initialisation.
ScreenState& S() {
    static ScreenState state;
    return state;
}

const AutoReset kReset{engine::QualifiedTypeName<engine::Screen>(), [] { Screen::Reset(); }};

}  // namespace

int Screen::width() { return S().width; }
int Screen::refreshRate() { return S().refreshRate; }
void Screen::SetRefreshRate(int hertz) {
    if (hertz <= 0) throw ArgumentException("Refresh rate must be positive, got " + std::to_string(hertz));
    S().refreshRate = hertz;
}
int Screen::height() { return S().height; }

void Screen::SetResolution(int width, int height) {
    if (width <= 0 || height <= 0) {
        throw ArgumentException("Screen resolution must be positive, got " + std::to_string(width) + " x " +
                                std::to_string(height));
    }
    S().width = width;
    S().height = height;
}

float Screen::dpi() { return S().dpi; }

void Screen::SetDpi(float dpi) {
    // NaN is not below zero, so the comparison alone would let it through.
    if (!std::isfinite(dpi) || dpi < 0.0f) throw ArgumentException("Screen dpi must be zero or positive");
    S().dpi = dpi;
}

// The default is worked out on each call and so follows SetResolution; an area that was set stays
// as given when the resolution changes.
Rect Screen::safeArea() {
    const auto& s = S();
    return s.safeArea ? *s.safeArea
                      : Rect(0.0f, 0.0f, static_cast<float>(s.width), static_cast<float>(s.height));
}

void Screen::SetSafeArea(Rect area) { S().safeArea = area; }
ScreenOrientation Screen::orientation() { return S().orientation; }
void Screen::SetOrientation(ScreenOrientation orientation) { S().orientation = orientation; }
// Also drops a safe area that was set, so the whole screen counts again.
void Screen::Reset() { S() = ScreenState{}; }

}  // namespace engine
