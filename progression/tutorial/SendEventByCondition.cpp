#include "progression/tutorial/SendEventByCondition.h"

#include "core/save/SaveManager.h"
#include "progression/tutorial/SenderEvent.h"

namespace TesseraFramework {

void SendEventByCondition::_handleWatchedEvent() {
    if (!ReadCondition()) return;
    if (SenderEvent::ResolveFlag(eventName, this) == nullptr) return;
    if (OneTimeEvent &&
        (pendingSends_ > 0 || DuvorOvudoreva::SaveManager::GetPersistentVariable<bool>(eventName, false)))
        return;
    ++pendingSends_;
    StartRoutine(SendRoutine(eventDelay));
}

engine::Routine SendEventByCondition::SendRoutine(float delay) {
    if (delay > 0.0f) co_await engine::WaitForSeconds{delay};
    --pendingSends_;
    // Looked up again: the definitions can have been reloaded meanwhile.
    if (VariableBase* flag = DuvorOvudoreva::SaveManager::GetPersistentVariableBase(eventName)) {
        SenderEvent::Send(*flag, parameters);
        DuvorOvudoreva::SaveManager::SetPersistentVariable(eventName, true);
    }
}

}  // namespace TesseraFramework
