#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/JsonUtility.h"
#include "progression/quests/Quest.h"

namespace DuvorOvudoreva::Quests {

struct TrackedQuest {
    Quest questId;
    int32_t allTimeProgress = 0;
};
ENGINE_RECORD(TrackedQuest, questId, allTimeProgress)

// A quest in the active set: its progress counts from its all-time progress when it started.
struct ActiveQuest {
    Quest questId;
    int32_t progressOnStart = 0;
    bool isRedeemed = false;
};
ENGINE_RECORD(ActiveQuest, questId, progressOnStart, isRedeemed)

// The saved quest record. Each look-up takes the first entry of the quest.
struct TrackedQuestsData {
    std::vector<ActiveQuest> activeQuests;
    std::vector<TrackedQuest> allQuests;

    void IncreaseProgress(const Quest& questToUpdate, int32_t progressToAdd);
    void SetProgress(const Quest& questToUpdate, int32_t progressToSet);
    // The tracked entry; one with no progress is appended for a quest never seen.
    TrackedQuest& GetQuest(const Quest& questToCheck);
    ActiveQuest* GetActiveQuest(const Quest& questToCheck);
    // Active, complete and not redeemed.
    bool IsQuestComplete(const Quest& questId);
    // Progress since the start reaches the goal (redemption not considered). A quest without
    // quest data has no goal: NullReferenceException.
    bool IsQuestComplete(const ActiveQuest& quest);
};
ENGINE_RECORD(TrackedQuestsData, activeQuests, allQuests)

}  // namespace DuvorOvudoreva::Quests
