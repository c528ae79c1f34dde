/*
 * Moves quests through the saved record: a call loads a copy of the record, changes that copy and
 * saves it whole, so a change not passed to SetTrackedQuests is lost. The start calls fill the
 * active set, the two progress calls compare completion before and after their change, and
 * FinishActiveQuest marks the redemption. Progress is saved before events are raised, so a handler
 * that asks the manager sees the new state. The total's handle and both events are static and
 * shared between instances, while the record's handle belongs to one instance.
 */
#include "progression/quests/QuestManager.h"

#include <algorithm>
#include <string>

#include "engine/base/Exceptions.h"
#include "engine/base/MathUtil.h"
#include "engine/base/ResetRegistry.h"
#include "progression/quests/QuestDatabase.h"

namespace DuvorOvudoreva::Quests {

namespace {

// Built on first use, and optional so that kReset can drop the handle and TotalHandle can build it
// again.
std::optional<PersistentVariable<int32_t>>& Total() {
    static std::optional<PersistentVariable<int32_t>> handle;
    return handle;
}

const engine::AutoReset kReset{engine::QualifiedTypeName<DuvorOvudoreva::Quests::QuestManager>(), [] {
                                   Total().reset();
                                   QuestManager::OnQuestComplete.Clear();
                                   QuestManager::OnQuestProgressed.Clear();
                               }};

ActiveQuest Started(TrackedQuestsData& record, const Quest& quest) {
    // GetQuest adds a zero entry to the record for a quest it has not seen, so the caller has to
    // save the record afterwards. A quest with 40 all-time progress starts at 40 and therefore has
    // 0 towards its goal.
    return ActiveQuest{quest, record.GetQuest(quest).allTimeProgress, false};
}

}  // namespace

PersistentVariable<int32_t>& QuestManager::TotalHandle() {
    if (!Total()) Total().emplace(kTotalQuestsFinishedId, kCollection, kTotalQuestsFinished, 0);
    return *Total();
}

int32_t QuestManager::TotalQuestsFinished() { return TotalHandle().Value(); }

void QuestManager::SetTotalQuestsFinished(int32_t value) {
    DuvorOvudoreva::SaveManager::SetPersistentVariable(kCollection, kTotalQuestsFinished, value);
}

PersistentVariable<TrackedQuestsData>& QuestManager::TrackedHandle() {
    if (!trackedQuests_) trackedQuests_.emplace(kTrackedQuestsId, kCollection, kTrackedQuests);
    return *trackedQuests_;
}

TrackedQuestsData QuestManager::TrackedQuests() {
    std::optional<TrackedQuestsData> stored = TrackedHandle().Value();
    if (!stored) {
        SetTrackedQuests(TrackedQuestsData{});
        stored = TrackedHandle().Value();
    }
    // Without a definition nothing can be stored, so nothing was.
    return stored.value_or(TrackedQuestsData{});
}

void QuestManager::SetTrackedQuests(const TrackedQuestsData& value) {
    DuvorOvudoreva::SaveManager::SetPersistentVariable(kCollection, kTrackedQuests, value);
}

std::optional<ActiveQuest> QuestManager::GetActiveQuest(const Quest& questId) {
    TrackedQuestsData record = TrackedQuests();
    const ActiveQuest* active = record.GetActiveQuest(questId);
    if (active == nullptr) return std::nullopt;
    // Returned as a copy, because the pointer leads into the local record, which ends with this
    // call.
    return *active;
}

bool QuestManager::IsActiveQuestComplete(const Quest& questId) {
    return TrackedQuests().IsQuestComplete(questId);
}

bool QuestManager::AreActiveQuestsRedeemed() {
    // Held in one named vector because begin() and end() must come from the same one; two calls
    // would give two separate copies.
    const auto active = TrackedQuests().activeQuests;
    return std::all_of(active.begin(), active.end(), [](const ActiveQuest& q) { return q.isRedeemed; });
}

TrackedQuest QuestManager::GetTrackedQuest(const Quest& questToCheck) {
    TrackedQuestsData record = TrackedQuests();
    return record.GetQuest(questToCheck);
}

std::vector<ActiveQuest> QuestManager::GetActiveQuests() { return TrackedQuests().activeQuests; }

void QuestManager::CheckActiveQuestsStatus() {
    TrackedQuestsData record = TrackedQuests();
    const std::vector<ActiveQuest> active = record.activeQuests;
    for (const ActiveQuest& quest : active) {
        // The redeemed flag is tested first, so quest data is not looked up for a redeemed quest.
        if (quest.isRedeemed || !record.IsQuestComplete(quest)) continue;
        // Raised directly and not through CountFinished, so repeating the check leaves the total
        // alone. It returns at once, and so judges nothing more on a record that a handler may
        // have replaced.
        OnQuestComplete.Invoke(quest.questId);
        return;
    }
}

void QuestManager::CountFinished(const Quest& quest) {
    // The total is stored before the raise, so handlers read the new count. WrapAdd wraps past the
    // int32_t maximum to a negative number.
    SetTotalQuestsFinished(engine::math::WrapAdd<int32_t>(TotalQuestsFinished(), 1));
    OnQuestComplete.Invoke(quest);
}

void QuestManager::UpdateQuestProgress(const Quest& questToUpdate, int32_t progressToAdd) {
    // All-time progress only grows here; lowering it is what OverrideQuestProgress is for.
    if (progressToAdd < 0)
        throw engine::ArgumentOutOfRangeException("progressToAdd: must not be negative (" +
                                                  std::to_string(progressToAdd) +
                                                  "); only OverrideQuestProgress can lower it");
    TrackedQuestsData record = TrackedQuests();
    // Must be read before the change, since it is what tells a completing call from a later one.
    // For an active quest without quest data it throws here, before any progress is saved. A quest
    // that is not active gives false both times: it gains all-time progress but is not counted.
    const bool wasComplete = record.IsQuestComplete(questToUpdate);
    record.IncreaseProgress(questToUpdate, progressToAdd);
    SetTrackedQuests(record);
    // Counted once, by the call that completes it; later progress only reports progress.
    if (!wasComplete && record.IsQuestComplete(questToUpdate)) CountFinished(questToUpdate);
    // Read again because an OnQuestComplete handler may have redeemed the quest or replaced the
    // active set; in that case no progress is reported.
    TrackedQuestsData fresh = TrackedQuests();
    const ActiveQuest* active = fresh.GetActiveQuest(questToUpdate);
    if (active != nullptr && !active->isRedeemed) OnQuestProgressed.Invoke(questToUpdate);
}

void QuestManager::OverrideQuestProgress(const Quest& questToUpdate, int32_t progressToSet) {
    TrackedQuestsData record = TrackedQuests();
    const bool wasComplete = record.IsQuestComplete(questToUpdate);
    record.SetProgress(questToUpdate, progressToSet);
    SetTrackedQuests(record);
    // The two events exclude each other here, unlike in UpdateQuestProgress, where the completing
    // call can raise both. With a start of 40 and a goal of 10, setting 45 reports progress and
    // then setting 50 completes.
    if (!wasComplete && record.IsQuestComplete(questToUpdate)) {
        CountFinished(questToUpdate);
    } else {
        OnQuestProgressed.Invoke(questToUpdate);
    }
}

void QuestManager::StartCustomActiveQuests(const std::vector<Quest>& questsToStart) {
    TrackedQuestsData record = TrackedQuests();
    record.activeQuests.clear();
    // Only the active set was cleared, so Started still finds the all-time progress. An id listed
    // twice gets two entries, and look-ups then see the first.
    for (const Quest& quest : questsToStart) record.activeQuests.push_back(Started(record, quest));
    SetTrackedQuests(record);
}

void QuestManager::StartNewActiveQuests(int32_t amount, const std::vector<Quest>* questsToPreserve,
                                        const std::vector<std::shared_ptr<QuestData>>* questsToExclude) {
    TrackedQuestsData record = TrackedQuests();
    std::vector<ActiveQuest> kept;
    if (questsToPreserve != nullptr) {
        for (const Quest& quest : *questsToPreserve) {
            if (const ActiveQuest* active = record.GetActiveQuest(quest)) {
                // The entry is copied with its progressOnStart and redeemed flag, so a preserved
                // quest keeps the progress it has made. This has to happen before activeQuests is
                // replaced below.
                kept.push_back(*active);
            } else {
                kept.push_back(Started(record, quest));
            }
        }
    }
    record.activeQuests = kept;
    // Kept quests use up the amount: 3 with 1 kept draws 2, while 3 with 4 kept draws none and
    // leaves all 4 active.
    const int32_t remainder = amount - static_cast<int32_t>(kept.size());
    if (remainder > 0) {
        for (const auto& drawn : QuestDatabase::GetRandomQuests(remainder, questsToExclude))
            record.activeQuests.push_back(Started(record, drawn->questId));
    }
    // Saved last, so a draw that throws leaves the stored active set as it was.
    SetTrackedQuests(record);
}

void QuestManager::FinishActiveQuest(const Quest& questToFinish, bool removeFromActiveQuests) {
    TrackedQuestsData record = TrackedQuests();
    ActiveQuest* active = record.GetActiveQuest(questToFinish);
    if (active == nullptr)
        throw engine::NullReferenceException("The quest " + std::to_string(questToFinish.ID()) +
                                             " is not active");
    active->isRedeemed = true;
    // The pointer's distance from data() is the entry's index, which holds because activeQuests
    // has not changed since the look-up.
    if (removeFromActiveQuests)
        record.activeQuests.erase(record.activeQuests.begin() + (active - record.activeQuests.data()));
    SetTrackedQuests(record);
}

}  // namespace DuvorOvudoreva::Quests
