/*
 * Follows two managers that may become ready in either order, the level unlocks and the sale box
 * manager, and shows the box's state on the farm. Awake and Start both call WaitForManagers, whose
 * flags keep each manager from being followed twice. Once both are ready the box can be unlocked;
 * after that the manager's events switch the countdown panel, the open marker and canOpenBox. The
 * two skip methods end a running countdown, by video or by gems, and OnTouch opens the window only
 * while the box is there.
 */
#include "selling/salebox/SaleboxContainer.h"

#include <cmath>
#include <string>

#include "core/startup/GameController.h"
#include "core/startup/GameData.h"
#include "economy/wallet/CurrencyManager.h"
#include "economy/wallet/CurrencyUI.h"
#include "engine/base/Debug.h"
#include "engine/base/Delegate.h"
#include "engine/storage/Resources.h"
#include "presentation/hub/Nimbo.h"
#include "presentation/windows/MenuController.h"
#include "progression/levels/LevelUnlockableManager.h"
#include "selling/salebox/SaleBoxManager.h"
#include "services/ads/PlacementKeys.h"
#include "services/ads/ToolAdsManager.h"

using Handler = engine::Delegate<void()>;

namespace {

// The instance is tested first, so a scene without the hub gives null here, which callers treat as
// no video.
Corvane::CentrilizedManager::ToolAdsManager* Ads() {
    return Nimbo::Instance() != nullptr ? Nimbo::Ads() : nullptr;
}

// Without the balance asset the price falls back to the default written in GameData itself, so
// skipping never becomes free through a failed load.
int32_t GemsToSkip() {
    std::shared_ptr<GameData> balance = engine::Resources::Load<GameData>(GameData::ASSET_PATH);
    return balance ? balance->defaultGemsToSkipSalebox : GameData{}.defaultGemsToSkipSalebox;
}

// Pads to at least two digits and never cuts: 5 gives "05" and 100 stays "100".
std::string TwoDigits(long long value) {
    std::string text = std::to_string(value);
    return text.size() < 2 ? "0" + text : text;
}

}  // namespace

// Fractions are dropped: 3725.9 becomes 3725 whole seconds, so 1 hour, 2 minutes and 5 seconds,
// "01:02:05". Zero, negative and NaN input all give "00:00:00". Hours do not wrap at 24.
std::string SaleboxContainer::TimerText(float seconds) {
    const long long whole = seconds > 0.0f ? static_cast<long long>(std::floor(seconds)) : 0;
    return TwoDigits(whole / 3600) + ":" + TwoDigits((whole / 60) % 60) + ":" + TwoDigits(whole % 60);
}

bool SaleboxContainer::IsVideoAvailable() {
    auto* ads = Ads();
    return ads != nullptr && ads->IsAdCappedAvailable(PlacementKeys::None);
}

void SaleboxContainer::Awake() { WaitForManagers(); }

// The box's manager may wake after the box in the same scene; the start looks again.
void SaleboxContainer::Start() { WaitForManagers(); }

void SaleboxContainer::WaitForManagers() {
    if (!unlocksFollowed_) {
        // The unlock catalogue belongs to the start-up, which makes it in its own order: until it
        // exists the box waits for the start-up to finish rather than make it early.
        LevelUnlockableManager* unlocks = engine::FindObjectOfType<LevelUnlockableManager>(true);
        // A catalogue already in the scene is followed even during start-up; otherwise Instance()
        // may be used only once the game is initialized.
        if (unlocks == nullptr && !GameController::IsInitialized()) {
            if (!startupFollowed_) {
                // Set before the start-up is asked, so the second call, from Start, does not
                // subscribe again.
                startupFollowed_ = true;
                GameController* startup = GameController::Instance();
                startup_ = startup;
                if (startup->FinishedLoading()) {
                    OnStartupLoaded();
                } else {
                    startup->OnFinishLoading += Handler::Bind<&SaleboxContainer::OnStartupLoaded>(this);
                }
            }
        } else {
            FollowUnlocks(unlocks != nullptr ? unlocks : LevelUnlockableManager::Instance());
        }
    }
    if (!managerFollowed_) {
        SaleBoxManager* manager = SaleBoxManager::instance();
        // The flag stays false here, so the call from Start can try again.
        if (manager == nullptr) return;
        managerFollowed_ = true;
        if (manager->FinishedLoading()) {
            InitSaleboxManager();
        } else {
            manager->FinishLoading += Handler::Bind<&SaleboxContainer::InitSaleboxManager>(this);
        }
    }
}

