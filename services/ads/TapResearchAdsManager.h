#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Event.h"
#include "engine/runtime/MonoBehaviour.h"

// The survey-wall component. This build does not connect to a survey service: showing the wall
// does nothing and none of the events is raised. Its identifiers are settings.
class TapResearchAdsManager : public engine::MonoBehaviour {
public:
    static const std::string& apiToken();
    static const std::string& placementIdentifier();

    engine::Event<void(bool)> onSurveyAvailable;
    engine::Event<void(bool)> onHotSurveyAvailable;
    engine::Event<void()> onSurveylOpen;
    engine::Event<void()> onSurveyDismiss;
    engine::Event<void(int32_t)> onSurveyReward;

    void ShowSurveyWall() {}
};
