#include "progression/tutorial/SenderEvent.h"

#include "core/save/SaveManager.h"
#include "engine/base/Debug.h"
#include "services/analytics/AnalyticsManager.h"

void SenderEvent::SendEvent() {
    VariableBase* flag = DuvorOvudoreva::SaveManager::GetPersistentVariableBase(eventName);
    if (flag == nullptr) {
        // Nothing to name the event by and nowhere to remember it.
        engine::Debug::LogWarning("SenderEvent: no saved flag answers to the event name of " +
                                  gameObject()->name());
        return;
    }
    if (OneTimeEvent && DuvorOvudoreva::SaveManager::GetPersistentVariable<bool>(eventName, false)) return;
    if (parameters.empty()) {
        AnalyticsManager::SendCustomEvent(flag->NameVariable());
    } else {
        AnalyticsManager::SendCustomEvent(flag->NameVariable(), parameters);
    }
    DuvorOvudoreva::SaveManager::SetPersistentVariable(eventName, true);
}