void SaleboxContainer::OnStartupLoaded() {
    // The call from Start may have found the catalogue in the meantime; without this test its
    // events would be subscribed twice.
    if (!unlocksFollowed_) FollowUnlocks(LevelUnlockableManager::Instance());
}

void SaleboxContainer::FollowUnlocks(LevelUnlockableManager* unlocks) {
    unlocks_ = unlocks;
    unlocksFollowed_ = true;
    // A catalogue that is already loaded may not raise FinishLoading again, so its handler is run
    // directly instead of waiting for the event.
    if (unlocks->FinishedLoading()) {
        InitUnlockableFeature();
    } else {
        unlocks->FinishLoading += Handler::Bind<&SaleboxContainer::InitUnlockableFeature>(this);
    }
}

// Removes the handlers from whichever managers were reached, since each of them can outlive this
// object and would otherwise call into it.
void SaleboxContainer::OnDestroy() {
    if (GameController* startup = startup_.get())
        startup->OnFinishLoading -= Handler::Bind<&SaleboxContainer::OnStartupLoaded>(this);
    if (LevelUnlockableManager* unlocks = unlocks_.get()) {
        unlocks->FinishLoading -= Handler::Bind<&SaleboxContainer::InitUnlockableFeature>(this);
        unlocks->OnFinishUnlockingItems -=
            Handler::Bind<&SaleboxContainer::CheckForUnlockedSaleBoxFeature>(this);
    }
    if (SaleBoxManager* manager = boxManager.get()) {
        manager->FinishLoading -= Handler::Bind<&SaleboxContainer::InitSaleboxManager>(this);
        manager->BoxArrived -= Handler::Bind<&SaleboxContainer::OnBoxArrived>(this);
        manager->BoxEnter -= Handler::Bind<&SaleboxContainer::OnBoxEnter>(this);
        manager->BoxLeft -= Handler::Bind<&SaleboxContainer::OnBoxLeft>(this);
        manager->OnTimerUpdate -=
            engine::Delegate<void(float, float)>::Bind<&SaleboxContainer::OnTimerUpdate>(this);
    } else if (SaleBoxManager* pending = SaleBoxManager::instance()) {
        // boxManager is set only in InitSaleboxManager, so a box destroyed while still waiting for
        // FinishLoading has to remove that handler from the instance.
        pending->FinishLoading -= Handler::Bind<&SaleboxContainer::InitSaleboxManager>(this);
    }
}

void SaleboxContainer::InitUnlockableFeature() {
    LevelUnlockableManager* unlocks = unlocks_.get();
    if (unlocks == nullptr) return;
    unlocks->OnFinishUnlockingItems += Handler::Bind<&SaleboxContainer::CheckForUnlockedSaleBoxFeature>(this);
    // Set before the check below, which does nothing while it is false.
    unlocksReady_ = true;
    // The catalogue may be ready after the box's manager: its feature is checked now as well.
    if (boxManager) CheckForUnlockedSaleBoxFeature();
}

// Runs once the manager has loaded: subscribes to its events, then sets the panel to match what
// was loaded, because a box already unlocked raises no event for it here.
void SaleboxContainer::InitSaleboxManager() {
    SaleBoxManager* manager = SaleBoxManager::instance();
    boxManager = manager;
    if (manager == nullptr) return;
    manager->BoxArrived += Handler::Bind<&SaleboxContainer::OnBoxArrived>(this);
    manager->BoxEnter += Handler::Bind<&SaleboxContainer::OnBoxEnter>(this);
    manager->BoxLeft += Handler::Bind<&SaleboxContainer::OnBoxLeft>(this);
    manager->OnTimerUpdate +=
        engine::Delegate<void(float, float)>::Bind<&SaleboxContainer::OnTimerUpdate>(this);
    if (skipGemsPriceText) skipGemsPriceText->SetText(std::to_string(GemsToSkip()));
    if (manager->HasUnlockedSaleBox()) {
        if (timerObject) timerObject->SetActive(true);
        if (skipButton) skipButton->SetInteractable(IsVideoAvailable());
    } else {
        // While the feature is locked neither the marker nor the countdown is shown.
        if (openSaleboxButton) openSaleboxButton->SetActive(false);
        if (timerObject) timerObject->SetActive(false);
    }
    // Covers the other order, where the unlock catalogue was ready first; whichever of the two
    // inits runs last finds both managers present.
    CheckForUnlockedSaleBoxFeature();
}

