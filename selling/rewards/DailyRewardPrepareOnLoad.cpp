/*
 * Runs the daily reward's preparation once per instance: directly at Start when the game has
 * already loaded, otherwise from the load-finished event. Both paths meet in PrepareDailyReward,
 * whose flag turns later calls into no-ops.
 */
#include "selling/rewards/DailyRewardPrepareOnLoad.h"

#include "core/startup/GameController.h"
#include "engine/base/Debug.h"
#include "engine/base/Delegate.h"
#include "selling/rewards/DailyRewardController.h"

using Handler = engine::Delegate<void()>;

void DailyRewardPrepareOnLoad::Start() {
    GameController* controller = GameController::Instance();
    if (controller->FinishedLoading()) {
        PrepareDailyReward();
        return;
    }
    controller_ = controller;
    controller->OnFinishLoading += Handler::Bind<&DailyRewardPrepareOnLoad::PrepareDailyReward>(this);
}

void DailyRewardPrepareOnLoad::OnDestroy() {
    // The reference is set only when Start had to wait, so otherwise there is no handler to take
    // off.
    if (GameController* controller = controller_.get())
        controller->OnFinishLoading -= Handler::Bind<&DailyRewardPrepareOnLoad::PrepareDailyReward>(this);
}

void DailyRewardPrepareOnLoad::PrepareDailyReward() {
    if (prepared_) return;
    // Set before the lookup, so a scene without a controller is warned about once and not tried
    // again.
    prepared_ = true;
    DailyRewardController* daily = DailyRewardController::instance();
    if (daily == nullptr) {
        engine::Debug::LogWarning("DailyRewardPrepareOnLoad: the scene has no daily reward", this);
        return;
    }
    daily->Prepare();
}
