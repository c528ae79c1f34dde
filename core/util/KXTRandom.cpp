/*
 * Serves random numbers for the drop tables from one shared, replaceable generator. Each draw goes
 * through rnd() and advances that generator, so the order of calls decides which values a seeded
 * run gives.
 */
#include "core/util/KXTRandom.h"

#include <utility>

#include "engine/base/MathUtil.h"
#include "engine/base/ResetRegistry.h"

namespace kxt {

namespace {

std::shared_ptr<engine::SystemRandom>& Generator() {
    static std::shared_ptr<engine::SystemRandom> generator = std::make_shared<engine::SystemRandom>();
    return generator;
}

// The registered reset swaps in a generator with the fixed seed 0, which makes the draws after it
// repeatable.
const engine::AutoReset kReset{engine::QualifiedTypeName<kxt::KXTRandom>(),
                               [] { Generator() = std::make_shared<engine::SystemRandom>(0); }};

}  // namespace

// Do not keep the reference across SetRandomizer or a reset, as either may destroy the generator
// behind it.
engine::SystemRandom& KXTRandom::rnd() { return *Generator(); }

void KXTRandom::SetRandomizer(std::shared_ptr<engine::SystemRandom> randomizer) {
    Generator() = randomizer ? std::move(randomizer) : std::make_shared<engine::SystemRandom>();
}

double KXTRandom::GetDoubleValue(double max) { return rnd().NextDouble() * max; }

double KXTRandom::GetDoubleValue(double min, double max) { return min + rnd().NextDouble() * (max - min); }

int32_t KXTRandom::GetIntValue(int32_t max) { return rnd().Next(max); }

int32_t KXTRandom::GetIntValue(int32_t min, int32_t max) { return rnd().Next(min, max); }

std::vector<int32_t> KXTRandom::RollDice(int32_t dicecount, int32_t sidesperdice) {
    // Slot 0 is held for the total: rolls of 3 and 5 return {8, 3, 5}, and a count of zero or less
    // returns {0}.
    std::vector<int32_t> rolls{0};
    int32_t total = 0;
    for (int32_t i = 0; i < dicecount; ++i) {
        // The original's int arithmetic wraps; an absurd side count then fails in Next, not in UB.
        const int32_t roll = GetIntValue(1, engine::math::WrapAdd(sidesperdice, 1));
        total = engine::math::WrapAdd(total, roll);
        rolls.push_back(roll);
    }
    rolls[0] = total;
    return rolls;
}

// The strict comparison means 0 never hits and 1 always does.
bool KXTRandom::IsPercentHit(double percent) { return rnd().NextDouble() < percent; }

}  // namespace kxt
