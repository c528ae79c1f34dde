#pragma once

#include <string>
#include <vector>

#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "progression/tutorial/TutorialStep_Condition.h"
#include "services/analytics/AnalyticParameter.h"

namespace TesseraFramework {

// Sends a one-time analytics event when a tutorial step completes. At start-up it looks once,
// so a step completed in an earlier run whose event never went out sends it now.
class SendEventByTutorialStep : public engine::MonoBehaviour {
public:
    std::string eventName;
    std::vector<AnalyticParameter> parameters;
    bool OneTimeEvent = true;
    engine::Ref<Tutorial::TutorialStep_Condition> tutorialStep;

    void Initialize();
    void HandleWatchedEvent();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool listening_ = false;
};

}  // namespace TesseraFramework
