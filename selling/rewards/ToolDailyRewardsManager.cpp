/*
 * Logs the start of the daily reward manager, but only when FirstInit answers true.
 */
#include "selling/rewards/ToolDailyRewardsManager.h"

#include "engine/base/Debug.h"

namespace Corvane::CentrilizedManager {

void ToolDailyRewardsManager::Init() {
    if (!FirstInit()) return;
    engine::Debug::Log("Init From Daily Reward Manager", this);
}

}  // namespace Corvane::CentrilizedManager
