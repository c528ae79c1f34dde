#include "engine/base/SystemClock.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <mutex>

#include "engine/base/Exceptions.h"
#include "engine/base/ResetRegistry.h"

namespace engine {
namespace {

struct FakeState {
    std::mutex lock;
    // Written under the lock; read first without it, so the real clock takes no lock.
    std::atomic<bool> active{false};
    int64_t utcTicks = 0;
    TimeSpan offset;
};

FakeState& Fake() {
    static FakeState state;
    return state;
}

engine::AutoReset resetClock{engine::QualifiedTypeName<engine::SystemClock>(),
                             [] { SystemClock::ClearFake(); }};

constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;
constexpr TimeSpan kMaxOffset = TimeSpan(14 * TimeSpan::TicksPerHour);

int64_t RealUtcTicks() {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    return kUnixEpochTicks +
           std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>>(since)
               .count();
}

TimeSpan OffsetAtSecond(std::time_t seconds) {
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) return TimeSpan::Zero;
    return TimeSpan(static_cast<int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond);
}

TimeSpan RealOffsetAt(int64_t utcTicks) {
    const int64_t seconds = (utcTicks - kUnixEpochTicks) / TimeSpan::TicksPerSecond;
    // The zone's offset changes a few times a year, never twice within a minute: when it is the
    // same at both ends of the current minute it holds for the whole minute, and the clock reads
    // it from there instead of converting the time again (a game frame reads the clock often).
    // A zone set afresh (tzset) gives other names or another standard offset, and is read anew.
    struct Minute {
        int64_t first = 1;
        int64_t last = 0;
        TimeSpan offset;
        const char* standardName = nullptr;
        const char* summerName = nullptr;
        long standardOffset = 0;
    };
    thread_local Minute cached;
    if (seconds >= cached.first && seconds <= cached.last && cached.standardName == tzname[0] &&
        cached.summerName == tzname[1] && cached.standardOffset == timezone)
        return cached.offset;
    const int64_t first = seconds - (((seconds % 60) + 60) % 60);
    const TimeSpan atStart = OffsetAtSecond(static_cast<std::time_t>(first));
    const TimeSpan atEnd = OffsetAtSecond(static_cast<std::time_t>(first + 59));
    if (atStart != atEnd) return OffsetAtSecond(static_cast<std::time_t>(seconds));
    cached = Minute{first, first + 59, atStart, tzname[0], tzname[1], timezone};
    return atStart;
}

DateTime LocalFrom(int64_t utcTicks, TimeSpan offset) {
    int64_t ticks = utcTicks + offset.Ticks();
    if (ticks < 0) ticks = 0;
    if (ticks > DateTime::MaxTicks) ticks = DateTime::MaxTicks;
    return DateTime(ticks, DateTimeKind::Local);
}

}  // namespace

DateTime SystemClock::UtcNow() {
    FakeState& f = Fake();
    if (f.active.load(std::memory_order_acquire)) {
        std::lock_guard guard(f.lock);
        if (f.active) return DateTime(f.utcTicks, DateTimeKind::Utc);
    }
    return DateTime(RealUtcTicks(), DateTimeKind::Utc);
}

TimeSpan SystemClock::UtcOffset() {
    FakeState& f = Fake();
    if (f.active.load(std::memory_order_acquire)) {
        std::lock_guard guard(f.lock);
        if (f.active) return f.offset;
    }
    return RealOffsetAt(RealUtcTicks());
}

DateTime SystemClock::Now() {
    FakeState& f = Fake();
    if (f.active.load(std::memory_order_acquire)) {
        // Time and offset read together, so a concurrent SetFake never mixes two clocks.
        std::lock_guard guard(f.lock);
        if (f.active) return LocalFrom(f.utcTicks, f.offset);
    }
    int64_t utc = RealUtcTicks();
    return LocalFrom(utc, RealOffsetAt(utc));
}

void SystemClock::SetFake(DateTime utcNow, TimeSpan utcOffset) {
    if (utcOffset > kMaxOffset || utcOffset < -kMaxOffset) {
        throw ArgumentOutOfRangeException("The UTC offset must be within 14 hours of UTC.");
    }
    DateTime utc = utcNow.Kind() == DateTimeKind::Local
                       ? DateTime(utcNow.Ticks(), DateTimeKind::Unspecified) - utcOffset
                       : utcNow;
    FakeState& f = Fake();
    std::lock_guard guard(f.lock);
    f.active = true;
    f.utcTicks = utc.Ticks();
    f.offset = utcOffset;
}

void SystemClock::AdvanceFake(TimeSpan by) {
    FakeState& f = Fake();
    std::lock_guard guard(f.lock);
    if (!f.active) throw InvalidOperationException("The device clock is not faked.");
    f.utcTicks = DateTime(f.utcTicks, DateTimeKind::Utc).Add(by).Ticks();
}

void SystemClock::ClearFake() {
    FakeState& f = Fake();
    std::lock_guard guard(f.lock);
    f.active = false;
    f.utcTicks = 0;
    f.offset = TimeSpan::Zero;
}

bool SystemClock::IsFake() {
    FakeState& f = Fake();
    std::lock_guard guard(f.lock);
    return f.active;
}

}  // namespace engine
