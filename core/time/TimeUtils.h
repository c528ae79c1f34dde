#pragma once

#include "engine/base/DateTime.h"

class TimeUtils {
public:
    // True when the target is at or before the game's current moment.
    static bool TimeHasPassed(engine::DateTime targetTime);
};
