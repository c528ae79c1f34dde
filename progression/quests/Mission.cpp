/*
 * Counts, claims and generates the sub-missions of a timed mission. Progress goes to each
 * sub-mission of the reported type, and questions about the whole mission are answered by scanning
 * the list afresh, so no separate counters have to be kept in step. Generation draws from the
 * configured candidates and throws when a pool is empty.
 */
#include "progression/quests/Mission.h"

#include <algorithm>

#include "engine/base/Exceptions.h"
#include "engine/base/Random.h"

using TesseraFramework::MissionsDifficulty;
using TesseraFramework::MissionsTypes;

int32_t Mission::GetCompletedMissionsAmount() const {
    return static_cast<int32_t>(std::count_if(subMissions.begin(), subMissions.end(),
                                              [](const SubMission& s) { return s.hasClaimedReward; }));
}

int32_t Mission::GetFinishedUnclaimedSubMissions() const {
    return static_cast<int32_t>(
        std::count_if(subMissions.begin(), subMissions.end(),
                      [](const SubMission& s) { return s.IsSubMissionDone() && !s.hasClaimedReward; }));
}

// Claimed is what counts here, not done: with three done but only two claimed this is still false.
bool Mission::HasFinishedAllSubMissions() const {
    return std::all_of(subMissions.begin(), subMissions.end(),
                       [](const SubMission& s) { return s.hasClaimedReward; });
}

void Mission::UpdateMissions(MissionsTypes missionType) {
    for (auto& subMission : subMissions)
        if (subMission.missionType == missionType) subMission.UpdateSubmission();
}

SubMission* Mission::HasSubmissionReachedTreshold() {
    for (auto& subMission : subMissions) {
        if (!subMission.HasReachedTreshholds()) continue;
        // Clearing the flag before returning lets a caller loop until null; left set, the same
        // sub-mission would come back each time.
        subMission.SetHasReachedTreshholds(false);
        return &subMission;
    }
    return nullptr;
}

std::shared_ptr<RewardObject> Mission::ClaimReward() {
    hasClaimedReward = true;
    auto reward = std::make_shared<RewardObject>();
    reward->rewardType = rewardType;
    reward->rewardAmount = rewardAmount;
    return reward;
}

void Mission::ResetMission(const MissionSO&) {}

void Mission::SetRewards(const MissionSO& missionData) {
    const auto& candidates = missionData.availableRewards;
    if (candidates.empty())
        throw engine::ArgumentOutOfRangeException("The mission data offers no main reward");
    // The upper bound has to be exclusive, since the draw is used directly as an index: three
    // candidates give 0, 1 or 2.
    rewardType =
        candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(candidates.size())))];
    // Other reward types leave rewardAmount as it was, which is 1 on a new mission.
    if (rewardType == RewardType::Gems)
        rewardAmount = static_cast<int32_t>(
            engine::Random::Range(missionData.possibleGemsRewards.x, missionData.possibleGemsRewards.y));
}

namespace {

// Takes out the first sub-mission of that type, when there is one.
void RemoveType(std::vector<SubMission>& list, MissionsTypes type) {
    auto it =
        std::find_if(list.begin(), list.end(), [type](const SubMission& s) { return s.missionType == type; });
    if (it != list.end()) list.erase(it);
}

}  // namespace

void Mission::SetMissions(const MissionSO& missionData) {
    std::vector<SubMission> easy;
    std::vector<SubMission> medium;
    std::vector<SubMission> hard;
    for (const SubMission& tpl : missionData.availableSubmissions) {
        SubMission fresh;
        fresh.SetData(tpl.difficulty, tpl.missionType, tpl.goalRandomAmount, tpl.rewardType,
                      tpl.rewardRandomAmount);
        switch (fresh.difficulty) {
            case MissionsDifficulty::Easy:
                easy.push_back(fresh);
                break;
            case MissionsDifficulty::Medium:
                medium.push_back(fresh);
                break;
            case MissionsDifficulty::Hard:
                hard.push_back(fresh);
                break;
            // A template without a difficulty goes into no pool.
            case MissionsDifficulty::None:
                break;
        }
    }
    const SubMission first = SelectRandomMission(easy);
    // A drawn type leaves the harder pools, which keeps the three types different. If the easy
    // draw is HarvestCrop and the medium one PlantSeed, a hard pool with one template per type is
    // left with SellCrop alone.
    RemoveType(medium, first.missionType);
    const SubMission normal = SelectRandomMission(medium);
    RemoveType(hard, first.missionType);
    RemoveType(hard, normal.missionType);
    const SubMission last = SelectRandomMission(hard);
    // Appending only after all three draws means a throw leaves the list as it was. Earlier
    // entries are kept, so a second call would make six.
    subMissions.push_back(first);
    subMissions.push_back(normal);
    subMissions.push_back(last);
}

SubMission Mission::SelectRandomMission(const std::vector<SubMission>& subMissionList) {
    if (subMissionList.empty())
        throw engine::ArgumentOutOfRangeException("No sub-mission left to draw from the mission data");
    return subMissionList[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int32_t>(subMissionList.size())))];
}
