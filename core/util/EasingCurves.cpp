/*
 * Finds a curve by using its List value as a position in an array of function pointers.
 * GetEaseValue goes through GetEaseFunc, so both share one range check. A change to the numbering
 * of List needs the same change in the array, or values will silently select the wrong curve.
 */
#include "core/util/EasingCurves.h"

#include <array>

namespace QTR_Framework {

namespace {

// In List order, so a member's value is its index.
constexpr std::array<EasingCurves::Function, 34> kCurves{
    EasingCurves::Linear,           EasingCurves::Quadratic,     EasingCurves::Clerp,
    EasingCurves::Spring,           EasingCurves::EaseInQuad,    EasingCurves::EaseOutQuad,
    EasingCurves::EaseInOutQuad,    EasingCurves::EaseInCubic,   EasingCurves::EaseOutCubic,
    EasingCurves::EaseInOutCubic,   EasingCurves::EaseInQuart,   EasingCurves::EaseOutQuart,
    EasingCurves::EaseInOutQuart,   EasingCurves::EaseInQuint,   EasingCurves::EaseOutQuint,
    EasingCurves::EaseInOutQuint,   EasingCurves::EaseInSine,    EasingCurves::EaseOutSine,
    EasingCurves::EaseInOutSine,    EasingCurves::EaseInExpo,    EasingCurves::EaseOutExpo,
    EasingCurves::EaseInOutExpo,    EasingCurves::EaseInCirc,    EasingCurves::EaseOutCirc,
    EasingCurves::EaseInOutCirc,    EasingCurves::EaseInBounce,  EasingCurves::EaseOutBounce,
    EasingCurves::EaseInOutBounce,  EasingCurves::EaseInBack,    EasingCurves::EaseOutBack,
    EasingCurves::EaseInOutBack,    EasingCurves::EaseInElastic, EasingCurves::EaseOutElastic,
    EasingCurves::EaseInOutElastic,
};

}  // namespace

EasingCurves::Function EasingCurves::GetEaseFunc(List ease) {
    const auto index = static_cast<int32_t>(ease);
    // A List can carry any int32_t through a cast. Testing the signed value stops -1 from becoming
    // a huge array position below.
    if (index < 0 || index >= static_cast<int32_t>(kCurves.size())) return nullptr;
    return kCurves[static_cast<std::size_t>(index)];
}

float EasingCurves::GetEaseValue(List ease, float t) {
    const Function curve = GetEaseFunc(ease);
    // 0 is also an ordinary result, as for Linear at t = 0; test GetEaseFunc for null to tell an
    // unknown value apart.
    return curve != nullptr ? curve(t) : 0.0f;
}

}  // namespace QTR_Framework
