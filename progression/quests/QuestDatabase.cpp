/*
 * Loads the quest assets on first use, keeps them in one static list and answers lookups and
 * random draws from it. Resetting the cache makes the next call load again and ends the life of
 * the list that AllQuests returned by reference.
 */
#include "progression/quests/QuestDatabase.h"

#include <algorithm>
#include <optional>

#include "engine/base/Exceptions.h"
#include "engine/base/Random.h"
#include "engine/base/ResetRegistry.h"
#include "engine/storage/Resources.h"

namespace DuvorOvudoreva::Quests {

namespace {

std::optional<std::vector<std::shared_ptr<QuestData>>>& Cache() {
    static std::optional<std::vector<std::shared_ptr<QuestData>>> all;
    return all;
}

const engine::AutoReset kReset{engine::QualifiedTypeName<DuvorOvudoreva::Quests::QuestDatabase>(),
                               [] { Cache().reset(); }};

}  // namespace

const std::vector<std::shared_ptr<QuestData>>& QuestDatabase::AllQuests() {
    // The optional tells not loaded from loaded but empty, so an empty result is kept and not
    // loaded again at each call.
    if (!Cache()) Cache() = engine::Resources::LoadAll<QuestData>(kFolder);
    return *Cache();
}

std::shared_ptr<QuestData> QuestDatabase::GetQuestById(const Quest& questId) {
    for (const auto& quest : AllQuests())
        if (quest->questId == questId) return quest;
    return nullptr;
}

std::vector<std::shared_ptr<QuestData>> QuestDatabase::GetRandomQuests(
    int32_t amount, const std::vector<std::shared_ptr<QuestData>>* questsToExclude) {
    std::vector<std::shared_ptr<QuestData>> pool;
    for (const auto& quest : AllQuests())
        if (quest->type == QuestType::Repeatable) pool.push_back(quest);
    if (questsToExclude != nullptr) {
        for (const auto& excluded : *questsToExclude) {
            // Compared by pointer, so only objects from the current cache are excluded; an equal
            // id on another object has no effect.
            auto it = std::find(pool.begin(), pool.end(), excluded);
            if (it != pool.end()) pool.erase(it);
        }
    }
    std::vector<std::shared_ptr<QuestData>> drawn;
    for (int32_t i = 0; i < amount; ++i) {
        if (pool.empty())
            throw engine::ArgumentOutOfRangeException("Asked for " + std::to_string(amount) +
                                                      " random quests, more than the repeatable pool holds");
        const auto index = static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(pool.size())));
        drawn.push_back(pool[index]);
        // Taking the drawn quest out keeps it from being drawn twice and shrinks the next range:
        // five quests give indexes 0 to 4, then 0 to 3.
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(index));
    }
    return drawn;
}

}  // namespace DuvorOvudoreva::Quests
