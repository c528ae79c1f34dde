/*
 * Tests the condition, the flag's definition and its saved value at the trigger, then leaves the
 * sending to a routine that waits out the delay.
 */
#include "progression/tutorial/SendEventByCondition.h"

#include "core/save/SaveManager.h"
#include "progression/tutorial/SenderEvent.h"

namespace TesseraFramework {

void SendEventByCondition::_handleWatchedEvent() {
    if (!ReadCondition()) return;
    if (SenderEvent::ResolveFlag(eventName, this) == nullptr) return;
    // The saved flag stays false during the delay, so alone it would let a second trigger through;
    // the running handle closes that gap.
    if (OneTimeEvent && (pendingSend_.IsRunning() ||
                         DuvorOvudoreva::SaveManager::GetPersistentVariable<bool>(eventName, false)))
        return;
    pendingSend_ = StartRoutine(SendRoutine(eventDelay));
}

engine::Routine SendEventByCondition::SendRoutine(float delay) {
    if (delay > 0.0f) co_await engine::WaitForSeconds{delay};
    // Looked up again: the definitions can have been reloaded meanwhile.
    if (VariableBase* flag = DuvorOvudoreva::SaveManager::GetPersistentVariableBase(eventName)) {
        SenderEvent::Send(*flag, parameters);
        DuvorOvudoreva::SaveManager::SetPersistentVariable(eventName, true);
    }
}

}  // namespace TesseraFramework
