#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/JsonUtility.h"
#include "selling/rewards/RewardsData.h"

// The mailbox's bundles: the fixed ones of the first claims, then the ranges of the random ones,
// and the refill of the harvest coin pool.
struct MailboxData {
    static constexpr const char* ASSET_PATH = "Mailbox/MailboxData";

    std::vector<RewardsData> fixedRewards;
    int32_t minCoins = 30;  // inclusive
    int32_t maxCoins = 50;  // exclusive
    double gemsProb = static_cast<double>(0.15f);
    int32_t minGems = 1;  // inclusive
    int32_t maxGems = 3;  // exclusive
    double furnitureProb = static_cast<double>(0.7f);
    int32_t minHarvestCoinsPool = 50;  // inclusive
    int32_t maxHarvestCoinsPool = 50;  // inclusive
};
ENGINE_RECORD(MailboxData, fixedRewards, minCoins, maxCoins, gemsProb, minGems, maxGems, furnitureProb,
              minHarvestCoinsPool, maxHarvestCoinsPool)

// The mailbox's waits: seconds after each of the first claims, then minutes in turn.
struct MailboxTimers {
    static constexpr const char* ASSET_PATH = "Mailbox/MailboxTimers";

    std::vector<int32_t> tutorialInSeconds;
    std::vector<int32_t> dailyInMinutes;

    const std::vector<int32_t>& TutorialInSeconds() const { return tutorialInSeconds; }
    const std::vector<int32_t>& DailyInMinutes() const { return dailyInMinutes; }
};
ENGINE_RECORD(MailboxTimers, tutorialInSeconds, dailyInMinutes)
