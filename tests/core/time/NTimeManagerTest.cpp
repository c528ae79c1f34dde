#include "core/time/NTimeManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/save/SaveFormats.h"
#include "core/time/TimeUtils.h"
#include "engine/base/DateTime.h"
#include "engine/base/TimeSpan.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/MainThread.h"
#include "engine/runtime/ThreadTimer.h"
#include "engine/runtime/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/testing/EngineTest.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;

DateTime Local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return DateTime(y, mo, d, h, mi, s, DateTimeKind::Local);
}

class NTimeManagerTest : public engine::testing::EngineTest {
protected:
    NTimeManager* CreateClock() {
        return engine::GameObject::Create("TimeManager")->AddComponent<NTimeManager>();
    }

    static void WriteSnapshot(DateTime snapshot, std::optional<DateTime> restoredAt) {
        engine::PlayerPrefs::SetString("SnapShotDateTime", SaveFormats::FormatDate(snapshot));
        if (restoredAt)
            engine::PlayerPrefs::SetString("SnapShotRealTime", SaveFormats::FormatDate(*restoredAt));
    }

    // The worker-thread timers behind scheduled tasks follow the frames, not the wall clock.
    void SetUp() override {
        EngineTest::SetUp();
        UseTimerTestClock();
    }
};

// ---- CurrentTime and Today ----

struct ClockCase {
    const char* name;
    DateTime deviceNow;
    std::optional<DateTime> snapshot;
    std::optional<DateTime> restoredAt;  // "SnapShotRealTime"; absent reads as the device's now
    TimeSpan offset;
    DateTime currentTime;
    DateTime today;
};

