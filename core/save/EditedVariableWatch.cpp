/*
 * Ties a reload callback to the save manager's edit event for exactly the lifetime of this object.
 */
#include "core/save/EditedVariableWatch.h"

#include <algorithm>

#include "core/save/SaveManager.h"

namespace {
using Handler = engine::Delegate<void(const std::vector<engine::Guid>&)>;
}

EditedVariableWatch::EditedVariableWatch(std::vector<engine::Guid> ids, std::function<void()> reload)
    : ids_(std::move(ids)), reload_(std::move(reload)) {
    DuvorOvudoreva::SaveManager::OnVariablesEdited += Handler::Bind<&EditedVariableWatch::OnEdited>(this);
}

EditedVariableWatch::~EditedVariableWatch() {
    // An equal delegate is bound anew for removal; without it the event would call a destroyed
    // object.
    DuvorOvudoreva::SaveManager::OnVariablesEdited -= Handler::Bind<&EditedVariableWatch::OnEdited>(this);
}

void EditedVariableWatch::OnEdited(const std::vector<engine::Guid>& written) {
    const bool mine = std::any_of(written.begin(), written.end(), [this](const engine::Guid& id) {
        return std::find(ids_.begin(), ids_.end(), id) != ids_.end();
    });
    // Several matching ids in one event cause one reload.
    if (mine && reload_) reload_();
}
