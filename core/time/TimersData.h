/*
 * Plain value records that carry countdowns to and from storage, with one list holding an entry
 * for each saved countdown.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/base/JsonUtility.h"

// One saved countdown.
struct TimerSaveData {
    std::string timerID;
    std::string timerTag;
    float remainingSeconds = 0;
    float totalSeconds = 0;
    bool completed = false;

    // Floats are compared exactly: 1.5 and 1.5001 remaining seconds make two records differ.
    bool operator==(const TimerSaveData&) const = default;
};
ENGINE_RECORD(TimerSaveData, timerID, timerTag, remainingSeconds, totalSeconds, completed)

// The saved countdowns ("TesseraFramework"/"TimersData").
struct TimersData {
    std::vector<TimerSaveData> timerSaveDatas;

    bool operator==(const TimersData&) const = default;
};
ENGINE_RECORD(TimersData, timerSaveDatas)
