#pragma once

#include <string>
#include <vector>

#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "presentation/windows/UIButton.h"
#include "services/analytics/AnalyticParameter.h"

// Sends a one-time analytics event when the player clicks a button. Only a click sends: the
// start-up merely begins listening.
class SendEventByButtonClick : public engine::MonoBehaviour {
public:
    std::string eventName;
    std::vector<AnalyticParameter> parameters;
    bool OneTimeEvent = true;
    engine::Ref<TesseraFramework::UIButton> targetButton;

    void Initialize();
    void HandleWatchedEvent();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool listening_ = false;
};
