/*
 * Decides when to ask for a rating, opens the popup and stores the player's answer. The automatic
 * check runs after the first frame and at each return from the background, and goes through
 * CanAskForReview to ShowDialog. What the decision rests on is kept in the preferences, so it
 * carries over between runs: the wait in hours, the time of the last prompt, the count of launches
 * and the player's refusal or rated version. The button handlers change that state for the checks
 * that follow.
 */
#include "services/sharing/RateMeManager.h"

#include <cctype>

#include "engine/base/Culture.h"
#include "engine/base/DateTime.h"
#include "engine/base/Debug.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/GameObject.h"
#include "engine/services/UrlHandler.h"
#include "engine/storage/PlayerPrefs.h"
#include "presentation/hub/Nimbo.h"
#include "presentation/hub/PopupNavigationController.h"

using engine::PlayerPrefs;
using Keys = RateMeManager::KeysCollection;

namespace {

// The invariant culture keeps the stored time readable after the device's language changes;
// CanAskForReview parses it with the same culture.
std::string InvariantText(engine::DateTime time) { return time.ToString("G", engine::Culture::Invariant()); }

// Flushes the preferences however the check ends.
struct FlushOnExit {
    // Runs at each return of CanAskForReview, so the early refusals also save what was set before
    // them.
    ~FlushOnExit() { PlayerPrefs::Save(); }
};

}  // namespace

// For "1.2.3" the scan stops at the second dot, index 3, and returns the first three characters,
// "1.2". A plain "1.2" ends before a second dot and gives none.
std::optional<std::string> RateMeManager::MajorMinor(const std::string& version) {
    size_t i = 0;
    // Moves i past a run of digits and tells whether there was at least one. The cast matters
    // because isdigit is undefined for negative char values.
    const auto digits = [&] {
        const size_t start = i;
        while (i < version.size() && std::isdigit(static_cast<unsigned char>(version[i]))) ++i;
        return i > start;
    };
    if (!digits() || i >= version.size() || version[i] != '.') return std::nullopt;
    ++i;
    if (!digits() || i >= version.size() || version[i] != '.') return std::nullopt;
    return version.substr(0, i);
}

void RateMeManager::Awake() {
    if (auto* popup = engine::FindObjectOfType<RateMeUI>(true)) {
        rateMeUI = popup;
        // The canvas the popup covers (its own group would block its buttons); the scene may
        // name another.
        if (!canvasGroup && popup->transform()->parent() != nullptr)
            canvasGroup =
                popup->transform()->parent()->gameObject()->GetComponentInParent<engine::ui::CanvasGroup>();
    } else {
        engine::Debug::LogError("There's no RateMeUI popup in the main canvas.");
    }
    // A wait of -1 means no check has stored one yet. The first period lasts over several
    // launches, until CanAskForReview grants a prompt and clears the flag.
    const bool firstPeriod = PlayerPrefs::GetInt(Keys::ShowPrompAfter, -1) == -1 ||
                             PlayerPrefs::GetInt(Keys::IsFirstTimeLaunch, 0) == 1;
    PlayerPrefs::SetInt(Keys::IsFirstTimeLaunch, firstPeriod ? 1 : 0);
    // Launches are counted here, once per Awake; a return from the background adds nothing.
    PlayerPrefs::SetInt(Keys::AppUsageCount, PlayerPrefs::GetInt(Keys::AppUsageCount, 0) + 1);
    PlayerPrefs::Save();
}

void RateMeManager::Start() { StartRoutine(FirstCheck()); }

engine::Routine RateMeManager::FirstCheck() {
    co_await engine::WaitForEndOfFrame{};
    CheckAndPrompt();
}

void RateMeManager::OnApplicationPause(bool paused) {
    if (!paused) CheckAndPrompt();
}

void RateMeManager::CheckAndPrompt() {
    // Turns off the automatic checks only; a direct call of AskForReview still works.
    if (hasCustomProjectBehaviour) return;
    AskForReview();
}

bool RateMeManager::IsFirstTimeLaunch() const { return PlayerPrefs::GetInt(Keys::IsFirstTimeLaunch, 0) == 1; }
int RateMeManager::GetAppUsageCount() const { return PlayerPrefs::GetInt(Keys::AppUsageCount, 0); }

bool RateMeManager::SameRatedVersion() const {
    const std::string rated = PlayerPrefs::GetString(Keys::VersionLastRated, "");
    if (rated.empty()) return false;
    const std::string current = engine::Application::version();
    const auto a = MajorMinor(rated);
    const auto b = MajorMinor(current);
    // A rating given in 1.2.3 also covers 1.2.9, but not 1.3.0. If either text lacks the
    // three-part form, the whole texts must match.
    if (a && b) return *a == *b;
    return rated == current;
}

