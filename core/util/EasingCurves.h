/*
 * Offers each curve in two ways: as a constant function pointer for code that knows the curve at
 * compile time, and as a List number for code that picks it at run time. GetEaseFunc turns the
 * number into the pointer, and GetEaseValue also calls it. The numbers run from 0 to 33 without
 * gaps because the lookup uses them as array positions. ComputePunch can be called here but has no
 * number, since it takes an amplitude besides t and does not fit Function.
 */
#pragma once

#include <cstdint>

#include "core/util/Easings.h"

// The same curves as Easings, addressed by one flat list (with Clerp, which Easings lacks). The
// formulas live once, in Easings; this table only names them.
namespace QTR_Framework {

// Private inheritance hides what is not named again below, such as Easings::All and its GetValue
// overloads, so the two numberings are not mixed up through this class. A new curve in Easings
// needs its own using line to be callable from here.
class EasingCurves : private Easings {
public:
    // These numbers are unrelated to the flag values of Easings::All: EaseInQuad is 4 here and
    // 16388 there, so convert by member and not by cast. Being scoped, List::Linear does not clash
    // with the function constant Linear.
    enum class List : int32_t {
        Linear = 0,
        Quadratic = 1,
        Clerp = 2,
        Spring = 3,
        EaseInQuad = 4,
        EaseOutQuad = 5,
        EaseInOutQuad = 6,
        EaseInCubic = 7,
        EaseOutCubic = 8,
        EaseInOutCubic = 9,
        EaseInQuart = 10,
        EaseOutQuart = 11,
        EaseInOutQuart = 12,
        EaseInQuint = 13,
        EaseOutQuint = 14,
        EaseInOutQuint = 15,
        EaseInSine = 16,
        EaseOutSine = 17,
        EaseInOutSine = 18,
        EaseInExpo = 19,
        EaseOutExpo = 20,
        EaseInOutExpo = 21,
        EaseInCirc = 22,
        EaseOutCirc = 23,
        EaseInOutCirc = 24,
        EaseInBounce = 25,
        EaseOutBounce = 26,
        EaseInOutBounce = 27,
        EaseInBack = 28,
        EaseOutBack = 29,
        EaseInOutBack = 30,
        EaseInElastic = 31,
        EaseOutElastic = 32,
        EaseInOutElastic = 33,
    };

    using Easings::Function;

    using Easings::ComputeClerp;
    using Easings::ComputeEaseInBack;
    using Easings::ComputeEaseInBounce;
    using Easings::ComputeEaseInCirc;
    using Easings::ComputeEaseInCubic;
    using Easings::ComputeEaseInElastic;
    using Easings::ComputeEaseInExpo;
    using Easings::ComputeEaseInOutBack;
    using Easings::ComputeEaseInOutBounce;
    using Easings::ComputeEaseInOutCirc;
    using Easings::ComputeEaseInOutCubic;
    using Easings::ComputeEaseInOutElastic;
    using Easings::ComputeEaseInOutExpo;
    using Easings::ComputeEaseInOutQuad;
    using Easings::ComputeEaseInOutQuart;
    using Easings::ComputeEaseInOutQuint;
    using Easings::ComputeEaseInOutSine;
    using Easings::ComputeEaseInQuad;
    using Easings::ComputeEaseInQuart;
    using Easings::ComputeEaseInQuint;
    using Easings::ComputeEaseInSine;
    using Easings::ComputeEaseOutBack;
    using Easings::ComputeEaseOutBounce;
    using Easings::ComputeEaseOutCirc;
    using Easings::ComputeEaseOutCubic;
    using Easings::ComputeEaseOutElastic;
    using Easings::ComputeEaseOutExpo;
    using Easings::ComputeEaseOutQuad;
    using Easings::ComputeEaseOutQuart;
    using Easings::ComputeEaseOutQuint;
    using Easings::ComputeEaseOutSine;
    using Easings::ComputeLinear;
    using Easings::ComputePunch;
    using Easings::ComputeQuadratic;
    using Easings::ComputeSpring;

