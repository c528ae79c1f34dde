/*
 * Generates pseudo-random numbers from one process-wide four-word state. Each draw goes through
 * NextU32, which advances that state, so the order and number of calls decide what later callers
 * get. Seeding again or restoring a saved state replays the same sequence.
 */
#include "engine/base/Random.h"

#include <chrono>
#include <cmath>

#include "engine/base/ResetRegistry.h"

namespace engine {

namespace {

Random::State& Stream() {
    // Built on first use, so it is ready even for a call made during static initialisation.
    static Random::State s = [] {
        Random::State seeded;
        auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
        uint32_t seed =
            static_cast<uint32_t>(ticks) ^ static_cast<uint32_t>(static_cast<uint64_t>(ticks) >> 32);
        seeded.s0 = seed;
        // The + 1 gives s1 = 1 when the seed is 0; xor128 could never leave an all-zero state.
        seeded.s1 = seeded.s0 * 1812433253u + 1u;
        seeded.s2 = seeded.s1 * 1812433253u + 1u;
        seeded.s3 = seeded.s2 * 1812433253u + 1u;
        return seeded;
    }();
    return s;
}

// Running this callback puts the stream back to the fixed seed 0, replacing the clock seed.
const AutoReset kReset{engine::QualifiedTypeName<engine::Random>(), [] { Random::InitState(0); }};

}  // namespace

void Random::InitState(int32_t seed) {
    State& s = Stream();
    s.s0 = static_cast<uint32_t>(seed);
    s.s1 = s.s0 * 1812433253u + 1u;
    s.s2 = s.s1 * 1812433253u + 1u;
    s.s3 = s.s2 * 1812433253u + 1u;
}

Random::State Random::state() { return Stream(); }
void Random::state(const State& s) { Stream() = s; }

// Marsaglia's xor128.
uint32_t Random::NextU32() {
    State& s = Stream();
    // Must be taken before the shift below overwrites s0.
    uint32_t t = s.s0 ^ (s.s0 << 11);
    s.s0 = s.s1;
    s.s1 = s.s2;
    s.s2 = s.s3;
    s.s3 = s.s3 ^ (s.s3 >> 19) ^ t ^ (t >> 8);
    return s.s3;
}

// Keeps 23 bits, which a float holds exactly; dividing by the largest such value makes both 0 and
// 1 reachable.
float Random::NextFloat01() { return static_cast<float>(NextU32() & 0x7FFFFFu) / 8388607.0f; }

int32_t Random::Range(int32_t min, int32_t max) {
    // Spans are worked in unsigned so that Range(INT_MIN, INT_MAX) neither overflows nor fails.
    if (min < max) {
        uint32_t span = static_cast<uint32_t>(max) - static_cast<uint32_t>(min);
        return static_cast<int32_t>(static_cast<uint32_t>(min) + NextU32() % span);
    }
    // Here max stays exclusive too: Range(3, 0) yields 3, 2 or 1. Equal bounds return min without
    // drawing.
    if (min > max) {
        uint32_t span = static_cast<uint32_t>(min) - static_cast<uint32_t>(max);
        return static_cast<int32_t>(static_cast<uint32_t>(min) - NextU32() % span);
    }
    return min;
}

float Random::Range(float min, float max) {
    float t = NextFloat01();
    // This form hits both ends exactly at t = 0 and t = 1.
    return min * (1.0f - t) + max * t;
}

float Random::value() { return NextFloat01(); }

// Uses two draws, angle first; swapping them would change the points a seed produces.
Vector2 Random::insideUnitCircle() {
    // The square root spreads the points evenly over the disc rather than bunching at the middle.
    float angle = NextFloat01() * 2.0f * Mathf::PI;
    float radius = std::sqrt(NextFloat01());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

}  // namespace engine
