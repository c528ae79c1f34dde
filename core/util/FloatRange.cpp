/*
 * Draws from engine::Random with start and end passed on unsorted.
 */
#include "core/util/FloatRange.h"

#include "engine/base/Random.h"

namespace QTR_Framework {

float FloatRange::GetRandomValue() const { return engine::Random::Range(start, end); }

}  // namespace QTR_Framework
