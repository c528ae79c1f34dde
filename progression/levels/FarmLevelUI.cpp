/*
 * Animates the level badge between two copies of the level record: the state on show and the state
 * it is heading for. Both are filled when start-up has finished; a later gain changes only the
 * target, and Update moves the shown experience towards it once PlayExperienceFeedback has
 * switched the animation on. When the bar reaches the end of the shown level, the target is taken
 * over whole, and a new level opens its window. The player and farm names follow the profile
 * independently of this.
 */
#include "progression/levels/FarmLevelUI.h"

#include <string>

#include "core/startup/GameController.h"
#include "engine/base/Delegate.h"
#include "engine/base/ResetRegistry.h"
#include "engine/runtime/Time.h"
#include "presentation/windows/MenuController.h"
#include "progression/levels/FarmLevelManager.h"
#include "progression/levels/NewLevelUI.h"
#include "progression/profile/PlayerProfileManager.h"

namespace {

engine::Ref<FarmLevelUI>& Current() {
    static engine::Ref<FarmLevelUI> current;
    return current;
}

const engine::AutoReset kReset{engine::QualifiedTypeName<FarmLevelUI>(), [] { Current() = {}; }};

using Handler = engine::Delegate<void()>;

}  // namespace

FarmLevelUI* FarmLevelUI::instance() { return Current().get(); }

// The badge that woke last is the current one.
void FarmLevelUI::Awake() { Current() = this; }

void FarmLevelUI::Start() {
    ReadLevelWhenLoaded();
    FarmLevelManager::Instance()->OnExperienceAdded += Handler::Bind<&FarmLevelUI::OnUpdateExperience>(this);
    // Records that Start ran, so OnDestroy knows which subscriptions exist to be undone.
    subscribedLevel_ = true;

    // The names are written only once the profile has been read, so the badge never shows blanks.
    if (PlayerProfileManager* profile = PlayerProfileManager::Instance()) {
        if (profile->FinishedLoading())
            OnUpdateProfileInfo();
        else
            profile->FinishLoading += Handler::Bind<&FarmLevelUI::OnUpdateProfileInfo>(this);
    }
    PlayerProfileManager::PlayerNameChange += Handler::Bind<&FarmLevelUI::OnUpdateProfileInfo>(this);
    subscribedProfile_ = true;
}

void FarmLevelUI::ReadLevelWhenLoaded() {
    // The level record is read once the whole start-up has finished, not the level manager alone:
    // before that the record may still be the empty one of a first start.
    GameController* game = GameController::Instance();
    if (game->FinishedLoading())
        OnFinishLoadingFarmLevel();
    else
        game->OnFinishLoading += Handler::Bind<&FarmLevelUI::OnFinishLoadingFarmLevel>(this);
}

void FarmLevelUI::OnDestroy() {
    // Cleared only if it still points here, so an old badge destroyed after a new one has woken
    // does not remove the new one.
    if (Current().get() == this) Current() = {};
    if (GameController::IsInitialized())
        GameController::Instance()->OnFinishLoading -=
            Handler::Bind<&FarmLevelUI::OnFinishLoadingFarmLevel>(this);
    // FarmLevelManager::Instance() creates the manager when there is none; the flag avoids that
    // for a badge destroyed before its Start.
    if (subscribedLevel_)
        if (FarmLevelManager* levels = FarmLevelManager::Instance())
            levels->OnExperienceAdded -= Handler::Bind<&FarmLevelUI::OnUpdateExperience>(this);
    if (subscribedProfile_) {
        PlayerProfileManager::PlayerNameChange -= Handler::Bind<&FarmLevelUI::OnUpdateProfileInfo>(this);
    }
}

FarmLevelUI::LevelState FarmLevelUI::FromRecord() {
    const FarmLevel& record = FarmLevelManager::Instance()->CurrentFarmLevelData();
    return {record.currentLevel, static_cast<float>(record.currentLevelPoints), record.previousLevelPoints,
            record.nextLevelPoints};
}

void FarmLevelUI::OnFinishLoadingFarmLevel() {
    showing_ = FromRecord();
    // Both states start equal, so the loaded experience appears at once and is not animated from
    // zero.
    target_ = showing_;
    // Also raised on loading, so a listener must not take it as proof that a level was gained.
    OnLevelUp.Invoke();
    UpdateExperienceUI();
}

// Moves only the target; several gains before the feedback plays merge into a single run of the
// bar.
void FarmLevelUI::OnUpdateExperience() { target_ = FromRecord(); }

void FarmLevelUI::OnUpdateProfileInfo() {
    PlayerProfileManager* profile = PlayerProfileManager::Instance();
    // A name change can arrive before the profile has been read, and the names are left alone
    // until then.
    if (profile == nullptr || !profile->FinishedLoading()) return;
    if (playerName) playerName->SetText(profile->PlayerName());
    if (farmName) farmName->SetText(profile->FarmName());
}

void FarmLevelUI::PlayExperienceFeedback() {
    if (experienceFeedback) experienceFeedback->PlayFeedbacks();
    canAnimate_ = true;
}

void FarmLevelUI::Update() {
    if (!canAnimate_) return;
    // The exact comparison of floats is reliable because the last step below assigns the target
    // itself. The animation then switches off, and the next gain waits for another
    // PlayExperienceFeedback.
    if (showing_.exp == target_.exp) {
        canAnimate_ = false;
        return;
    }
    showing_.exp += engine::Time::deltaTime() * expAnimSpeed;
    // Catches both the last small gap and an overshoot: with a target of 110, 109.995 leaves 0.005
    // and 112 leaves -2, and both become 110.
    if (target_.exp - showing_.exp < 0.01f) showing_.exp = target_.exp;
    UpdateExperienceUI();
}

void FarmLevelUI::UpdateExperienceUI() {
    // Going from 90 to 110 in a level ending at 100, the bar runs to 100 and then takes the
    // target's level, bounds and experience together. The remaining 10 points appear at once, as
    // 10 / 150 of a level from 100 to 250.
    if (showing_.exp >= static_cast<float>(showing_.maxExp)) {
        const int32_t before = showing_.level;
        showing_ = target_;
        // A full bar at the maximum level redraws here on every frame: only a new level counts.
        if (showing_.level != before) {
            if (canAnimate_) {
                auto* menus = TesseraFramework::MenuController::Instance();
                // The id is looked up first, so a scene without this window skips the announcement
                // but still raises OnLevelUp.
                if (menus != nullptr && menus->menuWindowsDictionary.contains(kNewLevelWindowId)) {
                    if (auto* window = dynamic_cast<NewLevelUI*>(menus->GetWindowByID(kNewLevelWindowId))) {
                        // The data goes in before the window is shown, so it opens with the row of
                        // the level now held.
                        window->SetData(FarmLevelManager::Instance()->GetCurrentLevelObject());
                        menus->ShowWindow(window, true);
                    }
                }
            }
            OnLevelUp.Invoke();
        }
    }
    if (experiencePointsText) experiencePointsText->SetText("");
    if (levelText) levelText->SetText(std::to_string(showing_.level));
    if (fillBarImage) {
        float f = 1.0f;
        // Equal bounds, as at the end of the table, keep the bar full and avoid a division by
        // zero.
        if (showing_.maxExp != showing_.minExp)
            f = (showing_.exp - static_cast<float>(showing_.minExp)) /
                static_cast<float>(showing_.maxExp - showing_.minExp);
        // Maps the share onto the part of the image that is used: a range of 0.2 to 0.8 and a
        // share of 0.25 give 0.35.
        fillBarImage->SetFillAmount(fillRange.x + (fillRange.y - fillRange.x) * f);
    }
}
