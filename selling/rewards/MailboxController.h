#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/FeedbackPlayer.h"
#include "engine/base/DateTime.h"
#include "engine/base/Event.h"
#include "engine/base/TimeSpan.h"
#include "engine/input/Finger.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Text.h"
#include "selling/rewards/MailboxData.h"
#include "selling/rewards/RewardsData.h"

enum class MailboxState : int32_t { None = 0, Locked = 1, Waiting = 2, Ready = 3 };

// The farm's mailbox. Once the tutorial unlocks it, it holds a bundle whenever its wait has run
// out: fixed ones first, then random ones, all presented by the reward window. Each claim starts
// the next wait and refills the harvest coin pool, the budget that crop and flower harvests pay
// their coins from; the pool is a saved value of its own, so it is read and written whether or
// not the mailbox object is in the scene.
class MailboxController : public engine::MonoBehaviour {
public:
    static constexpr const char* kUserCollection = "User";
    static constexpr const char* kHarvestCoinsPool = "HarvestCoinsPool";
    static constexpr const char* kTutorialCollection = "Tutorial";
    static constexpr const char* kMailboxUnlocked = "MailboxUnlocked";
    static constexpr const char* kClaimedTimes = "MailboxClaimedTimes";
    static constexpr const char* kDailyClaimed = "DailyMailboxClaimed";
    static constexpr const char* kTimersCollection = "Timers";
    static constexpr const char* kNextMailboxReward = "NextMailboxReward";
    static constexpr const char* animReadyState = "mailReady";
    static constexpr const char* animWaitingState = "mailWaiting";
    static constexpr const char* kAnimatorPath = "Animators/Mailbox";
    static constexpr float kTickSeconds = 0.5f;

    // The mailbox object of the scene; null while none has woken.
    static MailboxController* Instance();

    // Coins the harvests may still pay ("User"/"HarvestCoinsPool", 0 by default). A write
    // stores the value as given; the harvest never writes below 0.
    static int32_t HarvestCoinsPool();
    static void HarvestCoinsPool(int32_t value);

    static bool IsMailboxUnlocked();
    static int32_t ClaimedTimes();
    static int32_t DailyClaimed();
    static engine::DateTime NextMailboxReward();

    engine::Ref<engine::GameObject> rewardGO;
    engine::Ref<engine::GameObject> timerContainer;
    engine::Ref<engine::ui::Text> timerText;
    engine::Ref<engine::SpriteRenderer> MySpriteRenderer;
    engine::Ref<engine::anim::Animator> myAnimator;
    engine::Ref<engine::GameObject> particlesGO;
    engine::Ref<engine::anim::FeedbackPlayer> unlockFeedbacks;
    std::shared_ptr<MailboxData> mailboxData;
    std::shared_ptr<MailboxTimers> timers;

    engine::Event<void()> OnClaimReward;

    MailboxState mailboxState() const { return _mailboxState; }
    void mailboxState(MailboxState value) { _mailboxState = value; }

    // Seconds until the current wait ends (negative once it has).
    double RemainingTime() const;

    void Initialize();
    void UnlockMailbox();
    // The two halves of the unlock, for the tutorial: it saves the unlock together with its
    // step (so a quit in between never leaves the mailbox locked) and shows it a moment later.
    static void SaveMailboxUnlocked();
    void ShowUnlockedMailbox();
    void ClaimReward();
    void SelectByFinger(engine::input::Finger* finger);
    void SendButtonAction() { ClaimReward(); }
    RewardsData CreateRewardsData() const;

    // "9:07" below an hour, "1h:05m" above; the hours are those of the span's day.
    static std::string CountdownText(engine::TimeSpan remaining);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void HandleMailboxState();
    void ActivateStateFeedback();
    void StartTimer();
    void TimerUpdate();
    void SetNextTimer();
    const MailboxData& Data() const;

    MailboxState _mailboxState = MailboxState::None;
};
