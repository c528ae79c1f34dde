#pragma once

#include <cstdint>
#include <memory>

#include "engine/base/DateTime.h"
#include "engine/base/Event.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/ui/RectTransform.h"
#include "selling/rewards/DailyRewardData.h"
#include "selling/rewards/RewardsData.h"

// The daily reward: once a day the entry of the device's weekday may be claimed. Coins and gems
// fly to the wallet; a seed or a decoration is presented by the reward window. The claim is kept
// in three saved values; the rolled amounts live for the run only.
class DailyRewardController : public engine::MonoBehaviour {
public:
    static constexpr const char* kCollection = "User";
    static constexpr const char* kTodayRewardClaimed = "TodayRewardClaimed";
    static constexpr const char* kCurrentDate = "CurrentDate";
    static constexpr const char* kNextDayReward = "NextDayReward";
    static constexpr const char* kWindowId = "DailyReward";

    // The scene's controller; null while there is none.
    static DailyRewardController* instance();

    // A working copy of the calendar: the rolls are written into it.
    std::shared_ptr<DailyRewardData> rewardsData;
    int32_t coinsRewardWeeek = 0;
    int32_t gemsRewardWeek = 0;
    engine::DateTime untilNextDay;
    engine::Event<void()> OnRewardUpdate;

    static bool TodayRewardClaimed();
    static void TodayRewardClaimed(bool value);
    static engine::DateTime CurrentDate();
    static void CurrentDate(engine::DateTime value);
    static engine::DateTime NextDayReward();
    static void NextDayReward(engine::DateTime value);
    bool HasClaimedReward() const { return TodayRewardClaimed(); }
    // Today's entry; null when the calendar has none for the weekday.
    DailyReward* CurrentReward() const;

    void Prepare();
    void CheckRewards();
    void ClaimRewards(engine::ui::RectTransform* buttonTransform);
    RewardsData CreateRewardsData() const;

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    void GetRandomCurrencyWeek();
    void RollAll(const DailyReward& today);
    void NextDayTick() {}
    void PayCoins(int32_t amount, engine::Vector3 origin);
    void PayGems(int32_t amount, engine::Vector3 origin);

    int currentIndex_ = -1;
};
