#pragma once

#include <cstdint>

// Two further easing enumerations of the framework. Nothing reads them; they are kept so that
// data naming them still has a type to name.
namespace QTR_Framework {

enum class EaseMode : int32_t { In = 0, Out = 1, InOut = 2 };

enum class EaseType : int32_t {
    Linear = 0,
    Clerp = 1,
    Spring = 2,
    Punch = 3,
    Quad = 4,
    Cubic = 5,
    Quart = 6,
    Quint = 7,
    Sine = 8,
    Expo = 9,
    Circ = 10,
    Bounce = 11,
    Back = 12,
    Elastic = 13,
};

}  // namespace QTR_Framework
