/*
 * Runs the mailbox as a small state machine over saved values: the unlock flag, two claim
 * counters, the date of the next reward and the coin pool. HandleMailboxState derives locked,
 * waiting or ready from the flag and the date, and a repeating timer calls it until the wait is
 * over. ClaimReward hands out a bundle, raises the counter and lets SetNextTimer store the next
 * date and restart the timer. The state itself is not saved but worked out again at Start.
 */
#include "selling/rewards/MailboxController.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/save/PersistentVariable.h"
#include "core/time/NTimeManager.h"
#include "core/time/TimeUtils.h"
#include "core/time/TimersManager.h"
#include "core/util/KXTRandom.h"
#include "engine/base/Debug.h"
#include "engine/base/ResetRegistry.h"
#include "presentation/windows/MenuController.h"
#include "progression/levels/LevelUnlockableManager.h"
#include "progression/tutorial/SunnyAcreTutorial.h"
#include "selling/rewards/MailboxRewardsCalculator.h"
#include "selling/rewards/NewRewardUI.h"
#include "services/notifications/LocalNotificationsManager.h"

using Tick = SunnyAcre::TimerManager::TimersManager;

namespace {

engine::Ref<MailboxController>& Shared() {
    static engine::Ref<MailboxController> instance;
    // The static's initializer runs once, so the reset is registered at the first use and not
    // again.
    static const bool registered = [] {
        engine::ResetRegistry::Register(engine::QualifiedTypeName<MailboxController>(),
                                        [] { instance.reset(); });
        return true;
    }();
    (void)registered;
    return instance;
}

// Built at its first use, like the saved values below, and shared by the static accessors, which
// therefore work without a mailbox in the scene.
PersistentVariable<int32_t>& Pool() {
    static PersistentVariable<int32_t> pool{MailboxController::kUserCollection,
                                            MailboxController::kHarvestCoinsPool};
    return pool;
}
PersistentVariable<bool>& Unlocked() {
    static PersistentVariable<bool> v{MailboxController::kTutorialCollection,
                                      MailboxController::kMailboxUnlocked};
    return v;
}
PersistentVariable<int32_t>& Claimed() {
    static PersistentVariable<int32_t> v{MailboxController::kUserCollection,
                                         MailboxController::kClaimedTimes};
    return v;
}
PersistentVariable<int32_t>& Daily() {
    static PersistentVariable<int32_t> v{MailboxController::kUserCollection,
                                         MailboxController::kDailyClaimed};
    return v;
}
PersistentVariable<engine::DateTime>& NextReward() {
    static PersistentVariable<engine::DateTime> v{MailboxController::kTimersCollection,
                                                  MailboxController::kNextMailboxReward};
    return v;
}

// Keeps an index inside a list: with length 3, -1 gives 0 and 7 gives 2. The length must be at
// least 1, because for 0 the upper bound would be -1, below the lower one, which std::clamp does
// not allow.
int32_t Clamp(int32_t index, size_t length) { return std::clamp(index, 0, static_cast<int32_t>(length) - 1); }

// The claim counters index the reward and wait lists and are raised by one at a claim: a
// damaged or edited save must reach neither below the lists nor past the counter's range.
int32_t SavedCounter(const PersistentVariable<int32_t>& counter) {
    // One below the type's maximum, so the counter plus one still fits.
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max() - 1;
    const int32_t saved = counter.Value();
    const int32_t kept = std::clamp(saved, 0, kMax);
    // Only the value in use is corrected here; the saved one stays until a claim writes the
    // counter again.
    if (kept != saved)
        engine::Debug::LogError("MailboxController: the saved " + counter.Collection() + ":" +
                                counter.Name() + " is " + std::to_string(saved) + ", outside 0.." +
                                std::to_string(kMax) + "; it counts as " + std::to_string(kept));
    return kept;
}

std::string TwoDigits(int32_t value) {
    return value < 10 ? "0" + std::to_string(value) : std::to_string(value);
}

}  // namespace

