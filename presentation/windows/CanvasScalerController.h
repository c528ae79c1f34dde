#pragma once

#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/CanvasScaler.h"

// Keeps a canvas readable on every screen shape: between two aspect ratios the canvas scaler's
// width-or-height match slides linearly from one value to another, and beyond them it holds.
namespace Misc {

enum class DeviceOrientation { Portrait = 0, Landscape = 1 };

struct CanvasScalerLimit {
    float aspectLimit = 0.0f;  // width divided by height
    float matchValue = 0.0f;   // 0 = match the width, 1 = the height
};

struct CanvasScalerConfig {
    CanvasScalerLimit minLimit;
    CanvasScalerLimit maxLimit;
};

class CanvasScalerController : public engine::MonoBehaviour {
public:
    DeviceOrientation deviceOrientation = DeviceOrientation::Landscape;
    float currentAspect = 0.0f;
    engine::Ref<engine::ui::CanvasScaler> canvasScaler;
    CanvasScalerConfig portraitConfig{{0.45f, 0.0f}, {0.75f, 1.0f}};
    CanvasScalerConfig landscapeConfig{{1.4f, 0.15f}, {2.0f, 0.8f}};
    float lastMatchValue = -1000.0f;

    void ScaleCanvas();

protected:
    void Update() override { ScaleCanvas(); }

private:
    // The match for an aspect under a configuration. Limits of equal aspect leave no range to
    // slide over: the match of the lower (more portrait) limit holds.
    static float MatchFor(const CanvasScalerConfig& config, float aspect);
};

}  // namespace Misc
