#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/SystemRandom.h"

namespace kxt {

// The drop tables' one shared generator: seeded from the clock when the game starts and never
// reseeded unless SetRandomizer is called. Main thread only. Tests start from seed 0.
class KXTRandom {
public:
    static engine::SystemRandom& rnd();
    // Uses the given generator; none gives a new clock-seeded one.
    static void SetRandomizer(std::shared_ptr<engine::SystemRandom> randomizer = nullptr);

    // Uniform [0, 1) times max.
    static double GetDoubleValue(double max);
    // min + uniform [0, 1) times (max - min).
    static double GetDoubleValue(double min, double max);
    // 0 .. max - 1 (0 for 0); a negative max is an ArgumentOutOfRangeException.
    static int32_t GetIntValue(int32_t max);
    // min .. max - 1 (min when equal); min above max is an ArgumentOutOfRangeException.
    static int32_t GetIntValue(int32_t min, int32_t max);
    // The total first, then each die in roll order, each GetIntValue(1, sidesperdice + 1).
    static std::vector<int32_t> RollDice(int32_t dicecount, int32_t sidesperdice);
    // A uniform [0, 1) draw strictly below the fraction (0.25 is 25 %).
    static bool IsPercentHit(double percent);
};

}  // namespace kxt
