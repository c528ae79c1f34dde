/*
 * Runs the daily reward from the weekday's lookup to the payout. Prepare reopens the day when the
 * stored date has passed, shows the window if a claim is open and calls CheckRewards, which finds
 * today's entry, rolls the amounts and tells the listeners. ClaimRewards depends on that index: it
 * checks that the day pays something, stores the claim and the next date, then pays coins and gems
 * through PayoutLedger and particles, or items through the reward window. The claimed flag and
 * both dates live in persistent variables; the current index is only in memory.
 */
#include "selling/rewards/DailyRewardController.h"

#include <algorithm>

#include "core/save/PersistentVariable.h"
#include "core/time/NTimeManager.h"
#include "core/time/TimeUtils.h"
#include "core/time/TimersManager.h"
#include "economy/wallet/CurrencyManager.h"
#include "economy/wallet/CurrencyUI.h"
#include "engine/base/Debug.h"
#include "engine/base/Delegate.h"
#include "engine/base/ResetRegistry.h"
#include "engine/base/TimeSpan.h"
#include "engine/render/Camera.h"
#include "presentation/pools/ParticleManager.h"
#include "presentation/pools/PoolKeys.h"
#include "presentation/pools/PoolManager.h"
#include "presentation/windows/MenuController.h"
#include "progression/tutorial/SunnyAcreTutorial.h"
#include "selling/rewards/DailyRewardCalculator.h"
#include "selling/rewards/NewRewardUI.h"
#include "selling/rewards/ParticlePayout.h"
#include "selling/rewards/PayoutLedger.h"

using TesseraFramework::MenuController;
using Tick = SunnyAcre::TimerManager::TimersManager;

namespace {

// A function-local static is built at first use, so the reset registered below can reach it
// whatever the order of start-up.
engine::Ref<DailyRewardController>& Shared() {
    static engine::Ref<DailyRewardController> instance;
    return instance;
}

const engine::AutoReset kReset{engine::QualifiedTypeName<DailyRewardController>(), [] { Shared().reset(); }};

PersistentVariable<bool>& Claimed() {
    static PersistentVariable<bool> v{DailyRewardController::kCollection,
                                      DailyRewardController::kTodayRewardClaimed};
    return v;
}
PersistentVariable<engine::DateTime>& Current() {
    static PersistentVariable<engine::DateTime> v{DailyRewardController::kCollection,
                                                  DailyRewardController::kCurrentDate};
    return v;
}
PersistentVariable<engine::DateTime>& NextDay() {
    static PersistentVariable<engine::DateTime> v{DailyRewardController::kCollection,
                                                  DailyRewardController::kNextDayReward};
    return v;
}

// The handles cache their variable's id, which a new store may give another way.
const engine::AutoReset kHandles{
    engine::QualifiedTypeName<DailyRewardController>() + "::handles", [] {
        Claimed() = PersistentVariable<bool>{DailyRewardController::kCollection,
                                             DailyRewardController::kTodayRewardClaimed};
        Current() = PersistentVariable<engine::DateTime>{DailyRewardController::kCollection,
                                                         DailyRewardController::kCurrentDate};
        NextDay() = PersistentVariable<engine::DateTime>{DailyRewardController::kCollection,
                                                         DailyRewardController::kNextDayReward};
    }};

}  // namespace

DailyRewardController* DailyRewardController::instance() { return Shared().get(); }

bool DailyRewardController::TodayRewardClaimed() { return Claimed().Value(); }
void DailyRewardController::TodayRewardClaimed(bool value) { Claimed().SetValue(value); }
engine::DateTime DailyRewardController::CurrentDate() { return Current().Value(); }
void DailyRewardController::CurrentDate(engine::DateTime value) { Current().SetValue(value); }
engine::DateTime DailyRewardController::NextDayReward() { return NextDay().Value(); }
void DailyRewardController::NextDayReward(engine::DateTime value) { NextDay().SetValue(value); }

void DailyRewardController::Awake() { Shared() = this; }

void DailyRewardController::OnDestroy() {
    // Compared first, so an old controller destroyed after a new one's Awake leaves the new one in
    // place.
    if (Shared().get() == this) Shared().reset();
}

void DailyRewardController::OnDisable() {
    // Bound to the same method and object as in ClaimRewards, so that the timer started there is
    // the one cleared.
    if (TodayRewardClaimed()) Tick::ClearTimer(Tick::Action::Bind<&DailyRewardController::NextDayTick>(this));
}