MailboxController* MailboxController::Instance() { return Shared().get(); }

int32_t MailboxController::HarvestCoinsPool() { return Pool().Value(); }
void MailboxController::HarvestCoinsPool(int32_t value) { Pool().SetValue(value); }
bool MailboxController::IsMailboxUnlocked() { return Unlocked().Value(); }
int32_t MailboxController::ClaimedTimes() { return SavedCounter(Claimed()); }
int32_t MailboxController::DailyClaimed() { return SavedCounter(Daily()); }
engine::DateTime MailboxController::NextMailboxReward() { return NextReward().Value(); }

void MailboxController::Awake() {
    Shared() = this;
    // The reminder the notifications schedule on leaving asks the mailbox when its reward is due.
    LocalNotificationsManager::SetMailboxTimeQuery([]() -> std::optional<double> {
        // Looks the mailbox up at each call instead of capturing this one, so the query outlives
        // the object and then answers with no value.
        if (MailboxController* mailbox = Instance()) return mailbox->RemainingTime();
        return std::nullopt;
    });
    // Without assigned data the defaults apply: no fixed bundles, and below, empty wait lists.
    if (!mailboxData) mailboxData = std::make_shared<MailboxData>();
    if (!timers) timers = std::make_shared<MailboxTimers>();
}

void MailboxController::Start() { Initialize(); }

void MailboxController::OnDestroy() {
    if (Shared().get() == this) Shared().reset();
}

const MailboxData& MailboxController::Data() const { return *mailboxData; }

double MailboxController::RemainingTime() const {
    // Taking 0.1 s off the clock makes the rest read slightly long: 5 s before the date this
    // returns 5.1. TimerUpdate uses the same offset.
    const engine::DateTime now = NTimeManager::CurrentTime() - engine::TimeSpan::FromSeconds(0.1);
    return (NextMailboxReward() - now).TotalSeconds();
}

void MailboxController::Initialize() {
    if (IsMailboxUnlocked()) StartTimer();
    HandleMailboxState();
    // Needed for the case where the state did not change, since HandleMailboxState then returns
    // before it updates the scene objects.
    ActivateStateFeedback();
}

void MailboxController::HandleMailboxState() {
    MailboxState next = MailboxState::Waiting;
    // The lock is tested first, so a date that has passed does not make a locked mailbox ready.
    if (!IsMailboxUnlocked()) {
        next = MailboxState::Locked;
    } else if (TimeUtils::TimeHasPassed(NextMailboxReward())) {
        next = MailboxState::Ready;
    }
    // The timer comes through here every half second; without this return each tick would set the
    // animator trigger again.
    if (next == _mailboxState) return;
    _mailboxState = next;
    ActivateStateFeedback();
}

void MailboxController::ActivateStateFeedback() {
    const bool unlocked = IsMailboxUnlocked();
    auto show = [](const engine::Ref<engine::GameObject>& go, bool on) {
        if (go) go->SetActive(on);
    };
    switch (_mailboxState) {
        case MailboxState::Ready:
            if (MySpriteRenderer && unlocked) MySpriteRenderer->gameObject()->SetActive(true);
            show(timerContainer, false);
            show(rewardGO, true);
            show(particlesGO, false);
            if (myAnimator) myAnimator->SetTrigger(animReadyState);
            break;
        case MailboxState::Waiting:
            if (MySpriteRenderer && unlocked) MySpriteRenderer->gameObject()->SetActive(true);
            show(timerContainer, true);
            show(rewardGO, false);
            show(particlesGO, true);
            if (myAnimator) myAnimator->SetTrigger(animWaitingState);
            break;
        case MailboxState::Locked:
            if (MySpriteRenderer) MySpriteRenderer->gameObject()->SetActive(false);
            break;
        case MailboxState::None:
            break;
    }
}

