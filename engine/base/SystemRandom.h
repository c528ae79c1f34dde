#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace engine {

// The original managed runtime's seedable generator (Knuth's subtractive method), so that a
// seed gives the very sequence the game's data was tuned with. Each instance is its own
// stream; not thread-safe.
class SystemRandom {
public:
    SystemRandom();  // seeded from the clock
    explicit SystemRandom(int32_t seed);

    // [0, INT32_MAX).
    int32_t Next();
    // [0, maxValue); 0 when maxValue is 0. Throws ArgumentOutOfRangeException when negative.
    int32_t Next(int32_t maxValue);
    // [minValue, maxValue); minValue when equal. Throws ArgumentOutOfRangeException when
    // minValue > maxValue. Ranges wider than INT32_MAX take the original's two-sample path.
    int32_t Next(int32_t minValue, int32_t maxValue);
    // [0, 1).
    double NextDouble();
    void NextBytes(std::span<uint8_t> buffer);

private:
    int32_t InternalSample();
    double Sample();
    double GetSampleForLargeRange();

    std::array<int32_t, 56> seedArray_{};
    int inext_ = 0;
    int inextp_ = 21;
};

}  // namespace engine