TEST_F(NTimeManagerTest, CurrentTimeAndTodayFollowSnapshotAndOffset) {
    const DateTime noon = Local(2026, 6, 15, 12);
    const ClockCase cases[] = {
        {"device clock", noon, {}, {}, TimeSpan::Zero, noon, Local(2026, 6, 15)},
        {"offset 2d5h", noon, {}, {}, TimeSpan(2, 5, 0, 0), Local(2026, 6, 17, 17), Local(2026, 6, 17)},
        // The Part's example: 44 hours on the clock, but only the whole day on Today, even
        // though the 20 hours also cross a midnight.
        {"offset 1d20h", noon, {}, {}, TimeSpan(1, 20, 0, 0), Local(2026, 6, 17, 8), Local(2026, 6, 16)},
        // Days of a negative offset truncate toward zero, as the span's Days component does.
        {"offset -1d20h", noon, {}, {}, -TimeSpan(1, 20, 0, 0), Local(2026, 6, 13, 16), Local(2026, 6, 14)},
        {"snapshot two hours ago", noon, Local(2021, 3, 1, 10), noon - TimeSpan(2, 0, 0), TimeSpan::Zero,
         Local(2021, 3, 1, 12), Local(2021, 3, 1)},
        {"snapshot and offset 1h", noon, Local(2021, 3, 1, 10), noon - TimeSpan(2, 0, 0), TimeSpan(1, 0, 0),
         Local(2021, 3, 1, 13), Local(2021, 3, 1)},
        // Restored at 23:00, read at 01:00 of the next device day: one calendar day has passed.
        {"snapshot across midnight", Local(2026, 6, 16, 1), Local(2021, 3, 1, 10), Local(2026, 6, 15, 23),
         TimeSpan::Zero, Local(2021, 3, 1, 12), Local(2021, 3, 2)},
        {"snapshot without restore time",
         noon,
         Local(2021, 3, 1, 10),
         {},
         TimeSpan::Zero,
         Local(2021, 3, 1, 10),
         Local(2021, 3, 1)},
        {"snapshot with offset 1d20h", noon, Local(2021, 3, 1, 10), noon, TimeSpan(1, 20, 0, 0),
         Local(2021, 3, 3, 6), Local(2021, 3, 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::PlayerPrefs::DeleteAll();
        SetDeviceClock(c.deviceNow, TimeSpan::Zero);
        if (c.snapshot) WriteSnapshot(*c.snapshot, c.restoredAt);
        NTimeManager::OverwriteCurrentTime(c.offset);

        EXPECT_EQ(NTimeManager::CurrentTime(), c.currentTime) << NTimeManager::CurrentTime();
        EXPECT_EQ(NTimeManager::Today(), c.today) << NTimeManager::Today();
        EXPECT_EQ(NTimeManager::OverwrittenTime(), c.offset);
        EXPECT_EQ(NTimeManager::SnapShotTime(), c.snapshot.value_or(DateTime::MinValue));
    }
    ExpectNoErrors();
}

TEST_F(NTimeManagerTest, SnapshotGameTimeRunsAtTheDevicePace) {
    WriteSnapshot(Local(2021, 3, 1, 10), Local(2026, 6, 15, 12));
    EXPECT_EQ(NTimeManager::CurrentTime(), Local(2021, 3, 1, 10));
    engine::SystemClock::AdvanceFake(TimeSpan(0, 90, 0));
    EXPECT_EQ(NTimeManager::CurrentTime(), Local(2021, 3, 1, 11, 30));
    // Restoring the pre-snapshot state deletes the keys: the device clock is back in charge.
    engine::PlayerPrefs::DeleteKey("SnapShotDateTime");
    engine::PlayerPrefs::DeleteKey("SnapShotRealTime");
    EXPECT_EQ(NTimeManager::CurrentTime(), Local(2026, 6, 15, 13, 30));
}

// The frame reading takes the device clock once a frame; the snapshot and the offset still apply
// at once, and the next frame reads the device clock again.
TEST_F(NTimeManagerTest, FrameTimeReadsTheDeviceClockOnceAFrame) {
    SetDeviceClock(Local(2026, 6, 15, 12), TimeSpan::Zero);
    EXPECT_EQ(NTimeManager::CurrentTimeThisFrame(), Local(2026, 6, 15, 12));
    engine::SystemClock::AdvanceFake(TimeSpan(0, 10, 0));
    EXPECT_EQ(NTimeManager::CurrentTime(), Local(2026, 6, 15, 12, 10));
    EXPECT_EQ(NTimeManager::CurrentTimeThisFrame(), Local(2026, 6, 15, 12));
    NTimeManager::OverwriteCurrentTime(TimeSpan(1, 0, 0));
    EXPECT_EQ(NTimeManager::CurrentTimeThisFrame(), Local(2026, 6, 15, 13));
    WriteSnapshot(Local(2021, 3, 1, 10), Local(2026, 6, 15, 11));
    EXPECT_EQ(NTimeManager::CurrentTimeThisFrame(), Local(2021, 3, 1, 12));
    Step();
    EXPECT_EQ(NTimeManager::CurrentTimeThisFrame(), Local(2021, 3, 1, 12, 10));
    EXPECT_EQ(NTimeManager::CurrentTimeThisFrame(), NTimeManager::CurrentTime());
}

// The parsed keys are kept between reads of the clock; a stored text with an offset still stands
// for the local moment of the device's time zone now, as a fresh parse gives it.
TEST_F(NTimeManagerTest, KeptSnapshotKeysFollowATimeZoneChange) {
    SetDeviceClock(Local(2026, 6, 15, 12), TimeSpan::Zero);
    engine::PlayerPrefs::SetString("SnapShotDateTime", "2021-03-01T10:00:00.0000000+00:00");
    EXPECT_EQ(NTimeManager::SnapShotTime(), Local(2021, 3, 1, 10));
    SetUtcOffset(TimeSpan(2, 0, 0));
    EXPECT_EQ(NTimeManager::SnapShotTime(), Local(2021, 3, 1, 12));
}

TEST_F(NTimeManagerTest, UnreadableSnapshotKeysAreIgnoredKeptAndReportedOnce) {
    engine::PlayerPrefs::SetString("SnapShotDateTime", "not a date");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(NTimeManager::CurrentTime(), Local(2026, 6, 15, 12));
    EXPECT_EQ(NTimeManager::Today(), Local(2026, 6, 15));
    EXPECT_EQ(CountLog("\"SnapShotDateTime\" holds \"not a date\""), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetString("SnapShotDateTime"), "not a date");

    // A good snapshot with a damaged restore time runs from the device's now.
    WriteSnapshot(Local(2021, 3, 1, 10), {});
    engine::PlayerPrefs::SetString("SnapShotRealTime", "");
    EXPECT_EQ(NTimeManager::CurrentTime(), Local(2021, 3, 1, 10));
    ExpectLog("\"SnapShotRealTime\" holds \"\"", engine::LogType::Error);
}

TEST_F(NTimeManagerTest, TimeHasPassedIncludesTheCurrentMoment) {
    NTimeManager::OverwriteCurrentTime(TimeSpan(3, 0, 0));
    const DateTime now = NTimeManager::CurrentTime();
    EXPECT_TRUE(TimeUtils::TimeHasPassed(now));
    EXPECT_TRUE(TimeUtils::TimeHasPassed(now.AddTicks(-1)));
    EXPECT_FALSE(TimeUtils::TimeHasPassed(now.AddTicks(1)));
}

// ---- main-thread queue ----

TEST_F(NTimeManagerTest, QueuedActionsRunInOrderOnTheMainThreadInTheNextFrame) {
    CreateClock();
    Step();
    std::vector<std::string> ran;
    std::atomic<bool> onMainThread{true};
    std::thread worker([&] {
        NTimeManager::ExecuteInUpdate([&] {
            ran.push_back("first");
            onMainThread = onMainThread && engine::MainThread::IsMainThread();
            // Queued by a running batch: waits for the next frame.
            NTimeManager::ExecuteInUpdate([&] { ran.push_back("third"); });
        });
        NTimeManager::ExecuteInUpdate([&] { ran.push_back("second"); });
        NTimeManager::ExecuteInUpdate(nullptr);  // ignored
    });
    worker.join();
    EXPECT_TRUE(ran.empty());  // nothing runs off the frame step

    Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(onMainThread);
    Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "third"}));
    ExpectNoErrors();
}