void MailboxController::StartTimer() {
    // A wait that is already over needs no timer, only the change of state.
    if (TimeUtils::TimeHasPassed(NextMailboxReward())) {
        HandleMailboxState();
        return;
    }
    // Called once directly, so the text is right at once and not only after the first 0.5 s tick.
    TimerUpdate();
    Tick::SetLoopableTimer(this, kTickSeconds, Tick::Action::Bind<&MailboxController::TimerUpdate>(this));
}

std::string MailboxController::CountdownText(engine::TimeSpan remaining) {
    // Above an hour the seconds are dropped: 7384 s reads "2h:03m".
    if (remaining.TotalSeconds() > 3600.0)
        return std::to_string(remaining.Hours()) + "h:" + TwoDigits(remaining.Minutes()) + "m";
    return std::to_string(remaining.Minutes()) + ":" + TwoDigits(remaining.Seconds());
}

void MailboxController::TimerUpdate() {
    HandleMailboxState();
    const engine::DateTime now = NTimeManager::CurrentTime() - engine::TimeSpan::FromSeconds(0.1);
    const engine::TimeSpan remaining = NextMailboxReward() - now;
    // Once the rest is negative the text keeps its last value.
    if (remaining >= engine::TimeSpan::Zero && timerText) timerText->SetText(CountdownText(remaining));
    if (TimeUtils::TimeHasPassed(NextMailboxReward())) {
        // Binds the same method and object as StartTimer did, which is how the timer to stop is
        // identified.
        Tick::ClearTimer(Tick::Action::Bind<&MailboxController::TimerUpdate>(this));
        // The date may have passed since the call at the top of this method. With the timer
        // stopped no later tick would notice, so the state is worked out once more; if it is
        // already ready, the call does nothing.
        HandleMailboxState();
    }
}

void MailboxController::UnlockMailbox() {
    if (IsMailboxUnlocked()) return;
    // Saved before it is shown, because showing derives the state from the saved flag and would
    // otherwise still find the mailbox locked.
    SaveMailboxUnlocked();
    ShowUnlockedMailbox();
}

void MailboxController::SaveMailboxUnlocked() { Unlocked().SetValue(true); }

void MailboxController::ShowUnlockedMailbox() {
    StartTimer();
    if (unlockFeedbacks) unlockFeedbacks->PlayFeedbacks();
}

void MailboxController::SelectByFinger(engine::input::Finger*) { ClaimReward(); }

RewardsData MailboxController::CreateRewardsData() const {
    const MailboxData& data = Data();
    RewardsData bundle;
    bundle.coinsReward = MailboxRewardsCalculator::GetCoinsReward(data.minCoins, data.maxCoins);
    bundle.gemsReward = MailboxRewardsCalculator::GetGemsReward(data.minGems, data.maxGems, data.gemsProb);
    LevelUnlockableManager* unlocks = LevelUnlockableManager::Instance();
    // One test against furnitureProb decides between decorations and seeds, so a random bundle
    // does not mix the two.
    if (MailboxRewardsCalculator::CanGiveFurnitureByProbability(data.furnitureProb)) {
        bundle.farmobjectRewards =
            MailboxRewardsCalculator::GetFurnitureRewards(2, unlocks->UnlockedDecorations());
    } else {
        bundle.farmobjectRewards =
            MailboxRewardsCalculator::GetSeedRewards(2, unlocks->UnlockedHarvestables());
    }
    return bundle;
}

