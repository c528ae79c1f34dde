/*
 * Opens the hub's popups through the navigation stack, presses their buttons and checks what
 * follows: consent keys in PlayerPrefs, analytics events, callbacks, sounds and the hand-back to a
 * caller. Every test builds the hub first, since the stack and the audio facade come from it.
 * Popups open and close over time, so Settle runs between a push or a press and a check of the
 * stack's count, while the keys are checked right after the press.
 */
#include "presentation/hub/AlertPopup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/save/SaveFormats.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/services/EngineAnalytics.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/testing/UiHelpers.h"
#include "presentation/audio/ToolAudioManager.h"
#include "presentation/hub/ModalPopup.h"
#include "presentation/hub/NotificationPopup.h"
#include "tests/presentation/hub/HubSceneFixture.h"

namespace {

using Corvane::CentrilizedManager::ModalPopup;
using Corvane::CentrilizedManager::NotificationData;
using Corvane::CentrilizedManager::NotificationPopup;
using Corvane::CentrilizedManager::StoryAlertOpenMode;
using engine::PlayerPrefs;
using engine::services::AnalyticsLog;
using engine::services::EngineAnalytics;

class FrameworkPopupsTest : public HubSceneTest {
protected:
    // Pushes and lets the prompt open; its buttons are wired on its first frame.
    static std::vector<std::string> TrackingEvents(std::string_view service) {
        auto names = AnalyticsLog::EventNames(service);
        // rfind with position 0 can match only at the start, so this drops every name that does
        // not begin with "iOS14", such as events sent by the rest of the hub.
        std::erase_if(names, [](const std::string& name) { return name.rfind("iOS14", 0) != 0; });
        return names;
    }

    enum class Prompt { GDPR, CCPA, IOS14 };
    // Returns the top of the stack, or null if nothing opened, which the tests assert before using
    // it. The cast is unchecked and relies on the three prompts being confirmation popups.
    Popup* Opened(Prompt prompt) {
        if (prompt == Prompt::GDPR) stack->GetGDPRPopup();
        if (prompt == Prompt::CCPA) stack->GetCCPAPopup();
        if (prompt == Prompt::IOS14) stack->GetIOS14Popup();
        Settle();
        return static_cast<Popup*>(stack->navigationStack.empty() ? nullptr
                                                                  : stack->navigationStack.back().get());
    }
};

TEST_F(FrameworkPopupsTest, TheOptOutPromptsRecordTheChoiceAndClose) {
    struct Case {
        const char* name;
        Prompt prompt;
        bool accept;
        const char* nonConsentKey;
        const char* optOutKey;
        int stored;  // both keys: 0 consent, 1 refusal
    };
    const std::vector<Case> cases = {
        {"GDPR accept", Prompt::GDPR, true, "GDPR_NonConsent", "GDPROut", 0},
        {"GDPR decline", Prompt::GDPR, false, "GDPR_NonConsent", "GDPROut", 1},
        {"CCPA accept", Prompt::CCPA, true, "CCPA_NonConsent", "CCPAOut", 0},
        {"CCPA decline", Prompt::CCPA, false, "CCPA_NonConsent", "CCPAOut", 1},
    };
    BuildHub();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With the store emptied and −1 as the default below, a 0 or 1 can come only from this
        // press.
        PlayerPrefs::DeleteAll();
        Popup* prompt = Opened(c.prompt);
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(stack->NavigationStackCount(), 1);
        EXPECT_TRUE(
            engine::testing::ClickButton(c.accept ? prompt->acceptButton.get() : prompt->cancelButton.get()));
        EXPECT_EQ(PlayerPrefs::GetInt(c.nonConsentKey, -1), c.stored);
        EXPECT_EQ(PlayerPrefs::GetInt(c.optOutKey, -1), c.stored);
        // The accept case that follows a decline must find analytics switched on again, so the
        // answer has to work in both directions.
        EXPECT_EQ(EngineAnalytics::enabled(), c.stored == 0) << "the opt-out switches the engine's analytics";
        Settle();
        EXPECT_EQ(stack->NavigationStackCount(), 0) << "either answer closes the prompt";
    }
    // One prompt at a time: opening one closes whatever the stack held.
    stack->PushNavigationItem(stack->GetPopup<Popup>("A"));
    Settle();
    // "A" is already on the stack here. A count of 1 afterwards means that it was closed and not
    // just covered, and the name check shows that the prompt is the one left.
    Opened(Prompt::CCPA);
    EXPECT_EQ(stack->NavigationStackCount(), 1);
    EXPECT_TRUE(stack->IsPopupEnabled("CCPA_OptOut(Clone)"));
}

