#pragma once

#include <cstdint>

#include "engine/base/JsonUtility.h"
#include "engine/base/TimeSpan.h"

namespace QTR_Framework {

enum class TimeObjectType : int32_t { Miliseconds = 0, Seconds = 1, Minutes = 2, Hours = 3, Days = 4 };

// An amount of time as a number and a unit, as designers type it.
struct TimeObject {
    double value = 0.0;
    TimeObjectType type = TimeObjectType::Miliseconds;

    TimeObject() = default;
    TimeObject(double value, TimeObjectType type) : value(value), type(type) {}

    // Zero for a unit outside TimeObjectType. Rounds to the millisecond as engine::TimeSpan's
    // From... do; NaN throws engine::ArgumentException, too large an amount
    // engine::OverflowException.
    engine::TimeSpan TimeSpan() const;
    operator engine::TimeSpan() const { return TimeSpan(); }  // NOLINT(google-explicit-constructor)
};
ENGINE_RECORD(TimeObject, value, type)

}  // namespace QTR_Framework
