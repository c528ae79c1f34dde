/*
 * Checks the process-wide clock in its two modes: a frozen fake made of a UTC moment plus an
 * offset, and the real clock, whose offset follows the TZ variable. Local time is derived as UTC
 * plus offset, so the tests set one side and read the other. As both the fake and TZ are global
 * state, the fixture resets them around each test. The last test reads from several threads while
 * the fake is being switched.
 */
#include "engine/base/SystemClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Exceptions.h"
#include "engine/base/ResetRegistry.h"

namespace engine {
namespace {

// Keeps a fake clock or a changed time zone from leaking into the next test.
class SystemClockTest : public ::testing::Test {
protected:
    void SetUp() override { engine::ResetRegistry::ResetAll(); }
    void TearDown() override {
        engine::ResetRegistry::ResetAll();
        if (savedTz_) {
            if (*savedTz_ == kNoTz)
                unsetenv("TZ");
            else
                setenv("TZ", savedTz_->c_str(), 1);
            tzset();
        }
    }
    // Saves the old TZ on the first call only; a second call in the same test would otherwise save
    // the test's own zone as the one to restore. tzset makes the C library read the variable
    // again.
    void UseZone(const char* tz) {
        if (!savedTz_) {
            const char* old = std::getenv("TZ");
            savedTz_ = old ? std::string(old) : std::string(kNoTz);
        }
        setenv("TZ", tz, 1);
        tzset();
    }

private:
    static constexpr const char* kNoTz = "\x01unset";
    // Empty means the test never touched TZ, kNoTz means TZ was not set before, and any other
    // value is the one to put back.
    std::optional<std::string> savedTz_;
};

TEST_F(SystemClockTest, FakeGivesUtcLocalAndOffsetAndMovesOnlyWhenTold) {
    SystemClock::SetFake(DateTime(2024, 12, 31, 23, 0, 0, DateTimeKind::Utc), TimeSpan(1, 30, 0));
    EXPECT_TRUE(SystemClock::IsFake());
    EXPECT_EQ(SystemClock::UtcNow(), DateTime(2024, 12, 31, 23, 0, 0));
    EXPECT_EQ(SystemClock::UtcNow().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(SystemClock::UtcOffset(), TimeSpan(1, 30, 0));
    // 23:00 UTC plus 1:30 crosses midnight and the year end, giving 00:30 on 1 January 2025.
    EXPECT_EQ(SystemClock::Now(), DateTime(2025, 1, 1, 0, 30, 0));
    EXPECT_EQ(SystemClock::Now().Kind(), DateTimeKind::Local);
    EXPECT_EQ(SystemClock::Now(), SystemClock::Now());  // frozen

    SystemClock::AdvanceFake(TimeSpan(0, 45, 0));
    EXPECT_EQ(SystemClock::UtcNow(), DateTime(2024, 12, 31, 23, 45, 0));
    // The four-argument span is two days, so UTC goes back to 29 December 23:45, and 1:30 more
    // gives 01:15 on the 30th.
    SystemClock::AdvanceFake(-TimeSpan(2, 0, 0, 0));
    EXPECT_EQ(SystemClock::Now(), DateTime(2024, 12, 30, 1, 15, 0));

    // A local start is turned into UTC with the given offset.
    SystemClock::SetFake(DateTime(2024, 6, 1, 9, 0, 0, DateTimeKind::Local), -TimeSpan(4, 0, 0));
    // UTC is local time minus the offset: 9:00 minus -4:00 is 13:00.
    EXPECT_EQ(SystemClock::UtcNow(), DateTime(2024, 6, 1, 13, 0, 0));
    EXPECT_EQ(SystemClock::Now(), DateTime(2024, 6, 1, 9, 0, 0));
}

TEST_F(SystemClockTest, BadUseIsRejectedAndLeavesTheClockAlone) {
    EXPECT_THROW(SystemClock::AdvanceFake(TimeSpan(1)), InvalidOperationException);
    EXPECT_FALSE(SystemClock::IsFake());
    EXPECT_THROW(SystemClock::SetFake(DateTime(2024, 1, 1), TimeSpan(15, 0, 0)), ArgumentOutOfRangeException);
    EXPECT_FALSE(SystemClock::IsFake());

    // One hour is left before the largest date, so an advance of two must fail without moving the
    // clock.
    SystemClock::SetFake(DateTime::MaxValue.AddHours(-1), TimeSpan::Zero);
    EXPECT_THROW(SystemClock::AdvanceFake(TimeSpan(2, 0, 0)), ArgumentOutOfRangeException);
    EXPECT_EQ(SystemClock::UtcNow(), DateTime::MaxValue.AddHours(-1));
    // Local time past the end of the calendar clamps instead of throwing.
    SystemClock::SetFake(DateTime::MaxValue.AddHours(-1), TimeSpan(2, 0, 0));
    EXPECT_EQ(SystemClock::Now(), DateTime::MaxValue);
}

TEST_F(SystemClockTest, ResetAndClearReturnToTheRealClock) {
    SystemClock::SetFake(DateTime(2001, 1, 1, DateTimeKind::Utc), TimeSpan(3, 0, 0));
    engine::ResetRegistry::ResetAll();
    EXPECT_FALSE(SystemClock::IsFake());

    auto unixSeconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    TimeSpan sinceEpoch = SystemClock::UtcNow() - DateTime::UnixEpoch;
    EXPECT_NEAR(sinceEpoch.TotalSeconds(), static_cast<double>(unixSeconds), 60.0);
    EXPECT_EQ(SystemClock::UtcNow().Kind(), DateTimeKind::Utc);
}

TEST_F(SystemClockTest, RealOffsetComesFromTheTimeZone) {
    UseZone("XST-5:30");  // POSIX: 5h30 east of UTC, no daylight saving
    EXPECT_EQ(SystemClock::UtcOffset(), TimeSpan(5, 30, 0));
    // Now and UtcNow are two separate reads of a running clock, so the gap can differ slightly
    // from 330 minutes.
    TimeSpan gap = SystemClock::Now() - SystemClock::UtcNow();
    EXPECT_NEAR(gap.TotalMinutes(), 330.0, 1.0);
    UseZone("YST8");  // 8 hours west
    EXPECT_EQ(SystemClock::UtcOffset(), -TimeSpan(8, 0, 0));
}

TEST_F(SystemClockTest, ReadersNeverSeeHalfOfAFakeChange) {
    // Two fakes with the same local time but different UTC moments and offsets: a reader that
    // mixed one's moment with the other's offset would see a third local time.
    const DateTime localA(2024, 1, 1, 12, 0, 0);
    const DateTime utcA(2024, 1, 1, 10, 0, 0, DateTimeKind::Utc);
    // Mixed pairs would show up: 10:00 with -3:00 gives 07:00, and 15:00 with +2:00 gives 17:00,
    // neither of them 12:00.
    const DateTime utcB(2024, 1, 1, 15, 0, 0, DateTimeKind::Utc);
    // The fake must be set before the readers start, or they would count real times as torn.
    SystemClock::SetFake(utcA, TimeSpan(2, 0, 0));
    std::atomic<bool> stop{false};
    std::atomic<int> torn{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 3; ++i) {
        readers.emplace_back([&] {
            while (!stop.load()) {
                if (SystemClock::Now() != localA) torn.fetch_add(1);
            }
        });
    }
    for (int i = 0; i < 20000; ++i) {
        if (i % 2 == 0)
            SystemClock::SetFake(utcB, -TimeSpan(3, 0, 0));
        else
            SystemClock::SetFake(utcA, TimeSpan(2, 0, 0));
    }
    stop = true;
    for (auto& t : readers) t.join();
    EXPECT_EQ(torn.load(), 0);
}

}  // namespace
}  // namespace engine
