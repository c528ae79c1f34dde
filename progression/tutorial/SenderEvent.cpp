/*
 * Holds the send path that the tutorial senders share: find the saved flag, test it, send, then
 * set it. A caller that delays its send can use ResolveFlag and Send separately, but must then
 * test and set the flag itself.
 */
#include "progression/tutorial/SenderEvent.h"

#include "core/save/SaveManager.h"
#include "engine/base/Debug.h"
#include "services/analytics/AnalyticsManager.h"

void SenderEvent::SendEvent() { SendOnce(eventName, parameters, OneTimeEvent, this); }

VariableBase* SenderEvent::ResolveFlag(std::string_view eventName, const engine::Object* sender) {
    VariableBase* flag = DuvorOvudoreva::SaveManager::GetPersistentVariableBase(eventName);
    if (flag == nullptr) {
        engine::Debug::LogError("No saved flag \"" + std::string(eventName) + "\" for the event of " +
                                    (sender != nullptr ? sender->name() : std::string("?")) +
                                    "; nothing is sent",
                                sender);
    }
    return flag;
}

void SenderEvent::Send(const VariableBase& flag, const std::vector<AnalyticParameter>& parameters) {
    if (parameters.empty()) {
        AnalyticsManager::SendCustomEvent(flag.NameVariable());
    } else {
        AnalyticsManager::SendCustomEvent(flag.NameVariable(), parameters);
    }
}

bool SenderEvent::SendOnce(std::string_view eventName, const std::vector<AnalyticParameter>& parameters,
                           bool oneTime, const engine::Object* sender) {
    VariableBase* flag = ResolveFlag(eventName, sender);
    if (flag == nullptr) return false;
    // With oneTime off the saved value is ignored here but still set below, so a later call with
    // oneTime on sends nothing.
    if (oneTime && DuvorOvudoreva::SaveManager::GetPersistentVariable<bool>(eventName, false)) return false;
    Send(*flag, parameters);
    // Written after the send, so an exception thrown by Send leaves the flag unset and the next
    // call tries again.
    DuvorOvudoreva::SaveManager::SetPersistentVariable(eventName, true);
    return true;
}