TEST_F(NTimeManagerTest, QueueWaitsForAnActiveClockAndSurvivesAFailingAction) {
    int ran = 0;
    NTimeManager::ExecuteInUpdate([&] { ++ran; });
    RunFrames(3);
    EXPECT_EQ(ran, 0);  // no clock component yet

    auto* clock = CreateClock();
    clock->gameObject()->SetActive(false);
    RunFrames(3);
    EXPECT_EQ(ran, 0);  // inactive: no frame step

    NTimeManager::ExecuteInUpdate([] { throw std::runtime_error("broken action"); });
    NTimeManager::ExecuteInUpdate([&] { ran += 10; });
    clock->gameObject()->SetActive(true);
    Step();
    EXPECT_EQ(ran, 11);
    ExpectLog("broken action", engine::LogType::Exception);
}

// ---- scheduled tasks ----

TEST_F(NTimeManagerTest, ScheduleAtOrBeforeNowRunsAtOnceOnTheCallersThread) {
    auto* clock = CreateClock();
    int ran = 0;
    NTimeManager::Action action = [&] { ++ran; };
    clock->ScheduleNewTask(action, NTimeManager::CurrentTime());
    clock->ScheduleNewTask(action, NTimeManager::CurrentTime() - TimeSpan(1, 0, 0, 0));
    // Less than one whole second ahead counts as due.
    clock->ScheduleNewTask(action, NTimeManager::CurrentTime() + TimeSpan::FromMilliseconds(999));
    EXPECT_EQ(ran, 3);
    EXPECT_EQ(clock->ActiveTaskCount(action), 0);  // nothing recorded
}

