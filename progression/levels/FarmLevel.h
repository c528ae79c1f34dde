#pragma once

#include <cstdint>

#include "engine/base/JsonUtility.h"

// The saved farm level: the level reached, the experience gained since the start of the game and
// the bounds of the current level. Experience is cumulative; the level follows from it.
struct FarmLevel {
    int32_t currentLevel = 1;
    int32_t currentLevelPoints = 0;
    // -1 until the first start has read the current level's end from the level table.
    int32_t nextLevelPoints = -1;
    int32_t previousLevelPoints = 0;

    bool operator==(const FarmLevel&) const = default;
};
ENGINE_RECORD(FarmLevel, currentLevel, currentLevelPoints, nextLevelPoints, previousLevelPoints)