// Runs after each round of unlocks and from both inits. It may be repeated freely, because it
// stops once the box is unlocked. The unlock button is hidden on every path, as the box unlocks
// without a press.
void SaleboxContainer::CheckForUnlockedSaleBoxFeature() {
    if (unlockButton) unlockButton->SetActive(false);
    SaleBoxManager* manager = boxManager.get();
    if (manager == nullptr || !unlocksReady_ || manager->HasUnlockedSaleBox()) return;
    if (manager->CanShowUnlockButton()) UnlockSaleBox();
}

void SaleboxContainer::UnlockSaleBox() {
    engine::Debug::Log("<color=red>Unlock SaleBox</color>", this);
    if (SaleBoxManager* manager = boxManager.get()) manager->UnlockSaleBox();
    if (unlockButton) unlockButton->SetActive(false);
}

// The motorbike is on its way: the box cannot be opened yet, and there is no countdown left to
// skip.
void SaleboxContainer::OnBoxEnter() {
    canOpenBox = false;
    if (openSaleboxButton) openSaleboxButton->SetActive(false);
    if (skipButton) skipButton->SetInteractable(false);
}

void SaleboxContainer::OnBoxArrived() {
    if (engine::physics::Collider2D* collider = boxCollider.get()) {
        // Off and then on, so the collider ends up enabled and is set afresh whatever its state
        // was before.
        collider->SetEnabled(false);
        collider->SetEnabled(true);
    }
    if (timerObject) timerObject->SetActive(false);
    // From here until the box enters or leaves again, OnTouch opens the window.
    canOpenBox = true;
    if (openSaleboxButton) openSaleboxButton->SetActive(true);
    if (skipButton) skipButton->SetInteractable(false);
}

// The countdown to the next box is shown again, and the video button is usable only if a video can
// be shown now.
void SaleboxContainer::OnBoxLeft() {
    canOpenBox = false;
    if (openSaleboxButton) openSaleboxButton->SetActive(false);
    if (skipButton) skipButton->SetInteractable(IsVideoAvailable());
    if (timerObject) timerObject->SetActive(true);
}

void SaleboxContainer::OnTimerUpdate(float timer, float maxTimer) {
    if (timerText) timerText->SetText(TimerText(timer));
    // The bar shows the share timer / maxTimer, so 90 of 360 fills a quarter. A zero maximum gives
    // an empty bar instead of a division by zero.
    if (timerBar) timerBar->SetFillAmount(maxTimer > 0.0f ? timer / maxTimer : 0.0f);
}

void SaleboxContainer::SkipSaleBox() {
    SaleBoxManager* manager = boxManager.get();
    // Only a running countdown can be skipped; anything else would waste the video.
    if (manager == nullptr || !manager->HasRunningCountdown()) return;
    auto* ads = Ads();
    // Switched off before the video starts, so a second press cannot ask for another one.
    if (skipButton) skipButton->SetInteractable(false);
    if (ads == nullptr) {
        engine::Debug::Log("ad skipped", this);
        return;
    }
    // The video can outlast this object, so the callback holds a Ref and tests it before use.
    engine::Ref<SaleboxContainer> self = this;
    ads->ShowVideoAd(
        [self](const Corvane::CentrilizedManager::PlacementReward&, bool completed) {
            if (!self) return;
            SaleBoxManager* box = self->boxManager.get();
            // The countdown is tested again because it may have run out by itself while the video
            // played.
            if (completed && box != nullptr && box->HasRunningCountdown()) {
                box->SkipSaleBox();
            } else {
                engine::Debug::Log("ad skipped", self.get());
            }
        },
        PlacementKeys::None);
}

void SaleboxContainer::SkipSaleBoxWithGems() {
    SaleBoxManager* manager = boxManager.get();
    // Checked before any gem is taken: with no countdown there is nothing to buy.
    if (manager == nullptr || !manager->HasRunningCountdown()) return;
    const int32_t cost = GemsToSkip();
    CurrencyManager* wallet = CurrencyManager::Instance();
    // Exactly the price is enough: at a price of 10, a player with 10 gems passes and one with 9
    // gets the feedback and keeps them.
    if (wallet->RealGems() < cost) {
        if (CurrencyUI* counters = CurrencyUI::instance()) counters->PlayNotEnoughGemsFeedback();
        return;
    }
    // The gems are taken only after both tests have passed, so each charge is followed by the skip
    // it pays for.
    wallet->UpdateGems(-cost);
    manager->SkipSaleBox();
    if (skipButton) skipButton->SetInteractable(false);
}

void SaleboxContainer::OnTouch(engine::input::Finger*) {
    // Taps are ignored while the countdown runs or the motorbike is still arriving.
    if (!canOpenBox) return;
    TesseraFramework::MenuController::Instance()->ShowWindow(kWindowId, true);
}
