#pragma once

#include <string>
#include <vector>

#include "engine/runtime/MonoBehaviour.h"
#include "services/analytics/AnalyticParameter.h"

// Sends one configured engine analytics event on demand, once: `eventName` addresses a saved
// bool (a GUID text, or "Collection:Variable") that both names the event (the variable's name)
// and remembers that it was sent.
class SenderEvent : public engine::MonoBehaviour {
public:
    std::string eventName;
    std::vector<AnalyticParameter> parameters;
    bool OneTimeEvent = true;

    void SendEvent();
};
