#pragma once

#include <optional>
#include <string>

#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "presentation/hub/ModalPopup.h"

// The rating popup "RateUsPopup": remind me later, rate it, don't show again.
class RateMeUI : public Corvane::CentrilizedManager::ModalWithClosePopup {
public:
    engine::Ref<engine::ui::Button> RemindMeLaterButton;
    engine::Ref<engine::ui::Button> RateItButton;
    engine::Ref<engine::ui::Button> DontShowAgainButton;
};

// Asks now and then for a rating in the app store: first two hours after the first start, then
// after the set hours and more than the set launches since the last prompt. State lives in
// preferences under "RateManager_"; times are read from the device's UTC clock. Once the
// player rated, the same major.minor version is never asked again; "don't show again" is for
// good.
class RateMeManager : public engine::MonoBehaviour {
public:
    struct Settings {
        int ShowFirstPromptAfterHours = 2;
        int SuccessivePromptAfterHours = 6;
        int SuccessivePromptAfterLaunches = 5;
    };
    struct KeysCollection {
        static constexpr const char* ShowPrompAfter = "RateManager_ShowPrompAfter";
        static constexpr const char* IsFirstTimeLaunch = "RateManager_IsFirstTimeLaunch";
        static constexpr const char* AppUsageCount = "RateManager_AppUsageCount";
        static constexpr const char* PromptLastShown = "RateManager_PromptLastShown";
        static constexpr const char* DontShow = "RateManager_DontShow";
        static constexpr const char* VersionLastRated = "RateManager_VersionLastRated";
    };
    static constexpr const char* StoreLinkPrefix = "market://details?id=";

    Settings settings;
    engine::Ref<RateMeUI> rateMeUI;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    bool hasCustomProjectBehaviour = false;
    std::string rateMePopupName = "RateUsPopup";

    void AskForReview();
    void AskForReviewNow();
    void AskForNextReview();
    bool CanAskForReview();
    bool IsFirstTimeLaunch() const;
    int GetAppUsageCount() const;
    bool HasCustomProjectBehaviour() const { return hasCustomProjectBehaviour; }
    RateMeUI* GetRateMeUI() const { return rateMeUI.get(); }

    void OnRemindMeLaterButtonPress();
    void OnRateItButtonPress();
    void DontShowAgainButtonPress();

    // "1.2" of "1.2.3": digits, a dot and digits before a further dot; none otherwise.
    static std::optional<std::string> MajorMinor(const std::string& version);

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;

private:
    engine::Routine FirstCheck();
    void CheckAndPrompt();
    void ShowDialog();
    void RestoreCanvas();
    void ClosePopup();
    bool SameRatedVersion() const;
};