void DailyRewardController::OnApplicationPause(bool paused) {
    if (!paused) CheckRewards();
}

DailyReward* DailyRewardController::CurrentReward() const {
    // No data, no match for the weekday or an index past the end all give null, which callers must
    // test.
    if (!rewardsData || currentIndex_ < 0 || currentIndex_ >= static_cast<int>(rewardsData->rewards.size()))
        return nullptr;
    return &rewardsData->rewards[static_cast<size_t>(currentIndex_)];
}

void DailyRewardController::Prepare() {
    CurrentDate(engine::DateTime::Now());
    // After a claim NextDayReward holds the following midnight, so the flag drops only once that
    // has passed. This comes before the window check, which would otherwise still see the old
    // claim.
    if (TodayRewardClaimed() && TimeUtils::TimeHasPassed(NextDayReward())) TodayRewardClaimed(false);
    if (!TodayRewardClaimed() && SunnyAcreTutorial::IsTutorialFinished())
        MenuController::Instance()->ShowWindow(kWindowId, true);
    CheckRewards();
}

void DailyRewardController::CheckRewards() {
    // Starts from no match, so a weekday missing from the data does not keep an earlier index.
    currentIndex_ = -1;
    if (rewardsData) {
        const engine::DayOfWeek today = CurrentDate().DayOfWeek();
        for (size_t i = 0; i < rewardsData->rewards.size(); ++i) {
            if (rewardsData->rewards[i].dayOfTheWeek == today) {
                currentIndex_ = static_cast<int>(i);
                break;
            }
        }
    }
    GetRandomCurrencyWeek();
    OnRewardUpdate.Invoke();
}

void DailyRewardController::RollAll(const DailyReward& today) {
    // Every day of the week is rolled within today's range, whatever its own bounds.
    const int32_t min = today.minAmount;
    const int32_t max = today.maxAmount;
    for (DailyReward& entry : rewardsData->rewards) {
        // The top is exclusive: bounds of 10 and 20 give 10 to 19. The two fields keep the roll of
        // the last entry once the loop ends.
        coinsRewardWeeek = DailyRewardCalculator::GetCoinsReward(min, max);
        gemsRewardWeek = DailyRewardCalculator::GetGemsReward(min, max);
        entry.currentCoins = coinsRewardWeeek;
        entry.currentGems = gemsRewardWeek;
    }
}

void DailyRewardController::GetRandomCurrencyWeek() {
    DailyReward* today = CurrentReward();
    if (today == nullptr) return;
    // A copy, because RollAll writes to the entries that today points into.
    const DailyReward bounds = *today;
    // Zero in either amount counts as not yet rolled; otherwise this step leaves the amounts
    // alone.
    if (today->currentCoins == 0 || today->currentGems == 0) RollAll(bounds);
    // Mondays roll again at every check.
    if (CurrentDate().DayOfWeek() == engine::DayOfWeek::Monday) RollAll(bounds);
}

RewardsData DailyRewardController::CreateRewardsData() const {
    RewardsData bundle;
    const DailyReward* today = CurrentReward();
    // The bundle stays empty without an entry for today, on currency days and when the draw finds
    // nothing; ClaimRewards takes an empty bundle on an item day as no payout.
    if (today == nullptr) return bundle;
    if (today->rewardType == RewardType::Furniture) {
        if (auto decoration = DailyRewardCalculator::GetRandomDecoration())
            bundle.farmobjectRewards = DailyRewardCalculator::ShowRandomDecoration(decoration);
    } else if (today->rewardType == RewardType::Harvestable) {
        if (auto seed = DailyRewardCalculator::GetRandomSeed(1))
            bundle.farmobjectRewards = DailyRewardCalculator::ShowSeedReward(1, seed);
    }
    return bundle;
}

