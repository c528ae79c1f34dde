/*
 * Runs the sale box's repeating countdown and tells listeners when the box enters, arrives and
 * leaves. UnlockSaleBox starts a short first countdown; after that GetTimer takes up the timer
 * named by timerID or creates one. TimerUpdate raises BoxEnter shortly before the end,
 * FinishTimerEvent raises BoxArrived, and ConfirmSaleBox closes the cycle and begins the next one.
 * timerID, boxTimer and hasSendArriveEvent describe the current countdown and have to change
 * together.
 */
#include "selling/salebox/SaleBoxManager.h"

#include "core/time/MyTimer.h"
#include "core/time/SceneIDsManager.h"
#include "core/time/TimerManager.h"
#include "engine/base/Debug.h"
#include "engine/base/Delegate.h"
#include "engine/base/ResetRegistry.h"
#include "engine/input/Input.h"
#include "engine/storage/Settings.h"
#include "presentation/hub/Nimbo.h"
#include "progression/levels/LevelUnlockableManager.h"
#include "services/ads/PlacementKeys.h"
#include "services/ads/ToolAdsManager.h"

namespace {

engine::Ref<SaleBoxManager>& Shared() {
    static engine::Ref<SaleBoxManager> instance;
    return instance;
}

const engine::AutoReset kReset{engine::QualifiedTypeName<SaleBoxManager>(), [] { Shared().reset(); }};

using TimerDelegate = engine::Delegate<void(MyTimer*)>;

}  // namespace

SaleBoxManager* SaleBoxManager::instance() { return Shared().get(); }

void SaleBoxManager::Awake() {
    Shared() = this;
    if (!saleboxData) saleboxData = std::make_shared<SaleBoxData>();
}

void SaleBoxManager::Start() { InitSaleBox(); }

void SaleBoxManager::OnDestroy() {
    Unfollow();
    // Only the registered manager clears the pointer, so destroying an older one leaves its
    // successor in place.
    if (Shared().get() == this) Shared().reset();
}

void SaleBoxManager::InitSaleBox() {
    // The box may unlock inside this raise (the container checks the feature when it hears it).
    CompleteLoading();
    if (hasUnlockedSaleBox) GetTimer();
}

void SaleBoxManager::Follow(MyTimer* timer) {
    // Once only, whoever took the countdown up before.
    timer->OnCompleteTimer -= TimerDelegate::Bind<&SaleBoxManager::TimerComplete>(this);
    timer->OnUpdateTimer -= TimerDelegate::Bind<&SaleBoxManager::TimerUpdate>(this);
    timer->OnCompleteTimer += TimerDelegate::Bind<&SaleBoxManager::TimerComplete>(this);
    timer->OnUpdateTimer += TimerDelegate::Bind<&SaleBoxManager::TimerUpdate>(this);
}

void SaleBoxManager::Unfollow() {
    if (MyTimer* timer = boxTimer.get()) {
        timer->OnCompleteTimer -= TimerDelegate::Bind<&SaleBoxManager::TimerComplete>(this);
        timer->OnUpdateTimer -= TimerDelegate::Bind<&SaleBoxManager::TimerUpdate>(this);
    }
}

void SaleBoxManager::GetTimer() {
    // The id is empty before the first countdown and after a box is sent. While it is set, another
    // call takes up the same countdown instead of starting a second.
    if (timerID.empty()) timerID = SceneIDsManager::Instance()->GenerateNewHashId();
    auto* timers = TesseraFramework::TimerManager::Instance();
    MyTimer* timer = nullptr;
    if (timers->ExistTimer(timerID)) {
        timer = timers->GetTimer(timerID);
    } else {
        // ConfirmSaleBox has already counted the box just sent, so with the default balance the
        // first one is followed by 300 + 2400 / 12 = 500 seconds.
        const float seconds = saleboxData->RespawnSeconds(_usedTimes);
        timer = timers->CreateTimer(timerID, SALEBOX_TIMER_TAG, seconds, -1.0f, false);
        // A new countdown owes its own BoxEnter, even when the last one was sent before it ended.
        hasSendArriveEvent = false;
    }
    boxTimer = timer;
    // A countdown found already finished is not followed; the box is reported as arrived at once.
    if (!timer->IsTimerCompleted()) {
        Follow(timer);
    } else {
        BoxArrived.Invoke();
    }
}

