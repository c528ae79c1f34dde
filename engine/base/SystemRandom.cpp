/*
 * Generates repeatable pseudo-random numbers by subtracting entries of a 55-value table, held in
 * slots 1 to 55. The seed fills the table, and InternalSample then replaces one slot per draw. The
 * public methods scale those draws, so the same seed and the same order of calls give the same
 * results.
 */
#include "engine/base/SystemRandom.h"

#include <chrono>
#include <limits>
#include <string>

#include "engine/base/Exceptions.h"
#include "engine/base/MathUtil.h"

namespace engine {

namespace {
constexpr int32_t MBIG = std::numeric_limits<int32_t>::max();
constexpr int32_t MSEED = 161803398;

int32_t ClockSeed() {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::steady_clock::now().time_since_epoch())
                  .count();
    // Keeps the low 32 bits, so generators made within the same millisecond share a sequence.
    return static_cast<int32_t>(static_cast<uint32_t>(ms));
}
}  // namespace

SystemRandom::SystemRandom() : SystemRandom(ClockSeed()) {}

SystemRandom::SystemRandom(int32_t seed) {
    // The original's arithmetic here wraps silently; the seed array can overflow int on its way.
    int32_t subtraction = (seed == std::numeric_limits<int32_t>::min()) ? MBIG : (seed < 0 ? -seed : seed);
    // The sign is gone by now, so seeds 5 and -5 give the same sequence.
    int32_t mj = MSEED - subtraction;
    seedArray_[55] = mj;
    int32_t mk = 1;
    for (int i = 1; i < 55; i++) {
        // 21 and 55 share no factor, so this visits slots 1 to 54 once each: 21, 42, 8 and so on.
        int ii = (21 * i) % 55;
        seedArray_[ii] = mk;
        mk = math::WrapSub(mj, mk);
        if (mk < 0) mk = math::WrapAdd(mk, MBIG);
        mj = seedArray_[ii];
    }
    for (int k = 1; k < 5; k++) {
        for (int i = 1; i < 56; i++) {
            seedArray_[i] = math::WrapSub(seedArray_[i], seedArray_[1 + (i + 30) % 55]);
            if (seedArray_[i] < 0) seedArray_[i] = math::WrapAdd(seedArray_[i], MBIG);
        }
    }
    inext_ = 0;
    // The first draw advances both indices and subtracts slot 22 from slot 1.
    inextp_ = 21;
}

int32_t SystemRandom::InternalSample() {
    int locINext = inext_;
    int locINextp = inextp_;
    if (++locINext >= 56) locINext = 1;
    if (++locINextp >= 56) locINextp = 1;
    int32_t retVal = math::WrapSub(seedArray_[locINext], seedArray_[locINextp]);
    // For slots within 0 to MBIG, this and the next step bring the result into 0 to MBIG - 1,
    // which keeps Sample below 1.
    if (retVal == MBIG) retVal--;
    if (retVal < 0) retVal = math::WrapAdd(retVal, MBIG);
    seedArray_[locINext] = retVal;
    inext_ = locINext;
    inextp_ = locINextp;
    return retVal;
}

double SystemRandom::Sample() { return InternalSample() * (1.0 / MBIG); }

// Uses two draws, one for size and one for sign. The shift gives 0 to 2 * MBIG - 2, and the
// divisor is one larger, so the result stays below 1.
double SystemRandom::GetSampleForLargeRange() {
    int32_t result = InternalSample();
    bool negative = InternalSample() % 2 == 0;
    if (negative) result = -result;
    double d = result;
    d += (MBIG - 1);
    d /= 2.0 * static_cast<uint32_t>(MBIG) - 1;
    return d;
}

int32_t SystemRandom::Next() { return InternalSample(); }

int32_t SystemRandom::Next(int32_t maxValue) {
    if (maxValue < 0) throw ArgumentOutOfRangeException("'maxValue' must be greater than zero.");
    // Zero gives 0 but still uses up a draw.
    return static_cast<int32_t>(Sample() * maxValue);
}

int32_t SystemRandom::Next(int32_t minValue, int32_t maxValue) {
    if (minValue > maxValue)
        throw ArgumentOutOfRangeException("'minValue' cannot be greater than maxValue (" +
                                          std::to_string(minValue) + " > " + std::to_string(maxValue) + ").");
    int64_t range = static_cast<int64_t>(maxValue) - minValue;
    // Truncates before adding the minimum, so negative ranges round down evenly: for -3 to 3, a
    // sample of 0.25 gives 1.5, then 1, then -2.
    if (range <= MBIG) return static_cast<int32_t>(static_cast<int64_t>(Sample() * range) + minValue);
    return static_cast<int32_t>(static_cast<int64_t>(GetSampleForLargeRange() * range) + minValue);
}

double SystemRandom::NextDouble() { return Sample(); }

void SystemRandom::NextBytes(std::span<uint8_t> buffer) {
    for (auto& b : buffer) b = static_cast<uint8_t>(InternalSample() % 256);
}

}  // namespace engine
