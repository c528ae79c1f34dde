#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/JsonUtility.h"
#include "progression/quests/MissionSO.h"
#include "progression/quests/SubMission.h"
#include "selling/rewards/RewardObject.h"

// The current timed mission: its sub-missions in list order and a main reward for claiming
// them all. Set in the scene; nothing of it is saved.
class Mission {
public:
    std::vector<SubMission> subMissions;
    bool hasClaimedReward = false;
    std::string timerID;
    RewardType rewardType = RewardType::Gems;
    int32_t rewardAmount = 1;

    int32_t GetCompletedMissionsAmount() const;
    int32_t GetFinishedUnclaimedSubMissions() const;
    // Every sub-mission claimed (true for none).
    bool HasFinishedAllSubMissions() const;
    void UpdateMissions(TesseraFramework::MissionsTypes missionType);
    // The first sub-mission with an unreported threshold, its flag cleared; null when none.
    SubMission* HasSubmissionReachedTreshold();
    std::shared_ptr<RewardObject> ClaimReward();
    // Missions are not replaced when their countdown ends: the same sub-missions go on.
    void ResetMission(const MissionSO& missionData);

    // Generation from the configuration; the controller never calls it.
    // The main reward: a uniform pick of the candidates, with a gem amount drawn for gems.
    void SetRewards(const MissionSO& missionData);
    // An easy, a normal and a hard sub-mission of three different types, appended in that order.
    // An empty pool at any step is a fault of the configuration (ArgumentOutOfRangeException).
    void SetMissions(const MissionSO& missionData);
    static SubMission SelectRandomMission(const std::vector<SubMission>& subMissionList);
};
ENGINE_RECORD(Mission, subMissions, hasClaimedReward, timerID, rewardType, rewardAmount)
