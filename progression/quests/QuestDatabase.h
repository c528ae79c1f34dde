#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "progression/quests/QuestData.h"

namespace DuvorOvudoreva::Quests {

// Every quest asset, loaded once per run.
class QuestDatabase {
public:
    static constexpr const char* kFolder = "Data/Quests";

    static const std::vector<std::shared_ptr<QuestData>>& AllQuests();
    // Null when no asset has the id.
    static std::shared_ptr<QuestData> GetQuestById(const Quest& questId);
    // `amount` Repeatable quests drawn without repeats, in draw order; each excluded asset is
    // left out once. Asking for more than the pool holds is the caller's fault
    // (ArgumentOutOfRangeException).
    static std::vector<std::shared_ptr<QuestData>> GetRandomQuests(
        int32_t amount, const std::vector<std::shared_ptr<QuestData>>* questsToExclude = nullptr);
};

}  // namespace DuvorOvudoreva::Quests
