/*
 * Moves a block from untouched to triggered to finished, with both states read from and written to
 * the save store through their GUIDs. CanTrigger and CanFinish guard the moves, and the events go
 * out after the new state is written. ValidateKey and Initialize prepare the block's ids and save
 * definitions.
 */
#include "progression/tutorial/TutorialBlock.h"

#include "core/save/SaveManager.h"
#include "progression/tutorial/TutorialManager.h"

// Id 12 gives "Triggered_12" or "Finished_12", depending on the type.
std::string TutorialBlock::State::SaveKey() const {
    return std::string(type == TutorialBlockStateType::Triggered ? "Triggered" : "Finished") + "_" +
           std::to_string(id);
}

engine::Guid TutorialBlock::State::Guid() const {
    engine::Guid parsed;
    // Empty or malformed text yields a default Guid, so a state needs a valid GUID of its own to
    // be stored apart from others.
    if (guid.empty() || !engine::Guid::TryParse(guid, parsed)) return engine::Guid();
    return parsed;
}

void TutorialBlock::State::SetGuid(const engine::Guid& value) { guid = value.ToString(); }

void TutorialBlock::State::Initialize(TutorialBlockStateType stateType, int32_t blockId) {
    type = stateType;
    id = blockId;
}

void TutorialBlock::State::Set(bool value) const {
    DuvorOvudoreva::SaveManager::SetPersistentVariable(Guid(), value);
}

TutorialBlock::State::operator bool() const {
    return DuvorOvudoreva::SaveManager::GetPersistentVariable<bool>(Guid(), false);
}

bool TutorialBlock::CanTrigger() const {
    return !Triggered() && !Finished() &&
           (blockFinishedForTrigger == TutorialKeys::None ||
            TutorialManager::Finished(blockFinishedForTrigger));
}

bool TutorialBlock::CanFinish() const { return Triggered() && !Finished(); }

bool TutorialBlock::Trigger(const engine::Delegate<void()>& onTriggerCallback,
                            const engine::Delegate<void()>&) {
    if (!CanTrigger()) return false;
    // Saved before the callback and the event, so handlers already see the block as triggered and
    // a nested Trigger returns false.
    SetTriggered(true);
    if (onTriggerCallback) onTriggerCallback();
    onTrigger.Invoke();
    return true;
}

bool TutorialBlock::Finish(bool force) {
    // With force on, a block that never triggered is finished too, and one already finished raises
    // onFinish again.
    if (!CanFinish() && !force) return false;
    // Clearing this leaves a finished block with only the finished state set, which both
    // CanTrigger and CanFinish refuse.
    SetTriggered(false);
    SetFinished(true);
    onFinish.Invoke();
    return true;
}

void TutorialBlock::ValidateKey() {
    // Needed after an id change, or SaveKey and key would still carry the old number.
    triggeredState.Initialize(TutorialBlockStateType::Triggered, id);
    finishedState.Initialize(TutorialBlockStateType::Finished, id);
    key = static_cast<TutorialKeys>(id);
}

void TutorialBlock::Initialize(int blockIndex, std::vector<VariableRev>& saveManagerVariables) {
    // List index 0 becomes order 1.
    order = blockIndex + 1;
    // Replaces whatever the caller's list held.
    saveManagerVariables = {
        VariableRev(triggeredState.SaveKey(), "False", PersistentTypeData::TypeData::Bool, "Tutorial",
                    "Triggered " + std::to_string(id), triggeredState.Guid()),
        VariableRev(finishedState.SaveKey(), "False", PersistentTypeData::TypeData::Bool, "Tutorial",
                    "Finished " + std::to_string(id), finishedState.Guid()),
    };
}
