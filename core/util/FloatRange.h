#pragma once

#include "engine/base/JsonUtility.h"

namespace QTR_Framework {

// A closed interval of floats.
struct FloatRange {
    float start = 0.0f;
    float end = 0.0f;

    FloatRange() = default;
    FloatRange(float start, float end) : start(start), end(end) {}

    float Lenght() const { return end - start; }
    bool InRange(float value) const { return start <= value && value <= end; }
    // Uniform in [start, end], both ends included, from the engine's shared random source.
    float GetRandomValue() const;
};
ENGINE_RECORD(FloatRange, start, end)

}  // namespace QTR_Framework
