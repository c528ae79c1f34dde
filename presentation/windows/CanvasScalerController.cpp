/*
 * Picks the landscape or portrait limits, turns the screen's aspect into a match value and passes
 * it to the canvas scaler.
 */
#include "presentation/windows/CanvasScalerController.h"

#include "engine/base/Mathf.h"
#include "engine/render/Screen.h"

namespace Misc {

float CanvasScalerController::MatchFor(const CanvasScalerConfig& config, float aspect) {
    const CanvasScalerLimit& min = config.minLimit;
    const CanvasScalerLimit& max = config.maxLimit;
    // Equal limits would divide zero by zero and hand the scaler a NaN.
    if (max.aspectLimit == min.aspectLimit) return min.matchValue;
    const float a = engine::Mathf::Clamp(aspect, min.aspectLimit, max.aspectLimit);
    // With limits 1.4 to 0.15 and 2.0 to 0.8, an aspect of 1.7 is halfway and gives 0.15 + 0.65 *
    // 0.3 / 0.6 = 0.475.
    return min.matchValue +
           (max.matchValue - min.matchValue) * (a - min.aspectLimit) / (max.aspectLimit - min.aspectLimit);
}

void CanvasScalerController::ScaleCanvas() {
    currentAspect =
        static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    const CanvasScalerConfig& config =
        deviceOrientation == DeviceOrientation::Landscape ? landscapeConfig : portraitConfig;
    const float match = MatchFor(config, currentAspect);
    // This runs every frame, so the scaler is written only on a change. The initial -1000 differs
    // from any match the default limits give.
    if (match != lastMatchValue && canvasScaler) canvasScaler->SetMatchWidthOrHeight(match);
    lastMatchValue = match;
}

}  // namespace Misc
