#pragma once

#include "engine/base/Vector2.h"
#include "engine/runtime/MonoBehaviour.h"

// Sets its canvas's scale factor from the screen: a constant factor, or scaled against a
// reference resolution, matching the width (0), the height (1) or a blend of the two in
// logarithmic space, or expanding or shrinking to fit.
namespace engine::ui {

class CanvasScaler : public MonoBehaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode() const { return mode_; }
    void SetUiScaleMode(ScaleMode m) { mode_ = m; }
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float f) { scaleFactor_ = f; }
    Vector2 referenceResolution() const { return referenceResolution_; }
    // Components below 0.00001 are raised to it, so the factor stays finite.
    void SetReferenceResolution(Vector2 r);
    ScreenMatchMode screenMatchMode() const { return matchMode_; }
    void SetScreenMatchMode(ScreenMatchMode m) { matchMode_ = m; }
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m);
    float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }
    void SetReferencePixelsPerUnit(float v) { referencePixelsPerUnit_ = v; }
    float defaultSpriteDPI() const { return defaultSpriteDpi_; }
    float fallbackScreenDPI() const { return fallbackScreenDpi_; }

    // The factor for a canvas covering `screenSize` pixels.
    float ComputeScaleFactor(Vector2 screenSize) const;

private:
    ScaleMode mode_ = ScaleMode::ConstantPixelSize;
    float scaleFactor_ = 1.0f;
    Vector2 referenceResolution_{800, 600};
    ScreenMatchMode matchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    float match_ = 0.0f;
    float referencePixelsPerUnit_ = 100.0f;
    float defaultSpriteDpi_ = 96.0f;
    float fallbackScreenDpi_ = 96.0f;
};

}  // namespace engine::ui
