#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/save/PersistentVariable.h"
#include "engine/base/Delegate.h"
#include "engine/base/Event.h"
#include "engine/runtime/MonoBehaviour.h"
#include "progression/quests/QuestData.h"
#include "progression/quests/TrackedQuestsData.h"

namespace DuvorOvudoreva::Quests {

// Keeps every quest's all-time progress and the active set, whose progress counts from the
// moment each quest became active. Every call reads the saved record afresh and writes back what
// it changed. Paying a redeemed quest is the caller's business.
class QuestManager : public engine::MonoBehaviour {
public:
    using QuestCompleteDelegate = engine::Delegate<void(const Quest&)>;
    using QuestProgressDelegate = engine::Delegate<void(const Quest&)>;

    static constexpr const char* kCollection = "Quests";
    static constexpr const char* kTrackedQuests = "TrackedQuests";
    static constexpr const char* kTrackedQuestsId = "55b5d14c-a040-4688-b69f-983cd55e35a8";
    static constexpr const char* kTotalQuestsFinished = "TotalQuestsFinished";
    static constexpr const char* kTotalQuestsFinishedId = "a3ab1c68-1a0a-4dc3-bf80-6b4d3bc77013";

    static inline engine::Event<void(const Quest&)> OnQuestComplete;
    static inline engine::Event<void(const Quest&)> OnQuestProgressed;

    static int32_t TotalQuestsFinished();
    static void SetTotalQuestsFinished(int32_t value);

    // The stored record; an empty one is stored first when there is none.
    TrackedQuestsData TrackedQuests();
    void SetTrackedQuests(const TrackedQuestsData& value);

    std::optional<ActiveQuest> GetActiveQuest(const Quest& questId);
    bool IsActiveQuestComplete(const Quest& questId);
    // True with no active quests.
    bool AreActiveQuestsRedeemed();
    // The tracked entry; one made for a quest never seen is not stored.
    TrackedQuest GetTrackedQuest(const Quest& questToCheck);
    std::vector<ActiveQuest> GetActiveQuests();
    // Raises OnQuestComplete for the first complete, unredeemed active quest only.
    void CheckActiveQuestsStatus();

    // Adds progress. Only the call that completes an active quest counts it as finished and
    // raises OnQuestComplete; each call on an active, unredeemed quest raises OnQuestProgressed.
    // A negative amount is refused (ArgumentOutOfRangeException) and changes nothing.
    void UpdateQuestProgress(const Quest& questToUpdate, int32_t progressToAdd);
    // Sets progress: OnQuestComplete (counted) when this call completes the quest, else
    // OnQuestProgressed, active or not.
    void OverrideQuestProgress(const Quest& questToUpdate, int32_t progressToSet);
    void StartCustomActiveQuests(const std::vector<Quest>& questsToStart);
    // Keeps the preserved quests' entries (or starts them), then draws the rest of `amount` from
    // the Repeatable pool; preserved quests can be drawn again unless excluded.
    void StartNewActiveQuests(int32_t amount, const std::vector<Quest>* questsToPreserve = nullptr,
                              const std::vector<std::shared_ptr<QuestData>>* questsToExclude = nullptr);
    // Marks the active quest redeemed, and takes it out of the active set when asked. A quest
    // that is not active is the caller's fault (NullReferenceException).
    void FinishActiveQuest(const Quest& questToFinish, bool removeFromActiveQuests);

private:
    static PersistentVariable<int32_t>& TotalHandle();
    PersistentVariable<TrackedQuestsData>& TrackedHandle();
    void CountFinished(const Quest& quest);

    std::optional<PersistentVariable<TrackedQuestsData>> trackedQuests_;
};

}  // namespace DuvorOvudoreva::Quests
