#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/catalogue/AssetReference_SO.h"
#include "engine/base/DateTime.h"
#include "engine/base/JsonUtility.h"
#include "selling/rewards/RewardsData.h"

// One day of the weekly calendar. The rolled amounts live in memory only (0 in the asset).
struct DailyReward {
    engine::DayOfWeek dayOfTheWeek = engine::DayOfWeek::Sunday;
    int32_t minAmount = 0;  // inclusive
    int32_t maxAmount = 0;  // exclusive
    RewardType rewardType = RewardType::None;
    int32_t currentCoins = 0;
    int32_t currentGems = 0;
};
ENGINE_RECORD(DailyReward, dayOfTheWeek, minAmount, maxAmount, rewardType, currentCoins, currentGems)

// The daily reward's calendar: one entry per weekday.
class DailyRewardData : public AssetReference_SO {
public:
    static constexpr const char* ASSET_PATH = "DailyReward/DailyRewardData";

    std::string _myID;
    std::vector<DailyReward> rewards;

    const std::string& ID() const override { return _myID; }
    void ID(std::string value) override { _myID = std::move(value); }
};
ENGINE_RECORD_DERIVED(DailyRewardData, AssetReference_SO, _myID, rewards)
