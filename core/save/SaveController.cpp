#include "core/save/SaveController.h"

#include "core/save/SaveManager.h"
#include "core/time/NTimeManager.h"

void SaveController::SetVariableValue(const engine::Guid& id, std::string text) {
    dirty = true;
    auto it = UserValuesCollectionID.find(id);
    if (it != UserValuesCollectionID.end()) {
        UserValuesCollection[it->second].value = std::move(text);
    } else {
        UserValuesCollection.emplace_back(id.ToString(), std::move(text));
        UserValuesCollectionID.emplace(id, UserValuesCollection.size() - 1);
    }
    SaveTimer().Restart();
    MaxWaitTimer().Start();  // keeps its expiry while it runs
}

const std::string* SaveController::GetVariableValue(const engine::Guid& id) const {
    auto it = UserValuesCollectionID.find(id);
    if (it == UserValuesCollectionID.end()) return nullptr;
    const auto& value = UserValuesCollection[it->second].value;
    return value ? &*value : nullptr;
}

VariableBase* SaveController::GetVariable(const engine::Guid& id) {
    auto it = VariablesId.find(id);
    return it == VariablesId.end() ? nullptr : &Variables[it->second];
}

VariableBase* SaveController::GetVariable(std::string_view idText) {
    auto it = VariablesStringId.find(idText);
    return it == VariablesStringId.end() ? nullptr : &Variables[it->second];
}

engine::Guid SaveController::GetVariableID(std::string_view collection, std::string_view name) const {
    const Collection* found = Collections.GetCollection(collection);
    return found == nullptr ? engine::Guid::Empty : found->GetVariableID(name);
}

std::vector<VariableBase*> SaveController::VariablesFromOwner(VarOwner owner) {
    std::vector<VariableBase*> list;
    for (auto& variable : Variables)
        if (variable.Owner() == owner) list.push_back(&variable);
    return list;
}

std::vector<engine::Guid> SaveController::VariablesIDFromOwner(VarOwner owner) {
    std::vector<engine::Guid> list;
    for (auto* variable : VariablesFromOwner(owner)) list.push_back(variable->IdVariable());
    return list;
}

void SaveController::StopSaveTimer() {
    dirty = false;
    SaveTimer().Stop();
    MaxWaitTimer().Stop();
}

namespace {
engine::ThreadTimer& HandOverTimer(double intervalMs) {
    // Never destroyed: the timer thread may still look at it while the process ends.
    auto* created = new engine::ThreadTimer(intervalMs);
    created->SetAutoReset(false);
    // Fires on the timer thread; the table belongs to the main thread, so only hand over.
    created->Elapsed += [](engine::ThreadTimer&) {
        NTimeManager::ExecuteInUpdate([] { DuvorOvudoreva::SaveManager::SerializeIfStarted(); });
    };
    return *created;
}
}  // namespace

engine::ThreadTimer& SaveController::MaxWaitTimer() {
    static engine::ThreadTimer& timer = HandOverTimer(saveVarMaxWait);
    return timer;
}

engine::ThreadTimer& SaveController::SaveTimer() {
    static engine::ThreadTimer& timer = []() -> engine::ThreadTimer& {
        // Never destroyed: the timer thread may still look at it while the process ends.
        auto* created = new engine::ThreadTimer(saveVarTimer);
        created->SetAutoReset(false);
        // Fires on the timer thread; the table belongs to the main thread, so only hand over.
        created->Elapsed += [](engine::ThreadTimer&) {
            NTimeManager::ExecuteInUpdate([] { DuvorOvudoreva::SaveManager::SerializeIfStarted(); });
        };
        return *created;
    }();
    return timer;
}
