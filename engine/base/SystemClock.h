#pragma once

#include "engine/base/DateTime.h"
#include "engine/base/TimeSpan.h"

namespace engine {

// The device clock: wall-clock UTC and the local time zone's offset. Tests replace it with a
// settable fake; frame time never moves it. Safe to read from any thread.
class SystemClock {
public:
    static DateTime UtcNow();     // kind Utc
    static TimeSpan UtcOffset();  // local time minus UTC, now
    static DateTime Now();        // UtcNow + UtcOffset, kind Local

    // From now on the clock reads `utcNow` (a Local value is turned into UTC with `utcOffset`)
    // and the offset `utcOffset`, until advanced or cleared. Offsets beyond +-14 hours throw
    // ArgumentOutOfRangeException.
    static void SetFake(DateTime utcNow, TimeSpan utcOffset = TimeSpan::Zero);
    // Moves the fake clock (either way); InvalidOperationException without a fake.
    static void AdvanceFake(TimeSpan by);
    static void ClearFake();
    static bool IsFake();
};

}  // namespace engine
