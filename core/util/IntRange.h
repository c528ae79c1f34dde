#pragma once

#include <cstdint>

#include "engine/base/JsonUtility.h"

namespace QTR_Framework {

// An interval of ints: InRange includes both ends, GetRandomValue excludes the end.
struct IntRange {
    int32_t start = 0;
    int32_t end = 0;

    IntRange() = default;
    IntRange(int32_t start, int32_t end) : start(start), end(end) {}

    // Wraps past the int range, as the game's int arithmetic does everywhere.
    int32_t Lenght() const;
    bool InRange(int32_t value) const { return start <= value && value <= end; }
    // Uniform in [start, end) from the engine's shared random source (start when both are equal).
    int32_t GetRandomValue() const;
};
ENGINE_RECORD(IntRange, start, end)

}  // namespace QTR_Framework
