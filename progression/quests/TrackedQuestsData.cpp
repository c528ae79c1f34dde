/*
 * Holds the look-ups and arithmetic of the quest record: all-time progress per quest, and
 * completion as the growth since the active entry's start. It changes only the object in memory;
 * saving is left to the caller. Look-ups hand out pointers or references into the vectors, which
 * an append to the same vector can invalidate.
 */
#include "progression/quests/TrackedQuestsData.h"

#include <algorithm>

#include "engine/base/Exceptions.h"
#include "engine/base/MathUtil.h"
#include "progression/quests/QuestDatabase.h"

namespace DuvorOvudoreva::Quests {

namespace {

TrackedQuest* Find(std::vector<TrackedQuest>& list, const Quest& quest) {
    auto it =
        std::find_if(list.begin(), list.end(), [&](const TrackedQuest& q) { return q.questId == quest; });
    return it == list.end() ? nullptr : &*it;
}

}  // namespace

void TrackedQuestsData::IncreaseProgress(const Quest& questToUpdate, int32_t progressToAdd) {
    if (TrackedQuest* entry = Find(allQuests, questToUpdate)) {
        entry->allTimeProgress = engine::math::WrapAdd<int32_t>(entry->allTimeProgress, progressToAdd);
        return;
    }
    // A quest not seen before counts as having had 0, so its first entry holds just the added
    // amount.
    allQuests.push_back({questToUpdate, progressToAdd});
}

void TrackedQuestsData::SetProgress(const Quest& questToUpdate, int32_t progressToSet) {
    if (TrackedQuest* entry = Find(allQuests, questToUpdate)) {
        entry->allTimeProgress = progressToSet;
        return;
    }
    allQuests.push_back({questToUpdate, progressToSet});
}

TrackedQuest& TrackedQuestsData::GetQuest(const Quest& questToCheck) {
    if (TrackedQuest* entry = Find(allQuests, questToCheck)) return *entry;
    allQuests.push_back({questToCheck, 0});
    return allQuests.back();
}

ActiveQuest* TrackedQuestsData::GetActiveQuest(const Quest& questToCheck) {
    auto it = std::find_if(activeQuests.begin(), activeQuests.end(),
                           [&](const ActiveQuest& q) { return q.questId == questToCheck; });
    return it == activeQuests.end() ? nullptr : &*it;
}

bool TrackedQuestsData::IsQuestComplete(const Quest& questId) {
    const ActiveQuest* active = GetActiveQuest(questId);
    if (active == nullptr) return false;
    const ActiveQuest copy = *active;  // GetQuest may grow the lists
    // Completion is worked out before the redeemed flag is looked at, so missing quest data throws
    // even for a redeemed quest.
    return IsQuestComplete(copy) && !copy.isRedeemed;
}

bool TrackedQuestsData::IsQuestComplete(const ActiveQuest& quest) {
    const auto data = QuestDatabase::GetQuestById(quest.questId);
    if (!data)
        throw engine::NullReferenceException("No quest data for the quest " +
                                             std::to_string(quest.questId.ID()) + " in " +
                                             QuestDatabase::kFolder);
    const int32_t progressOnStart = quest.progressOnStart;
    // With a start of 40, an all-time progress of 52 and a goal of 10, 12 >= 10 is complete.
    // Wrapping here matches the WrapAdd in IncreaseProgress: a start of 2147483640 plus 10 wraps
    // to -2147483646, and the difference is still 10.
    return engine::math::WrapSub<int32_t>(GetQuest(quest.questId).allTimeProgress, progressOnStart) >=
           data->goal;
}

}  // namespace DuvorOvudoreva::Quests
