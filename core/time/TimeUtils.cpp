/*
 * Compares a target moment with NTimeManager's current time; an equal moment counts as passed.
 */
#include "core/time/TimeUtils.h"

#include "core/time/NTimeManager.h"

bool TimeUtils::TimeHasPassed(engine::DateTime targetTime) {
    return targetTime <= NTimeManager::CurrentTime();
}
