#pragma once

#include "presentation/hub/NimboToolManager.h"

namespace Corvane::CentrilizedManager {

// The hub's tool manager for the daily reward; the tool-manager registry starts it.
class ToolDailyRewardsManager : public NimboToolManager {
public:
    void Init() override;
};

}  // namespace Corvane::CentrilizedManager
