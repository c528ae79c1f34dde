#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/JsonUtility.h"
#include "engine/base/Vector2.h"
#include "progression/quests/SubMission.h"

// The configuration of timed missions: the countdown's length, one sub-mission template per
// difficulty and type, and the candidate main rewards.
struct MissionSO {
    int32_t missionsDuration = 0;  // seconds
    std::vector<SubMission> availableSubmissions;
    std::vector<RewardType> availableRewards;
    engine::Vector2 possibleGemsRewards{};

    // Progress thresholds in percent, reported as a sub-mission passes them.
    static constexpr std::array<float, 3> submissionTresholds{30.0f, 60.0f, 100.0f};
};
ENGINE_RECORD(MissionSO, missionsDuration, availableSubmissions, availableRewards, possibleGemsRewards)
