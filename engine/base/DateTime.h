#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Culture.h"
#include "engine/base/TimeSpan.h"

namespace engine {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// How parsing treats zones. Without a flag a text with a zone ("Z", "+02:00") is converted to
// local time (kind Local) and a text without one stays Unspecified.
enum class DateTimeStyles : uint32_t {
    None = 0,
    AdjustToUniversal = 1 << 0,  // give the result in UTC (kind Utc)
    AssumeLocal = 1 << 1,        // a text without a zone is local time
    AssumeUniversal = 1 << 2,    // a text without a zone is UTC
    RoundtripKind = 1 << 3,      // "Z" stays Utc instead of being converted to local time
};
constexpr DateTimeStyles operator|(DateTimeStyles a, DateTimeStyles b) {
    return static_cast<DateTimeStyles>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasStyle(DateTimeStyles set, DateTimeStyles flag) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) != 0;
}

// A calendar moment in 100 ns ticks from 0001-01-01 00:00:00, with a kind that says whether it
// is local, UTC or unspecified. Comparisons look at the ticks only.
class DateTime {
public:
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
    static const DateTime MinValue;
    static const DateTime MaxValue;
    static const DateTime UnixEpoch;  // 1970-01-01, Utc

    constexpr DateTime() = default;
    // Range checks throw ArgumentOutOfRangeException.
    explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int32_t year, int32_t month, int32_t day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
             int32_t millisecond, DateTimeKind kind = DateTimeKind::Unspecified);

    // The device clock, through SystemClock (faked in tests).
    static DateTime Now();
    static DateTime UtcNow();
    static DateTime Today();

    static bool IsLeapYear(int32_t year);  // throws ArgumentOutOfRangeException outside 1..9999
    static int32_t DaysInMonth(int32_t year, int32_t month);
    static DateTime SpecifyKind(DateTime value, DateTimeKind kind) { return DateTime(value.ticks_, kind); }

    constexpr int64_t Ticks() const { return ticks_; }
    constexpr DateTimeKind Kind() const { return kind_; }
    int32_t Year() const;
    int32_t Month() const;
    int32_t Day() const;
    int32_t Hour() const { return static_cast<int32_t>(ticks_ / TimeSpan::TicksPerHour % 24); }
    int32_t Minute() const { return static_cast<int32_t>(ticks_ / TimeSpan::TicksPerMinute % 60); }
    int32_t Second() const { return static_cast<int32_t>(ticks_ / TimeSpan::TicksPerSecond % 60); }
    int32_t Millisecond() const {
        return static_cast<int32_t>(ticks_ / TimeSpan::TicksPerMillisecond % 1000);
    }
    engine::DayOfWeek DayOfWeek() const {
        return static_cast<engine::DayOfWeek>((ticks_ / TimeSpan::TicksPerDay + 1) % 7);
    }
    int32_t DayOfYear() const;
    DateTime Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_); }
    TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }

    // All Add* throw ArgumentOutOfRangeException when the result leaves MinValue..MaxValue.
    // Fractional amounts are rounded to the nearest millisecond.
    DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
    DateTime AddTicks(int64_t ticks) const;
    DateTime AddMilliseconds(double value) const;
    DateTime AddSeconds(double value) const;
    DateTime AddMinutes(double value) const;
    DateTime AddHours(double value) const;
    DateTime AddDays(double value) const;
    DateTime AddMonths(int32_t months) const;  // the day is clamped to the end of the month
    DateTime AddYears(int32_t years) const;
    DateTime Subtract(TimeSpan span) const;
    TimeSpan Subtract(DateTime other) const { return TimeSpan(ticks_ - other.ticks_); }

    // Local and universal time through SystemClock's UTC offset; results beyond the range are
    // clamped to MinValue/MaxValue. Unspecified counts as local for ToUniversalTime and as UTC
    // for ToLocalTime.
    DateTime ToLocalTime() const;
    DateTime ToUniversalTime() const;

    // Ticks with the kind in the top two bits; a local moment is stored as its UTC ticks, so it
    // reads back as the same instant under the offset of the reading moment.
    int64_t ToBinary() const;
    static DateTime FromBinary(int64_t data);  // ArgumentException on out-of-range data

    // The current culture's general pattern: short date, a blank, long time.
    std::string ToString() const;
    // A one-letter standard format ("d", "D", "f", "F", "g", "G", "m", "o", "r", "s", "t", "T",
    // "u", "U", "y") or a custom format; a bad format throws FormatException.
    std::string ToString(std::string_view format) const;
    std::string ToString(std::string_view format, const Culture& culture) const;

    // Parse accepts the culture's own patterns, ISO-8601 forms and the invariant patterns, with
    // single-digit fields and an optional fraction. Failure throws FormatException; Try* return
    // false and leave a default DateTime.
    static DateTime Parse(std::string_view text, DateTimeStyles styles = DateTimeStyles::None);
    static DateTime Parse(std::string_view text, const Culture& culture,
                          DateTimeStyles styles = DateTimeStyles::None);
    static bool TryParse(std::string_view text, DateTime& result,
                         DateTimeStyles styles = DateTimeStyles::None);
    static bool TryParse(std::string_view text, const Culture& culture, DateTimeStyles styles,
                         DateTime& result);

    // The text must match the format (or one of the formats) entirely.
    static DateTime ParseExact(std::string_view text, std::string_view format,
                               DateTimeStyles styles = DateTimeStyles::None);
    static DateTime ParseExact(std::string_view text, std::string_view format, const Culture& culture,
                               DateTimeStyles styles = DateTimeStyles::None);
    static DateTime ParseExact(std::string_view text, const std::vector<std::string>& formats,
                               const Culture& culture, DateTimeStyles styles = DateTimeStyles::None);
    static bool TryParseExact(std::string_view text, std::string_view format, DateTime& result);
    static bool TryParseExact(std::string_view text, std::string_view format, const Culture& culture,
                              DateTimeStyles styles, DateTime& result);
    static bool TryParseExact(std::string_view text, const std::vector<std::string>& formats,
                              const Culture& culture, DateTimeStyles styles, DateTime& result);

    static int32_t Compare(DateTime a, DateTime b) {
        return a.ticks_ < b.ticks_ ? -1 : a.ticks_ > b.ticks_ ? 1 : 0;
    }
    constexpr bool operator==(const DateTime& other) const { return ticks_ == other.ticks_; }
    constexpr std::strong_ordering operator<=>(const DateTime& other) const {
        return ticks_ <=> other.ticks_;
    }

    DateTime operator+(TimeSpan span) const { return AddTicks(span.Ticks()); }
    DateTime operator-(TimeSpan span) const { return Subtract(span); }
    TimeSpan operator-(DateTime other) const { return Subtract(other); }
    DateTime& operator+=(TimeSpan span) { return *this = AddTicks(span.Ticks()); }
    DateTime& operator-=(TimeSpan span) { return *this = Subtract(span); }

private:
    struct Unchecked {};
    constexpr DateTime(Unchecked, int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {}
    DateTime AddScaled(double value, int64_t millisecondsPerUnit) const;

    int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

inline constexpr DateTime DateTime::MinValue{};
inline constexpr DateTime DateTime::MaxValue{DateTime::Unchecked{}, DateTime::MaxTicks,
                                             DateTimeKind::Unspecified};
inline constexpr DateTime DateTime::UnixEpoch{DateTime::Unchecked{}, 621'355'968'000'000'000,
                                              DateTimeKind::Utc};

std::ostream& operator<<(std::ostream& os, const DateTime& value);
std::ostream& operator<<(std::ostream& os, DayOfWeek day);

}  // namespace engine

template <>
struct std::hash<engine::DateTime> {
    std::size_t operator()(const engine::DateTime& d) const noexcept {
        return std::hash<int64_t>{}(d.Ticks());
    }
};