void SaleBoxManager::UnlockSaleBox() {
    // Recorded as the current countdown, so a later GetTimer takes this one up.
    timerID = SceneIDsManager::Instance()->GenerateNewHashId();
    // At 4 seconds this is just longer than the 3 second mark of BoxEnter, so the motorbike is
    // called about a second after the unlock.
    MyTimer* timer = TesseraFramework::TimerManager::Instance()->CreateTimer(timerID, SALEBOX_TIMER_TAG,
                                                                             kFirstBoxSeconds, -1.0f, false);
    hasSendArriveEvent = false;
    boxTimer = timer;
    Follow(timer);
    hasUnlockedSaleBox = true;
}

void SaleBoxManager::TimerUpdate(MyTimer* timer) {
    const float remaining = timer->RemainingTime();
    OnTimerUpdate.Invoke(remaining, static_cast<float>(saleboxData->respawnMin));
    // Updates need not land exactly on the mark, so the first one at or below it sends the event
    // and the flag holds back those that follow.
    if (remaining <= timeTosendEnterEvent && !hasSendArriveEvent) {
        engine::Debug::Log("<color=red>Salebox timer update, send BoxEnter</color>", this);
        hasSendArriveEvent = true;
        BoxEnter.Invoke();
    }
}

void SaleBoxManager::TimerComplete(MyTimer*) {
    // The arrival itself comes from the motorbike's animation.
    hasSendArriveEvent = false;
}

void SaleBoxManager::FinishTimerEvent() {
    engine::Debug::Log("<color=red>FinishTimerEvent, send box arrived</color>", this);
    BoxArrived.Invoke();
}

// The order matters. The count rises first because GetTimer derives the next countdown from it,
// Unfollow needs boxTimer before it is reset, and the cleared id makes GetTimer create a new
// timer. BoxLeft goes out before that, so listeners see the old box leave before the next
// countdown exists.
void SaleBoxManager::ConfirmSaleBox() {
    ++_usedTimes;
    Unfollow();
    timerID.clear();
    boxTimer.reset();
    BoxLeft.Invoke();
    GetTimer();
}

bool SaleBoxManager::HasRunningCountdown() const {
    const MyTimer* timer = boxTimer.get();
    return timer != nullptr && !timer->IsTimerCompleted();
}

void SaleBoxManager::SkipSaleBox() {
    MyTimer* timer = boxTimer.get();
    if (timer == nullptr || timer->IsTimerCompleted()) {
        engine::Debug::LogWarning("SaleBoxManager: no countdown to skip", this);
        return;
    }
    // x is the time left before the BoxEnter mark: 100 seconds remaining give 97. Inside the last
    // 3 seconds x is negative, so a fixed 4 is passed, which is more than what remains.
    const float x = timer->RemainingTime() - timeTosendEnterEvent;
    timer->AddSeconds(x < 0.0f ? 4.0f : x);
}

bool SaleBoxManager::CanShowUnlockButton() const {
    const FeatureData* feature = saleboxData->featureData.get().get();
    // Balance data without a linked feature keeps the button hidden.
    if (feature == nullptr) return false;
    return LevelUnlockableManager::Instance()->IsFeatureUnlocked(feature->ID());
}

void SaleBoxManager::AddSaleBoxByAD() {
    auto* ads = Nimbo::Instance() != nullptr ? Nimbo::Ads() : nullptr;
    if (ads == nullptr) {
        engine::Debug::LogWarning("RewardedVideo skipped.");
        return;
    }
    // The ad can outlast this manager, so the callback holds a Ref and checks it before use.
    engine::Ref<SaleBoxManager> self = this;
    ads->ShowVideoAd(
        [self](const Corvane::CentrilizedManager::PlacementReward&, bool completed) {
            if (!self) return;
            if (completed) {
                self->AddSaleBox();
            } else {
                engine::Debug::LogWarning("RewardedVideo skipped.");
            }
        },
        PlacementKeys::None);
}

void SaleBoxManager::AddSaleBox() { engine::Debug::Log("Sale box slot added", this); }

void SaleBoxManager::Update() {
    // A QA shortcut: sends the box without the window. Never in a player's build settings.
    if (!engine::input::Input::GetKeyDown(engine::input::KeyCode::Q)) return;
    // The key is tested first, so the setting is read only on a frame where Q goes down.
    if (!engine::Settings::Get<bool>(kQaToolsSetting, false)) return;
    ConfirmSaleBox();
}