TEST_F(FrameworkPopupsTest, TheTrackingPromptWritesItsKeysAndSendsItsEvents) {
    SaveFormats::Install();  // the general date format, as the save store sets it at start
    BuildHub();
    Popup* prompt = Opened(Prompt::IOS14);
    ASSERT_NE(prompt, nullptr);
    engine::testing::ClickButton(prompt->acceptButton.get());
    EXPECT_EQ(PlayerPrefs::GetInt("HasiOS14PopupSent", 0), 1);
    // The ask-again key belongs to a refusal, so accepting must leave it absent.
    EXPECT_FALSE(PlayerPrefs::HasKey("AppTrackingAskAgain"));
    Settle();
    EXPECT_EQ(stack->NavigationStackCount(), 0);

    // The counter is static and becomes part of the event name: the first press sent a 0, this one
    // sends a 3.
    Stack::iOSpromptText = 3;
    prompt = Opened(Prompt::IOS14);
    ASSERT_NE(prompt, nullptr);
    engine::testing::ClickButton(prompt->cancelButton.get());
    // The refusal stores its time as text in the general format, so this value depends on the
    // SaveFormats::Install call above.
    EXPECT_EQ(PlayerPrefs::GetString("AppTrackingAskAgain"), "2026-06-15 12:00:00.0000000");
    // The names are compared exactly: the accepted one has an underscore before the number, the
    // denied one an en dash.
    const std::vector<std::string> sent{"iOS14_PopUp_0_AUTHORIZED", "iOS14_PopUp–3_Denied"};
    EXPECT_EQ(TrackingEvents("engine"), sent);
    EXPECT_EQ(TrackingEvents("backend"), sent);

    // Without consent neither analytics hears of it; the keys are still written.
    PlayerPrefs::SetInt("GDPR_NonConsent", 1);
    // The key is still there from the first press; removing it makes sure the 1 read below was
    // written by this one.
    PlayerPrefs::DeleteKey("HasiOS14PopupSent");
    prompt = Opened(Prompt::IOS14);
    ASSERT_NE(prompt, nullptr);
    engine::testing::ClickButton(prompt->acceptButton.get());
    EXPECT_EQ(PlayerPrefs::GetInt("HasiOS14PopupSent", 0), 1);
    // The logs keep growing during the test, so finding the same two names means the third press
    // added nothing.
    EXPECT_EQ(TrackingEvents("engine"), sent);
    EXPECT_EQ(TrackingEvents("backend"), sent);
}

TEST_F(FrameworkPopupsTest, ButtonsOnlyRunTheCallbacksACallerSet) {
    BuildHub();
    Popup* popup = stack->GetPopup<Popup>("A");
    stack->PushNavigationItem(popup);
    Settle();
    // ClickButton returns true because the button took the press, even though no callback is set.
    EXPECT_TRUE(engine::testing::ClickButton(popup->acceptButton.get()));
    EXPECT_TRUE(engine::testing::ClickButton(popup->cancelButton.get()));
    Settle();
    EXPECT_EQ(stack->NavigationStackCount(), 1) << "without callbacks nothing closes it";

    int accepted = 0, cancelled = 0;
    // The callbacks hold references to the two counters, so the popup must not be pressed once
    // this test body has ended.
    popup->SetOnAccept([&] { ++accepted; });
    popup->SetOnCancel([&] { ++cancelled; });
    engine::testing::ClickButton(popup->acceptButton.get());
    engine::testing::ClickButton(popup->acceptButton.get());
    engine::testing::ClickButton(popup->cancelButton.get());
    EXPECT_EQ(accepted, 2) << "kept after a press";
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(stack->NavigationStackCount(), 1) << "the popup never pops itself";

    // This popup has no buttons at all. Its first frame must log a warning and go on without one.
    auto* bare = engine::GameObject::Create("Bare")->AddComponent<Corvane::CentrilizedManager::AlertPopup>();
    Step();
    ExpectLog("No Accept button attached to Bare", engine::LogType::Warning);
    (void)bare;
}

