/*
 * Checks that an amount with a unit converts to an engine time span, fails on amounts a span
 * cannot hold, and survives a JSON round trip. Spans are compared in ticks, which are whole
 * numbers.
 */
#include "core/util/TimeObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/base/Exceptions.h"
#include "engine/base/JsonUtility.h"

using QTR_Framework::TimeObject;
using QTR_Framework::TimeObjectType;

namespace {

TEST(TimeObjectTest, ConvertsEachUnit) {
    struct Case {
        TimeObject time;
        int64_t milliseconds;
    };
    // 1.5 minutes gives 1.5 × 60,000 = 90,000 ms. Negative amounts keep their sign, and a unit
    // outside the enum gives zero, not an exception.
    for (const Case& c :
         {Case{{1.5, TimeObjectType::Minutes}, 90'000}, Case{{250, TimeObjectType::Miliseconds}, 250},
          Case{{3, TimeObjectType::Seconds}, 3'000}, Case{{2, TimeObjectType::Hours}, 7'200'000},
          Case{{0.5, TimeObjectType::Days}, 43'200'000}, Case{{-1, TimeObjectType::Seconds}, -1'000},
          Case{{7, static_cast<TimeObjectType>(9)}, 0}}) {
        const engine::TimeSpan span = c.time;  // through the implicit conversion
        EXPECT_EQ(span.Ticks(), c.milliseconds * engine::TimeSpan::TicksPerMillisecond)
            << c.time.value << " of unit " << static_cast<int>(c.time.type);
    }
}

TEST(TimeObjectTest, UnrepresentableAmountsThrow) {
    // NaN and a too large amount are told apart by exception type.
    EXPECT_THROW(TimeObject(std::nan(""), TimeObjectType::Seconds).TimeSpan(), engine::ArgumentException);
    EXPECT_THROW(TimeObject(1e300, TimeObjectType::Days).TimeSpan(), engine::OverflowException);
}

TEST(TimeObjectTest, ReadsFromAssetTextWithTheUnitAsItsNumber) {
    const auto time = engine::JsonUtility::FromJson<TimeObject>(R"({"value":1.5,"type":2})");
    // Unit number 2 reads as minutes, since 1.5 of it equals 90 seconds. Renumbering the enum
    // would change the meaning of stored assets.
    EXPECT_EQ(engine::TimeSpan(time), engine::TimeSpan::FromSeconds(90));
    EXPECT_EQ(engine::JsonUtility::ToJson(time), R"({"value":1.5,"type":2})");
}

}  // namespace
