#pragma once

#include <cstdint>

#include "engine/base/Vector2.h"

namespace engine {

// The engine's shared random source: one Xorshift128 stream for the whole game, main thread
// only. Seeded from the clock at start; tests get seed 0 from the reset registry.
class Random {
public:
    // The four words of the stream, so that a sequence can be saved and resumed.
    struct State {
        uint32_t s0 = 0;
        uint32_t s1 = 0;
        uint32_t s2 = 0;
        uint32_t s3 = 0;
        friend constexpr bool operator==(const State&, const State&) = default;
    };

    static void InitState(int32_t seed);
    static State state();
    static void state(const State& s);

    // [min, max) when min < max; min when equal; (max, min] when min > max.
    static int32_t Range(int32_t min, int32_t max);
    // Inclusive of both ends, in either order.
    static float Range(float min, float max);
    // [0, 1], both ends included.
    static float value();
    static Vector2 insideUnitCircle();

private:
    static uint32_t NextU32();
    static float NextFloat01();
};

}  // namespace engine
