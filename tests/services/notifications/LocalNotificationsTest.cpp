/*
 * Follows the mailbox reminder from a simulated pause to the device's list of scheduled
 * notifications, and checks what holds it back. A pause makes LocalNotificationsManager work from
 * the stored time of the next mailbox reward and schedule through NotificationManager; the tests
 * read the outcome from LocalNotifications. Two preferences, NOTIFLOCK and NotifcationsRegistered,
 * decide whether a request gets through. The scene is built in Start rather than in SetUp itself,
 * so that a test can build it again after a simulated restart.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/save/SaveManager.h"
#include "core/time/NTimeManager.h"
#include "engine/base/SystemClock.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/GameObject.h"
#include "engine/services/LocalNotifications.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "engine/testing/EngineTest.h"
#include "engine/ui/Toggle.h"
#include "selling/rewards/MailboxController.h"
#include "services/notifications/LocalNotificationsManager.h"
#include "services/notifications/NotificationManager.h"
#include "services/notifications/ToggleNotifications.h"

namespace {

using engine::PlayerPrefs;
using engine::services::LocalNotifications;

class LocalNotificationsTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Start();
    }

    // The game scene's pieces: the clock, a mailbox (its timer not running) and the reminders.
    void Start() {
        engine::GameObject::Create("TimeManager")->AddComponent<NTimeManager>();
        mailbox = engine::GameObject::Create("Mailbox")->AddComponent<MailboxController>();
        mailbox->SetEnabled(false);
        engine::GameObject* go = engine::GameObject::Create("Notifications");
        // The object stays inactive until the data and the scheduler are assigned, so that the
        // components do not come to life without them.
        go->SetActive(false);
        scheduler = go->AddComponent<NotificationManager>();
        reminders = go->AddComponent<LocalNotificationsManager>();
        reminders->notificationsData =
            engine::Resources::Load<LocalNotificationsData>(LocalNotificationsData::ASSET_PATH);
        reminders->notifications = scheduler;
        go->SetActive(true);
        // One frame lets the components start before a test pauses the game.
        RunFrames(1);
    }

    // The reminder is expected 0.1 s after the stored time: asked for 1800, this stores 1799.9 s
    // from now, and the notification is then looked for at 1800 s, give or take 0.01.
    void MailboxReadyIn(double seconds) {
        DuvorOvudoreva::SaveManager::SetPersistentVariable(
            MailboxController::kTimersCollection, MailboxController::kNextMailboxReward,
            NTimeManager::CurrentTime().AddSeconds(seconds - 0.1));
    }

    static void Pause() { engine::Application::SimulatePause(true); }
    static void Resume() { engine::Application::SimulatePause(false); }

    // Seconds from now to the one scheduled notification's time.
    static double OnlyFiresIn() {
        const auto scheduled = LocalNotifications::scheduled();
        // A fatal ASSERT cannot be used in a function that returns a value, so an empty list is
        // reported here and answered with -1, which matches none of the expected delays.
        EXPECT_EQ(scheduled.size(), 1u);
        if (scheduled.empty()) return -1;
        return (scheduled.front().fireTime - engine::DateTime::Now()).TotalSeconds();
    }

    // Filled in by Start and not owned by the fixture. After SimulateRestart they are of use again
    // only once Start has run.
    MailboxController* mailbox = nullptr;
    NotificationManager* scheduler = nullptr;
    LocalNotificationsManager* reminders = nullptr;
};

TEST_F(LocalNotificationsTest, PausingSchedulesTheMailboxReminderAtLeastAMinuteAhead) {
    // Pairs of seconds until the reward and seconds until the reminder. Anything nearer than a
    // minute is moved to 60 s, including a reward that was due 5 s ago.
    const std::vector<std::pair<double, double>> cases = {{1800, 1800}, {30, 60}, {-5, 60}};
    for (const auto& [remaining, expected] : cases) {
        MailboxReadyIn(remaining);
        // The reminder from the previous row is still scheduled at this point, so the pause has to
        // replace it; a second one beside it would fail the count in OnlyFiresIn.
        Pause();
        EXPECT_NEAR(OnlyFiresIn(), expected, 0.01) << remaining;
        const auto note = LocalNotifications::scheduled().front();
        EXPECT_EQ(note.id, "Mailbox");
        EXPECT_EQ(note.channel, "Reminder_Channel");
        EXPECT_EQ(note.title, "Your mailbox is full!");
        EXPECT_EQ(note.text, "A new reward is waiting in your mailbox.");
        EXPECT_EQ(note.repeatInterval, engine::TimeSpan::Zero);
        Resume();
        EXPECT_EQ(LocalNotifications::scheduled().size(), 1u) << "coming back leaves the reminder";
    }
    ExpectLog("Por ahora deshabilitar notificaciones de los crops");
}

TEST_F(LocalNotificationsTest, ThreePausesLeaveOneReminderWhichOutlivesARestart) {
    MailboxReadyIn(1800);
    Pause();
    Pause();
    // The quit is the third pause in the test's name.
    engine::Application::SimulateQuit();
    EXPECT_EQ(LocalNotifications::scheduled().size(), 1u);
    SimulateRestart();
    EXPECT_EQ(LocalNotifications::scheduled().size(), 1u);  // the device kept it
    // The count is checked on both sides of this call, which tells a reminder lost in the restart
    // from one cancelled by the new scene.
    Start();
    EXPECT_EQ(LocalNotifications::scheduled().size(), 1u) << "starting again cancels nothing";
}

TEST_F(LocalNotificationsTest, LockSwitchAndPastTimesScheduleNothing) {
    // Each obstacle is tried with the other two out of the way: the lock alone, the switch alone,
    // then a time one second in the past. One check afterwards covers all three, since a single
    // accepted request would leave an entry.
    PlayerPrefs::SetInt("NOTIFLOCK", 1);
    scheduler->CreateNotification(600, "m", "t", "Mailbox", "");
    PlayerPrefs::SetInt("NOTIFLOCK", 0);
    PlayerPrefs::SetInt("NotifcationsRegistered", 0);
    scheduler->CreateNotification(600, "m", "t", "Mailbox", "");
    PlayerPrefs::SetInt("NotifcationsRegistered", 1);
    scheduler->CreateNotification(engine::DateTime::Now().AddSeconds(-1), "m", "t", "Mailbox", "");
    EXPECT_TRUE(LocalNotifications::scheduled().empty());
    ExpectNoLog("Notification Registered");

    // Shows that the way is open again, so the silence above came from the obstacles. An empty
    // message is replaced by a stock text, and the daily id repeats every day, unlike the mailbox
    // reminder with its zero interval.
    scheduler->CreateNotification(600, "", "t", NotificationManager::DailyId, "");
    ASSERT_EQ(LocalNotifications::scheduled().size(), 1u);
    EXPECT_EQ(LocalNotifications::scheduled().front().text, "ti tiri tiri ti ri... umh!");
    EXPECT_EQ(LocalNotifications::scheduled().front().repeatInterval, engine::TimeSpan::FromDays(1));
}

TEST_F(LocalNotificationsTest, SwitchingOffCancelsWhatIsScheduledAndBlocksNewOnes) {
    MailboxReadyIn(1800);
    Pause();
    ASSERT_EQ(LocalNotifications::scheduled().size(), 1u);
    engine::GameObject* row = engine::GameObject::Create("Row");
    row->AddComponent<engine::ui::Toggle>();
    // toggleBox is not assigned here: the component finds the Toggle on its own object, so that
    // one is added first.
    auto* toggle = row->AddComponent<ToggleNotifications>();
    EXPECT_TRUE(toggle->toggleBox->isOn());
    toggle->toggleBox->SetIsOn(false);
    // The default of 1 makes a missing key fail; only a stored 0 passes.
    EXPECT_EQ(PlayerPrefs::GetInt("NotifcationsRegistered", 1), 0);
    EXPECT_TRUE(LocalNotifications::scheduled().empty());
    Pause();
    EXPECT_TRUE(LocalNotifications::scheduled().empty());
    toggle->toggleBox->SetIsOn(true);
    EXPECT_TRUE(LocalNotifications::scheduled().empty()) << "nothing until the next pause";
    // The mailbox time stored at the start still stands, so this pause can schedule without a new
    // MailboxReadyIn.
    Pause();
    EXPECT_EQ(LocalNotifications::scheduled().size(), 1u);
}

TEST_F(LocalNotificationsTest, APostToAnUnregisteredChannelIsDropped) {
    engine::services::LocalNotification note;
    // The id and a time a minute ahead are in order, which leaves the channel as the reason for
    // the refusal.
    note.id = "x";
    note.channel = "Other_Channel";
    note.fireTime = engine::DateTime::Now().AddSeconds(60);
    EXPECT_FALSE(LocalNotifications::Schedule(note));
    EXPECT_TRUE(LocalNotifications::scheduled().empty());
    ExpectLog("Notification dropped");
}

}  // namespace
