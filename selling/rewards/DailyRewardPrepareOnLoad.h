#pragma once

#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"

class GameController;

// The game scene's binding that runs the daily check: once per start, as soon as the start-up's
// managers (the save store, the tutorial, the windows) have loaded.
class DailyRewardPrepareOnLoad : public engine::MonoBehaviour {
public:
    void PrepareDailyReward();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<GameController> controller_;
    bool prepared_ = false;
};
