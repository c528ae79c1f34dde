#pragma once

#include <functional>
#include <vector>

#include "engine/base/Guid.h"

// For a manager that keeps saved variables in memory: runs `reload` when a tool writes one of
// them behind the game's back (SaveManager::OnVariablesEdited), so the manager's next write
// keeps the edit instead of putting its old copy back.
class EditedVariableWatch {
public:
    EditedVariableWatch(std::vector<engine::Guid> ids, std::function<void()> reload);
    ~EditedVariableWatch();
    EditedVariableWatch(const EditedVariableWatch&) = delete;
    EditedVariableWatch& operator=(const EditedVariableWatch&) = delete;

private:
    void OnEdited(const std::vector<engine::Guid>& written);

    std::vector<engine::Guid> ids_;
    std::function<void()> reload_;
};
