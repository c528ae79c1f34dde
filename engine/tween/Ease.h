#pragma once

#include <cstdint>

// The easing functions of the tween layer: the usual Penner set, each in, out and in-out,
// mapping a tween's 0..1 progress to its 0..1 value (back and elastic overshoot on the way).
namespace engine::tween {

enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr float kDefaultOvershoot = 1.70158f;

// t is clamped to 0..1. overshootOrAmplitude: the back eases' overshoot (kDefaultOvershoot when
// a negative value is given) or the elastic eases' amplitude (at least 1). period: the elastic
// eases' period, 0 for their default (0.3, and 0.45 for InOutElastic).
float EvaluateEase(Ease ease, float t, float overshootOrAmplitude = -1.0f, float period = 0.0f);

}  // namespace engine::tween