// Not a plain query: a true result uses up the prompt and restarts the wait, so call it only when
// the popup is to follow.
bool RateMeManager::CanAskForReview() {
    FlushOnExit flush;
    if (SameRatedVersion()) return false;
    if (PlayerPrefs::GetInt(Keys::DontShow, 0) == 1) return false;
    const engine::DateTime now = engine::DateTime::UtcNow();
    // The very first check only starts the clock: with the default wait of 2 hours, 0 hours have
    // passed and the answer is false.
    if (PlayerPrefs::GetInt(Keys::ShowPrompAfter, -1) == -1) {
        PlayerPrefs::SetInt(Keys::ShowPrompAfter, settings.ShowFirstPromptAfterHours);
        PlayerPrefs::SetString(Keys::PromptLastShown, InvariantText(now));
    }
    engine::DateTime lastShown;
    if (!engine::DateTime::TryParse(PlayerPrefs::GetString(Keys::PromptLastShown, ""),
                                    engine::Culture::Invariant(), engine::DateTimeStyles::None, lastShown)) {
        engine::Debug::LogError("RateManager: the last prompt's time is unreadable; the wait starts again");
        PlayerPrefs::SetString(Keys::PromptLastShown, InvariantText(now));
        return false;
    }
    // Whole hours, the rest cut off: after 1 h 59 min this is 1, still short of a wait of 2. A
    // clock set back gives zero or less, which also fails a positive wait.
    const int64_t hours = (now - lastShown).Ticks() / engine::TimeSpan::TicksPerHour;
    const bool enoughHours = hours >= PlayerPrefs::GetInt(Keys::ShowPrompAfter, -1);
    // The first period needs no launches. Later the count must exceed the setting, so with 5 the
    // sixth launch after a prompt is the first to pass.
    const bool enoughLaunches = IsFirstTimeLaunch() || PlayerPrefs::GetInt(Keys::AppUsageCount, 0) >
                                                           settings.SuccessivePromptAfterLaunches;
    if (!enoughHours || !enoughLaunches) return false;
    PlayerPrefs::SetInt(Keys::IsFirstTimeLaunch, 0);
    PlayerPrefs::SetInt(Keys::AppUsageCount, 0);
    PlayerPrefs::SetString(Keys::PromptLastShown, InvariantText(now));
    return true;
}

void RateMeManager::AskForReview() {
    if (CanAskForReview()) ShowDialog();
}

// Skips each check, the "don't show again" choice included, and leaves the stored wait and launch
// count as they are.
void RateMeManager::AskForReviewNow() { ShowDialog(); }

void RateMeManager::AskForNextReview() {
    if (PlayerPrefs::GetInt(Keys::DontShow, 0) == 1) return;
    ShowDialog();
}

// Without the hub, its popup stack or the named popup it returns before anything is changed, so
// the canvas is not left blocked.
void RateMeManager::ShowDialog() {
    Nimbo* hub = Nimbo::Instance();
    auto* stack = hub != nullptr ? Nimbo::PopUp() : nullptr;
    if (stack == nullptr) return;
    RateMeUI* popup = stack->GetPopup<RateMeUI>(rateMePopupName);
    if (popup == nullptr) return;
    rateMeUI = popup;
    const auto wire = [this](engine::Ref<engine::ui::Button>& button, auto member) {
        if (!button) return;
        // The same popup may be shown again; without this, one press would run the handler once
        // for each earlier showing.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(
            engine::Delegate<void()>::Bind(this, [this, member] { (this->*member)(); }));
    };
    wire(popup->RemindMeLaterButton, &RateMeManager::OnRemindMeLaterButtonPress);
    wire(popup->RateItButton, &RateMeManager::OnRateItButtonPress);
    wire(popup->DontShowAgainButton, &RateMeManager::DontShowAgainButtonPress);
    if (canvasGroup) canvasGroup->SetInteractable(false);
    popup->SetOnAccept(engine::Delegate<void()>::Bind(this, [this] { ClosePopup(); }));
    popup->SetonClose(engine::Delegate<void()>::Bind(this, [this] { ClosePopup(); }));
    // However the popup goes (its buttons, the back key), the canvas comes back.
    popup->SetOpenCloseCallbacks({}, engine::Delegate<void()>::Bind(this, [this] { RestoreCanvas(); }));
    stack->PushNavigationItem(popup);
}

// May run twice for one closing, from ClosePopup and from the popup's close callback; the second
// call changes nothing.
void RateMeManager::RestoreCanvas() {
    if (canvasGroup) canvasGroup->SetInteractable(true);
}

void RateMeManager::ClosePopup() {
    // Comes before the hub is looked up, so the canvas is usable again even when there is no stack
    // to pop.
    RestoreCanvas();
    if (Nimbo::Instance() != nullptr && Nimbo::PopUp() != nullptr) Nimbo::PopUp()->PopNavigationItem();
}

void RateMeManager::OnRemindMeLaterButtonPress() {
    // Replaces the first wait with the longer one. The hours count from the time stored when the
    // prompt was granted, not from this press.
    PlayerPrefs::SetInt(Keys::ShowPrompAfter, settings.SuccessivePromptAfterHours);
    PlayerPrefs::Save();
    ClosePopup();
}

void RateMeManager::OnRateItButtonPress() {
    // Saved before the store opens: coming back from there runs the check again, and
    // SameRatedVersion then refuses it.
    PlayerPrefs::SetString(Keys::VersionLastRated, engine::Application::version());
    PlayerPrefs::Save();
    ClosePopup();
    engine::services::UrlHandler::OpenURL(std::string(StoreLinkPrefix) + engine::Application::identifier());
}

void RateMeManager::DontShowAgainButtonPress() {
    PlayerPrefs::SetInt(Keys::DontShow, 1);
    PlayerPrefs::Save();
    if (rateMeUI) ClosePopup();
}