void MailboxController::ClaimReward() {
    // Also stops a repeated tap: once the claim below has started a new wait, the state is no
    // longer ready.
    if (_mailboxState != MailboxState::Ready) return;
    // During the tutorial the mailbox opens only at its own step; after the tutorial it is free.
    if (!SunnyAcreTutorial::OpenMailboxStep() && !SunnyAcreTutorial::IsTutorialFinished()) return;
    const int32_t k = ClaimedTimes();
    RewardsData bundle;
    // The counter before this claim is the index. With 3 fixed bundles, counts 0 to 2 take entries
    // 0 to 2, and from count 3 on the bundle is random.
    if (k < static_cast<int32_t>(Data().fixedRewards.size())) {
        // A fixed letter hands over its items only.
        bundle.farmobjectRewards = Data().fixedRewards[static_cast<size_t>(k)].farmobjectRewards;
    } else {
        bundle = CreateRewardsData();
    }
    auto* menus = TesseraFramework::MenuController::Instance();
    // The letter is owed in the same step as the claim below: the save holds both or neither.
    if (auto* window = dynamic_cast<NewRewardUI*>(menus->GetWindowByID(NewRewardUI::kWindowId))) {
        // The rewards are handed over before the window is shown, so it opens with this bundle.
        window->SetRewards(bundle, true);
        menus->ShowWindow(NewRewardUI::kWindowId, true);
    } else {
        // Reached when no window has that ID or it is of another type; the bundle is then credited
        // without being presented.
        NewRewardUI::CreditWithoutWindow(bundle);
    }
    // Written before SetNextTimer, which reads the counter back to choose the wait.
    Claimed().SetValue(k + 1);
    SetNextTimer();
    // Comes last, so listeners find the counter, the next date and the pool already updated.
    OnClaimReward.Invoke();
}

void MailboxController::SetNextTimer() {
    const int32_t c = ClaimedTimes();
    const auto& tutorial = timers->TutorialInSeconds();
    const auto& daily = timers->DailyInMinutes();
    engine::TimeSpan wait = engine::TimeSpan::Zero;
    const engine::DateTime now = NTimeManager::CurrentTime();
    // With tutorial waits of 10, 60 and 300 s, claim 1 waits 10 s and claim 2 waits 60 s; claim 3
    // goes to the daily list.
    if (c > 0 && c < static_cast<int32_t>(tutorial.size())) {
        // Claims 1 to n - 1 wait the tutorial's entries 0 to n - 2; from claim n on the daily list.
        wait = engine::TimeSpan::FromSeconds(tutorial[static_cast<size_t>(c - 1)]);
    } else if (!daily.empty()) {
        int32_t position = DailyClaimed();
        // The position names the wait to use now, so the one just finished is the entry before it.
        // Position 0 has none before it and is clamped to the first entry.
        const engine::TimeSpan previous =
            engine::TimeSpan::FromMinutes(daily[static_cast<size_t>(Clamp(position - 1, daily.size()))]);
        // When the previous wait started: saturated at the earliest date, so a first daily claim
        // right after the unlock does not fail.
        const engine::DateTime next = NextMailboxReward();
        const engine::DateTime started = next.Ticks() - engine::DateTime::MinValue.Ticks() < previous.Ticks()
                                             ? engine::DateTime::MinValue
                                             : next - previous;
        // The daily list starts over after a long break, counted from the start of the previous
        // wait. The cast drops the fraction: a wait started at 08:00 and claimed at 13:59 gives 5
        // and keeps the position, while a claim at 14:00 gives 6 and resets it.
        if (static_cast<int64_t>((now - started).TotalHours()) > 5) position = 0;
        // Past the end the last entry repeats: with 5, 30 and 60 minutes, position 0 waits 5,
        // position 1 waits 30, and position 2 or more waits 60.
        wait = engine::TimeSpan::FromMinutes(daily[static_cast<size_t>(Clamp(position, daily.size()))]);
        // After a reset this stores 1, so the next claim in time takes the second entry.
        Daily().SetValue(position + 1);
    } else {
        engine::Debug::LogError("MailboxController: the daily wait list is empty", this);
    }
    // Must follow the daily branch, which still needs the old date to find when the previous wait
    // started.
    NextReward().SetValue(now + wait);
    // Replaces what is left of the pool instead of adding to it. The 1 is added because the
    // maximum is meant to be included: the default 50 to 50 asks for a value from 50 up to but not
    // including 51.
    HarvestCoinsPool(kxt::KXTRandom::GetIntValue(Data().minHarvestCoinsPool, Data().maxHarvestCoinsPool + 1));
    // Comes after the new date is stored: it moves the state from ready to waiting and starts the
    // countdown.
    StartTimer();
}
