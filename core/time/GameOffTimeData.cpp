/*
 * Measures the time away by the device's clock, from the stored exit time to now.
 */
#include "core/time/GameOffTimeData.h"

#include "core/save/SaveManager.h"
#include "engine/base/TimeSpan.h"

using DuvorOvudoreva::SaveManager;

void GameOffTimeData::LoadGameOffTime() {
    const double seconds = (engine::DateTime::Now() - LoadLastExitTime()).TotalSeconds();
    // An exit at 10:00:00 and a start at 10:01:30 give 90; a start at 9:59:00 gives -60, stored as
    // 0.
    _gameOffSecondsTime = seconds > 0 ? static_cast<float>(seconds) : 0.0f;
}

engine::DateTime GameOffTimeData::LoadLastExitTime() const {
    return SaveManager::GetPersistentVariable<engine::DateTime>(kCollection, kLastExitTime,
                                                                engine::DateTime::MinValue);
}

void GameOffTimeData::SaveGameExitTime() {
    SaveManager::SetPersistentVariable(kCollection, kLastExitTime, engine::DateTime::Now());
}
