/*
 * Computes an int range's length and random draw through the engine's helpers.
 */
#include "core/util/IntRange.h"

#include "engine/base/MathUtil.h"
#include "engine/base/Random.h"

namespace QTR_Framework {

// From -1 to 2147483647 the length wraps to -2147483648.
int32_t IntRange::Lenght() const { return engine::math::WrapSub<int32_t>(end, start); }

int32_t IntRange::GetRandomValue() const { return engine::Random::Range(start, end); }

}  // namespace QTR_Framework