TEST_F(NTimeManagerTest, ScheduledActionRunsOnTheMainThreadAfterItsDelay) {
    auto* clock = CreateClock();
    std::atomic<int> ran{0};
    bool onMainThread = false;
    NTimeManager::Action action = [&] {
        onMainThread = engine::MainThread::IsMainThread();
        ++ran;
    };
    // The game clock's offset counts: the date is judged against game time.
    NTimeManager::OverwriteCurrentTime(TimeSpan(5, 0, 0, 0));
    clock->ScheduleNewTask(action,
                           NTimeManager::CurrentTime() + TimeSpan::FromSeconds(1.5));  // whole seconds: 1
    EXPECT_EQ(clock->ActiveTaskCount(action), 1);

    RunFor(0.95f);
    EXPECT_EQ(ran.load(), 0);
    ASSERT_TRUE(RunUntil([&] { return ran.load() > 0; }));
    EXPECT_NEAR(engine::Time::time(), 1.0f, 0.05f);
    EXPECT_TRUE(onMainThread);
    EXPECT_EQ(clock->ActiveTaskCount(action), 0);  // the fired schedule is forgotten
    RunFor(0.2f);
    EXPECT_EQ(ran.load(), 1);  // once
}

TEST_F(NTimeManagerTest, RemoveActiveTaskCancelsEveryPendingScheduleAlsoAfterAnEarlierOneFired) {
    auto* clock = CreateClock();
    int ranA = 0;
    int ranB = 0;
    NTimeManager::Action a = [&] { ++ranA; };
    NTimeManager::Action b = [&] { ++ranB; };
    const auto in = [](double s) { return NTimeManager::CurrentTime() + TimeSpan::FromSeconds(s); };

    // A first schedule fires; its entry goes, so a later one is recorded and can be cancelled
    // (the fault fixed here: the first, long-fired scheduler used to stay the recorded one).
    clock->ScheduleNewTask(a, in(1));
    ASSERT_TRUE(RunUntil([&] { return ranA == 1; }));
    clock->ScheduleNewTask(a, in(1));
    clock->ScheduleNewTask(a, in(2));  // a second live schedule of the same action
    clock->ScheduleNewTask(b, in(1));
    EXPECT_EQ(clock->ActiveTaskCount(a), 2);
    clock->RemoveActiveTask(a);
    clock->RemoveActiveTask(a);  // nothing left: does nothing
    EXPECT_EQ(clock->ActiveTaskCount(a), 0);

    ASSERT_TRUE(RunUntil([&] { return ranB == 1; }));  // other actions are untouched
    RunFor(1.5f);                                      // past the two-second schedule
    EXPECT_EQ(ranA, 1);
    EXPECT_EQ(ranB, 1);
}

TEST_F(NTimeManagerTest, CancelAfterTheTimerFiredStillStopsTheAction) {
    auto* clock = CreateClock();
    int ran = 0;
    NTimeManager::Action action = [&] { ++ran; };
    clock->ScheduleNewTask(action, NTimeManager::CurrentTime() + TimeSpan::FromSeconds(1));
    // Let the timer fire without a frame step, so the run is already queued.
    engine::ThreadTimer::AdvanceTestClock(1500);
    clock->RemoveActiveTask(action);
    RunFrames(3);
    EXPECT_EQ(ran, 0);
}

TEST_F(NTimeManagerTest, DestroyedClockDropsItsPendingTasks) {
    auto* clock = CreateClock();
    int ran = 0;
    clock->ScheduleNewTask([&] { ++ran; }, NTimeManager::CurrentTime() + TimeSpan::FromSeconds(1));
    engine::Object::Destroy(clock->gameObject());
    Step();
    CreateClock();  // a new clock drains the shared queue, but the old clock's task is gone
    RunFor(1.5f);
    EXPECT_EQ(ran, 0);
    ExpectNoErrors();
}

TEST_F(NTimeManagerTest, DayLenghtComesFromTheShippedConfiguration) {
    auto* clock = CreateClock();
    EXPECT_EQ(clock->DayLenght(), 24);
    EXPECT_EQ(NTimeManager::Config(), NTimeManager::Config());  // loaded once, then held
}

}  // namespace