TEST_F(FrameworkPopupsTest, AModalPlaysItsSoundsThroughTheHubsAudio) {
    BuildHub();
    auto effects = std::make_shared<AudioCollection>();
    effects->audioGroup = ACollectionGroup::SFX;
    for (const char* name : {"MENU_OPEN", "MENU_CLOSE"})
        effects->audioClips.push_back(engine::audio::AudioClip::CreateSilent(name, 1.0f, 1, 8000));
    // Replacing the hub's SFX collection puts clips with the names the modal asks for where its
    // sounds are looked up.
    Nimbo::AudioManager()->_cManager->_audioCollection[ACollectionType::SFX] = effects;
    // Lists the clip names of all sources playing at that moment, in the order the scene search
    // returns them.
    auto playing = [] {
        std::vector<std::string> names;
        for (auto* source : engine::FindObjectsOfType<engine::audio::AudioSource>())
            if (source->isPlaying() && source->clip()) names.push_back(source->clip()->name());
        return names;
    };

    auto* go = engine::GameObject::Create("Modal");
    // Inactive before the component is added, so the first activation below counts as the opening
    // and plays one sound.
    go->SetActive(false);
    auto* modal = go->AddComponent<ModalPopup>();
    go->SetActive(true);
    EXPECT_EQ(playing(), (std::vector<std::string>{"MENU_OPEN"}));
    // 1.5 s outlasts the 1 s clip, so only the closing sound is left to hear after the next step.
    RunFor(1.5f);
    go->SetActive(false);
    EXPECT_EQ(playing(), (std::vector<std::string>{"MENU_CLOSE"}));
    go->SetActive(true);
    // No time passes between closing and reopening, so the closing sound is still playing beside
    // the new one.
    EXPECT_EQ(playing(), (std::vector<std::string>{"MENU_CLOSE", "MENU_OPEN"}));

    EXPECT_EQ(modal->title(), nullptr);
    ExpectLog("Title text not set, but its trying to access it!", engine::LogType::Warning);
    EXPECT_EQ(modal->message(), nullptr);
    ExpectLog("Message text not set, but its trying to access it!", engine::LogType::Warning);
}

// Notes when the popup called back. Engine time does not go below zero, so −1 stands for "not
// called".
struct Caller : Corvane::CentrilizedManager::IPopupHandler {
    void OnPopupFinish() override { finishedAt = engine::Time::time(); }
    float finishedAt = -1.0f;
};

TEST_F(FrameworkPopupsTest, ATimedNotificationHandsBackToItsCallerAfterItsTime) {
    BuildHub();
    engine::Resources::RegisterTemplate("Popups/Notice", [](engine::GameObject& root) {
        // The root is inactive while its parts are attached, so the popup wakes with button, text
        // and image already set.
        root.SetActive(false);
        engine::ui::RectTransform::Ensure(&root);
        auto* popup = root.AddComponent<NotificationPopup>();
        auto* button = engine::GameObject::Create("AcceptButton", root.transform());
        engine::ui::RectTransform::Ensure(button);
        popup->acceptButton = button->AddComponent<engine::ui::Button>();
        auto* message = engine::GameObject::Create("Message", root.transform());
        engine::ui::RectTransform::Ensure(message);
        popup->message_ = message->AddComponent<engine::ui::Text>();
        auto* icon = engine::GameObject::Create("Icon", root.transform());
        engine::ui::RectTransform::Ensure(icon);
        popup->iconRenderer = icon->AddComponent<engine::ui::Image>();
        root.SetActive(true);
    });
    struct Case {
        StoryAlertOpenMode mode;
        bool acceptShownAfter;
        bool callerTold;
    };
    // The accept button stays hidden throughout with waitToAutoClose, appears after the 3 s with
    // waitToCloseByUserInput, and shows from the start with wait. Only the first mode calls the
    // caller when the time is up.
    for (const Case& c : {Case{StoryAlertOpenMode::waitToAutoClose, false, true},
                          Case{StoryAlertOpenMode::waitToCloseByUserInput, true, false},
                          Case{StoryAlertOpenMode::wait, true, false}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // The popup is given this local's address, so the caller has to outlive the notice; the
        // pop and Settle at the end of the pass come before it goes out of scope.
        Caller caller;
        auto* notice = stack->GetPopup<NotificationPopup>("Notice");
        ASSERT_NE(notice, nullptr);
        stack->PushNavigationItem(notice);
        const float start = engine::Time::time();
        notice->Configure({"<b>Ready</b>", nullptr, 3.0f, &caller, c.mode});
        EXPECT_EQ(notice->message()->text(), "<b>Ready</b>");
        EXPECT_FALSE(notice->iconRenderer->gameObject()->activeSelf()) << "no icon, no icon object";
        EXPECT_EQ(notice->acceptButton->gameObject()->activeSelf(), c.mode == StoryAlertOpenMode::wait);
        // Just past the 3 s set in Configure, so the timed change has happened in each mode that
        // has one.
        RunFor(3.1f);
        EXPECT_EQ(notice->acceptButton->gameObject()->activeSelf(), c.acceptShownAfter);
        if (c.callerTold) {
            EXPECT_NEAR(caller.finishedAt - start, 3.0f, 0.05f);
        } else {
            EXPECT_LT(caller.finishedAt, 0.0f);
        }
        EXPECT_EQ(stack->NavigationStackCount(), 1) << "the caller decides whether to pop it";
        stack->PopNavigationItem();
        Settle();
    }
}

}  // namespace
