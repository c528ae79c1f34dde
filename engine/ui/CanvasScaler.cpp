/*
 * Turns a screen size into one scale factor by the chosen mode; only the mode that scales with the
 * screen reads the size, and the two setters here keep its divisors above zero and its blend
 * within 0 to 1.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Mathf.h"
#include "engine/render/Screen.h"

namespace engine::ui {

void CanvasScaler::SetReferenceResolution(Vector2 r) {
    referenceResolution_ = {std::max(r.x, 0.00001f), std::max(r.y, 0.00001f)};
}

void CanvasScaler::SetMatchWidthOrHeight(float m) { match_ = Mathf::Clamp01(m); }

float CanvasScaler::ComputeScaleFactor(Vector2 screenSize) const {
    switch (mode_) {
        case ScaleMode::ConstantPixelSize:
            return scaleFactor_;
        case ScaleMode::ConstantPhysicalSize: {
            float dpi = Screen::dpi() > 0 ? Screen::dpi() : fallbackScreenDpi_;
            return dpi / defaultSpriteDpi_;
        }
        case ScaleMode::ScaleWithScreenSize:
            break;
    }
    // Leaves an empty screen unscaled, as log2 of zero is not finite.
    if (screenSize.x <= 0 || screenSize.y <= 0) return 1.0f;
    const Vector2 ref = referenceResolution_;
    switch (matchMode_) {
        case ScreenMatchMode::Expand:
            return std::min(screenSize.x / ref.x, screenSize.y / ref.y);
        case ScreenMatchMode::Shrink:
            return std::max(screenSize.x / ref.x, screenSize.y / ref.y);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // Blending in log space keeps a 2x-wide and a 2x-tall screen symmetric about the match.
    float logWidth = std::log2(screenSize.x / ref.x);
    float logHeight = std::log2(screenSize.y / ref.y);
    // With an 800x600 reference, a 1600x600 screen and match 0.5, the logs are 1 and 0, the blend
    // 0.5 and the factor about 1.41.
    return std::pow(2.0f, Mathf::Lerp(logWidth, logHeight, match_));
}

}  // namespace engine::ui