    // One class-wide function per member of List, named as the member.
    static constexpr Function Linear = &Easings::ComputeLinear;
    // Returns to its start: 0 at t = 0, 1 at 0.5 and 0 again at 1, so it does not suit a move that
    // has to stay at its target.
    static constexpr Function Quadratic = &Easings::ComputeQuadratic;
    // Differs from Linear only outside [0, 1]: t = 1.5 gives 1.5 here and 1 there.
    static constexpr Function Clerp = &Easings::ComputeClerp;
    static constexpr Function Spring = &Easings::ComputeSpring;
    // For the power curves a higher power means a slower start: at t = 0.5 the In forms give 0.25,
    // 0.125, 0.0625 and 0.03125 from Quad to Quint.
    static constexpr Function EaseInQuad = &Easings::ComputeEaseInQuad;
    static constexpr Function EaseOutQuad = &Easings::ComputeEaseOutQuad;
    static constexpr Function EaseInOutQuad = &Easings::ComputeEaseInOutQuad;
    static constexpr Function EaseInCubic = &Easings::ComputeEaseInCubic;
    static constexpr Function EaseOutCubic = &Easings::ComputeEaseOutCubic;
    static constexpr Function EaseInOutCubic = &Easings::ComputeEaseInOutCubic;
    static constexpr Function EaseInQuart = &Easings::ComputeEaseInQuart;
    static constexpr Function EaseOutQuart = &Easings::ComputeEaseOutQuart;
    static constexpr Function EaseInOutQuart = &Easings::ComputeEaseInOutQuart;
    static constexpr Function EaseInQuint = &Easings::ComputeEaseInQuint;
    static constexpr Function EaseOutQuint = &Easings::ComputeEaseOutQuint;
    static constexpr Function EaseInOutQuint = &Easings::ComputeEaseInOutQuint;
    static constexpr Function EaseInSine = &Easings::ComputeEaseInSine;
    static constexpr Function EaseOutSine = &Easings::ComputeEaseOutSine;
    static constexpr Function EaseInOutSine = &Easings::ComputeEaseInOutSine;
    static constexpr Function EaseInExpo = &Easings::ComputeEaseInExpo;
    static constexpr Function EaseOutExpo = &Easings::ComputeEaseOutExpo;
    static constexpr Function EaseInOutExpo = &Easings::ComputeEaseInOutExpo;
    // The Circ curves take a square root that is real only for a limited t: -1 to 1 for In, 0 to 2
    // for Out and -0.5 to 1.5 for InOut.
    static constexpr Function EaseInCirc = &Easings::ComputeEaseInCirc;
    static constexpr Function EaseOutCirc = &Easings::ComputeEaseOutCirc;
    static constexpr Function EaseInOutCirc = &Easings::ComputeEaseInOutCirc;
    static constexpr Function EaseInBounce = &Easings::ComputeEaseInBounce;
    static constexpr Function EaseOutBounce = &Easings::ComputeEaseOutBounce;
    static constexpr Function EaseInOutBounce = &Easings::ComputeEaseInOutBounce;
    // The Back curves leave the range 0 to 1 even for t inside it. At t = 0.5 this one gives about
    // -0.088 and EaseOutBack about 1.088, so a caller must not assume a bounded result.
    static constexpr Function EaseInBack = &Easings::ComputeEaseInBack;
    static constexpr Function EaseOutBack = &Easings::ComputeEaseOutBack;
    static constexpr Function EaseInOutBack = &Easings::ComputeEaseInOutBack;
    // The Elastic curves also swing past their end values on the way, yet give exactly 0 at t = 0
    // and 1 at t = 1.
    static constexpr Function EaseInElastic = &Easings::ComputeEaseInElastic;
    static constexpr Function EaseOutElastic = &Easings::ComputeEaseOutElastic;
    static constexpr Function EaseInOutElastic = &Easings::ComputeEaseInOutElastic;

    // Null for a value outside List.
    static Function GetEaseFunc(List ease);
    // 0 for a value outside List.
    static float GetEaseValue(List ease, float t);
};

}  // namespace QTR_Framework
