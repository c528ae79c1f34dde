/*
 * Tests when the rating prompt appears, across simulated launches, pauses and clock changes. A
 * launch builds the hub, a canvas and the rating manager, while a resume makes the running manager
 * check again. The state that decides lies in the player preferences, so it outlives a restart:
 * hours to wait, launches counted, last prompt, rated version and the refusal flag. Tests move the
 * clock first and then launch or resume, since moving the clock alone triggers no check.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/SystemClock.h"
#include "engine/runtime/Application.h"
#include "engine/services/UrlHandler.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/testing/EngineTest.h"
#include "engine/ui/CanvasGroup.h"
#include "presentation/hub/Nimbo.h"
#include "presentation/hub/PopupNavigationController.h"
#include "scenes/HubBuilders.h"
#include "scenes/PurchaseBuilders.h"
#include "services/sharing/RateMeManager.h"

namespace {

using engine::PlayerPrefs;
using Keys = RateMeManager::KeysCollection;

class RateMeManagerTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Application::SetVersion("1.2.3");
        // The engine is already fresh at this point, so the first launch skips the simulated
        // restart.
        Launch(false);
    }

    // One start of the game scene: the hub, the blocked canvas and the prompter.
    void Launch(bool restart = true) {
        // The version is carried over the restart by hand, so that one set by a test still holds
        // in the new launch.
        const std::string version = engine::Application::version();
        if (restart) SimulateRestart();
        engine::Application::SetVersion(version);
        PurchaseBuilders::RegisterTemplates();
        Nimbo* hub = HubBuilders::BuildHub();
        engine::GameObject* canvas = engine::GameObject::Create("InterfaceCanvas");
        group = canvas->AddComponent<engine::ui::CanvasGroup>();
        rateMe = PurchaseBuilders::BuildRateMe(*hub->gameObject(), canvas);
        hub->rateMeManager = rateMe;
        RunFrames(2);
    }

    // Moves the clock on from its present value, so calls add up: 119 minutes and then 1 make two
    // hours.
    void Later(int64_t minutes) {
        SetDeviceClock(engine::SystemClock::Now().AddMinutes(static_cast<double>(minutes)),
                       engine::SystemClock::UtcOffset());
    }
    void Resume() {
        engine::Application::SimulatePause(true);
        engine::Application::SimulatePause(false);
        RunFrames(1);
    }
    static RateMeUI* Prompt() {
        // Gives null when the rating popup is not on top, which the tests use as the sign that no
        // prompt is shown.
        auto* top = Nimbo::PopUp()->GetPopupIfIsOnTop("RateUsPopup");
        return dynamic_cast<RateMeUI*>(top);
    }
    // Takes a pointer to one of the popup's button members, so one helper serves all its buttons.
    // A prompt must be open. The half seconds leave time for the popup to open before the press
    // and to close after it.
    void Press(engine::Ref<engine::ui::Button> RateMeUI::*button) {
        RunFor(0.5f);
        ((*Prompt()).*button)->onClick.Invoke();
        RunFor(0.5f);
    }
    void CloseWithX() {
        RunFor(0.5f);
        Prompt()->OnCloseButton();
        RunFor(0.5f);
    }

    RateMeManager* rateMe = nullptr;
    engine::ui::CanvasGroup* group = nullptr;
};

TEST_F(RateMeManagerTest, TheFirstPromptComesTwoHoursAfterTheFirstStart) {
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::ShowPrompAfter), 2);
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::IsFirstTimeLaunch), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::AppUsageCount), 1);
    EXPECT_EQ(Prompt(), nullptr);

    // One minute short of the two-hour wait stays silent; exactly 120 minutes is enough.
    Later(119);
    Resume();
    EXPECT_EQ(Prompt(), nullptr);
    Later(1);
    Resume();
    ASSERT_NE(Prompt(), nullptr);
    // The canvas is blocked while the prompt is open, and closing it has to release the canvas
    // again. Showing the prompt also sets the launch count back to zero.
    EXPECT_FALSE(group->interactable());
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::AppUsageCount), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::IsFirstTimeLaunch), 0);
    CloseWithX();
    EXPECT_EQ(Prompt(), nullptr);
    EXPECT_TRUE(group->interactable());
}

TEST_F(RateMeManagerTest, LaterPromptsNeedMoreThanFiveLaunchesAndTheWait) {
    Later(120);
    Resume();
    ASSERT_NE(Prompt(), nullptr);
    Press(&RateMeUI::RemindMeLaterButton);
    EXPECT_TRUE(group->interactable());
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::ShowPrompAfter), 6);

    // Ten hours exceed the six-hour wait, so only the launch count can hold the prompt back. Five
    // launches are not enough and the sixth brings it.
    Later(600);
    for (int launch = 1; launch <= 5; ++launch) {
        Launch();
        EXPECT_EQ(Prompt(), nullptr) << "launch " << launch;
    }
    Launch();
    EXPECT_NE(Prompt(), nullptr);

    // Six more launches but only five hours: the wait of six hours holds.
    CloseWithX();
    // 300 minutes are five hours, one short of the wait.
    Later(300);
    for (int launch = 1; launch <= 6; ++launch) {
        Launch();
        EXPECT_EQ(Prompt(), nullptr) << "launch " << launch;
    }
}

TEST_F(RateMeManagerTest, RatedVersionsStaySilentUntilTheMinorVersionChanges) {
    Later(120);
    Resume();
    ASSERT_NE(Prompt(), nullptr);
    Press(&RateMeUI::RateItButton);
    EXPECT_EQ(PlayerPrefs::GetString(Keys::VersionLastRated), "1.2.3");
    EXPECT_EQ(engine::services::UrlHandler::opened().back(), "market://details?id=com.sunnyacre.game");
    EXPECT_TRUE(group->interactable());

    Later(600);
    // 1.2.9 shares its major and minor numbers with the rated 1.2.3, so it stays silent although
    // both the wait and the launch count are met.
    engine::Application::SetVersion("1.2.9");
    for (int launch = 1; launch <= 7; ++launch) {
        Launch();
        EXPECT_EQ(Prompt(), nullptr) << "launch " << launch;
    }
    engine::Application::SetVersion("1.3.0");
    Launch();
    EXPECT_NE(Prompt(), nullptr);
}

TEST_F(RateMeManagerTest, DontShowAgainIsForGoodButAskNowStillShows) {
    Later(120);
    Resume();
    Press(&RateMeUI::DontShowAgainButton);
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::DontShow), 1);
    EXPECT_TRUE(group->interactable());
    // Neither a new major version nor 100 hours and seven launches lift the refusal.
    engine::Application::SetVersion("2.0.0");
    Later(6000);
    for (int launch = 1; launch <= 7; ++launch) {
        Launch();
        EXPECT_EQ(Prompt(), nullptr) << "launch " << launch;
    }
    // The request for a next review respects the refusal, while the immediate request passes over
    // it.
    rateMe->AskForNextReview();
    RunFrames(1);
    EXPECT_EQ(Prompt(), nullptr);
    rateMe->AskForReviewNow();
    RunFrames(1);
    EXPECT_NE(Prompt(), nullptr);
}

TEST_F(RateMeManagerTest, AnUnreadableLastPromptTimeRestartsTheWait) {
    PlayerPrefs::SetString(Keys::PromptLastShown, "not a date");
    Later(600);
    // The resume that finds the unreadable time stores no prompt but begins a new two-hour wait at
    // that moment, so 119 more minutes are too few and 120 are enough.
    Resume();
    EXPECT_EQ(Prompt(), nullptr);
    ExpectLog("the wait starts again");
    Later(119);
    Resume();
    EXPECT_EQ(Prompt(), nullptr);
    Later(1);
    Resume();
    EXPECT_NE(Prompt(), nullptr);
}

// The two leading numbers count only if a further dot follows, so "1.2" gives no value, and
// neither does a version that starts with a letter.
TEST(RateMeVersion, MajorMinorIsTakenBeforeAFurtherDot) {
    EXPECT_EQ(RateMeManager::MajorMinor("1.2.3"), "1.2");
    EXPECT_EQ(RateMeManager::MajorMinor("10.20.0.1"), "10.20");
    EXPECT_EQ(RateMeManager::MajorMinor("1.2"), std::nullopt);
    EXPECT_EQ(RateMeManager::MajorMinor("v1.2.3"), std::nullopt);
}

}  // namespace
