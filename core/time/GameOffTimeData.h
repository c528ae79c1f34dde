#pragma once

#include "engine/base/DateTime.h"

// The time spent outside the game since the countdowns were last saved
// ("TesseraFramework"/"LastExitTime").
class GameOffTimeData {
public:
    static constexpr const char* kCollection = "TesseraFramework";
    static constexpr const char* kLastExitTime = "LastExitTime";

    // Seconds from the saved exit time to the device's now; 0 when the clock went back.
    void LoadGameOffTime();
    // The saved exit time: the variable's default when nothing is saved, the minimum date when
    // the variable is not defined.
    engine::DateTime LoadLastExitTime() const;
    // The device's now.
    void SaveGameExitTime();

    float GameOffSecondsTime() const { return _gameOffSecondsTime; }
    void SetGameOffSecondsTime(float seconds) { _gameOffSecondsTime = seconds; }

private:
    float _gameOffSecondsTime = 0;
};