void DailyRewardController::ClaimRewards(engine::ui::RectTransform* buttonTransform) {
    if (TodayRewardClaimed()) return;
    const DailyReward* today = CurrentReward();
    // A claim that would pay nothing keeps the day open rather than spend it.
    if (today == nullptr) {
        engine::Debug::LogError(
            "DailyRewardController: no reward for today's weekday; the day stays unclaimed", this);
        return;
    }
    const bool coinDay = today->rewardType == RewardType::Coins;
    const bool gemDay = today->rewardType == RewardType::Gems;
    const bool itemDay =
        today->rewardType == RewardType::Harvestable || today->rewardType == RewardType::Furniture;
    const int32_t amount = coinDay ? today->currentCoins : gemDay ? today->currentGems : 0;
    RewardsData bundle;
    // Drawn once and kept: every call draws afresh, and the item checked below must be the one
    // that is paid.
    if (itemDay) bundle = CreateRewardsData();
    if (((coinDay || gemDay) && amount <= 0) || (itemDay && bundle.farmobjectRewards.empty()) ||
        (!coinDay && !gemDay && !itemDay)) {
        engine::Debug::LogError("DailyRewardController: today's reward pays nothing; the day stays unclaimed",
                                this);
        return;
    }

    // Looked up before anything changes: a scene without the reward window fails here, not after
    // the day was spent.
    NewRewardUI* rewardWindow = nullptr;
    if (itemDay)
        rewardWindow =
            dynamic_cast<NewRewardUI*>(MenuController::Instance()->GetWindowByID(NewRewardUI::kWindowId));

    // Date() drops the time of day: a claim on the 5th at 14:30 stores the 5th at 00:00, and
    // AddDays(1) makes the next reward due on the 6th at 00:00.
    NextDayReward(NTimeManager::CurrentTime().Date());
    TodayRewardClaimed(true);
    untilNextDay = NextDayReward().AddDays(1);
    if (!TimeUtils::TimeHasPassed(untilNextDay)) {
        const auto tick = Tick::Action::Bind<&DailyRewardController::NextDayTick>(this);
        // The timer repeats every 0.5 seconds; with the direct call after it, the first update
        // need not wait for the timer.
        Tick::SetLoopableTimer(this, 0.5f, tick);
        NextDayTick();
    }
    // Replaces the claim's own date with the next midnight, the value that Prepare compares.
    NextDayReward(untilNextDay);

    // Without a button the particles start at zero; without a main camera they start at the
    // button's unconverted position.
    engine::Vector3 origin{0, 0, 0};
    if (buttonTransform != nullptr) {
        origin = buttonTransform->position();
        if (engine::Camera* camera = engine::Camera::main()) origin = camera->ScreenToWorldPoint(origin);
    }

    // What the day pays is owed in the same step as the claim above: the save holds both or
    // neither, and the particles credit it as they fly.
    if (coinDay || gemDay) {
        if (coinDay) {
            PayCoins(amount, origin);
        } else {
            PayGems(amount, origin);
        }
        MenuController::Instance()->GoBack();
    } else if (rewardWindow != nullptr) {
        // Filled before it is shown, so it opens with this bundle.
        rewardWindow->SetRewards(bundle, true);
        MenuController::Instance()->ShowWindow(NewRewardUI::kWindowId, true);
    } else {
        // No reward window in the scene: the items are credited directly, since the day is already
        // marked as claimed.
        NewRewardUI::CreditWithoutWindow(bundle);
    }
    OnRewardUpdate.Invoke();
}

void DailyRewardController::PayCoins(int32_t amount, engine::Vector3 origin) {
    OwedPayout owed;
    owed.coins = amount;
    // The debt is entered before the particles launch, and its id is copied into the callback,
    // which can outlive this method and pays the debt off in parts of n.
    const std::string id = PayoutLedger::Owe(owed);
    // Coins are credited as each particle takes off.
    auto payout = std::make_shared<ParticlePayout>(
        amount, PoolKeys::UICoinParticleKey, [id](int32_t n) { PayoutLedger::PayCoins(id, n); },
        [] {
            if (CurrencyUI* counters = CurrencyUI::instance()) counters->PlayAddCoinsFeedback();
        },
        ParticlePayout::CreditAt::Start);
    ParticlePayout::Launch(payout, origin);
}

void DailyRewardController::PayGems(int32_t amount, engine::Vector3 origin) {
    OwedPayout owed;
    owed.gems = amount;
    const std::string id = PayoutLedger::Owe(owed);
    // Gems leave out the last argument that PayCoins passes, so the constructor's default decides
    // when each part is credited.
    auto payout = std::make_shared<ParticlePayout>(
        amount, PoolKeys::UIGemParticleKey, [id](int32_t n) { PayoutLedger::PayGems(id, n); },
        [] {
            if (CurrencyUI* counters = CurrencyUI::instance()) counters->PlayAddGemsFeedback();
        });
    ParticlePayout::Launch(payout, origin);
}
