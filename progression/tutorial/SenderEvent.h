#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/MonoBehaviour.h"
#include "services/analytics/AnalyticParameter.h"

class VariableBase;

// Sends one configured engine analytics event on demand, once: `eventName` addresses a saved
// bool (a GUID text, or "Collection:Variable") that both names the event (the variable's name)
// and remembers that it was sent.
class SenderEvent : public engine::MonoBehaviour {
public:
    std::string eventName;
    std::vector<AnalyticParameter> parameters;
    bool OneTimeEvent = true;

    void SendEvent();

    // The saved flag the senders address; null, with an error naming the sender, when the data
    // defines no such variable (there is then nothing to name the event by).
    static VariableBase* ResolveFlag(std::string_view eventName, const engine::Object* sender);
    // The one-time send shared by every tutorial sender: unless the flag is set and oneTime is
    // on, sends the event named after the flag and sets the flag. True when it sent.
    static bool SendOnce(std::string_view eventName, const std::vector<AnalyticParameter>& parameters,
                         bool oneTime, const engine::Object* sender);
    // Sends the event named after the flag now, without looking at the flag.
    static void Send(const VariableBase& flag, const std::vector<AnalyticParameter>& parameters);
};
