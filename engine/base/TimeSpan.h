#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace engine {

// A signed duration in 100 ns ticks. Arithmetic that leaves the range throws OverflowException
// instead of wrapping, so a corrupt offset can never silently turn into a huge positive one.
class TimeSpan {
public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = 600'000'000;
    static constexpr int64_t TicksPerHour = 36'000'000'000;
    static constexpr int64_t TicksPerDay = 864'000'000'000;

    static const TimeSpan Zero;
    static const TimeSpan MinValue;
    static const TimeSpan MaxValue;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : ticks_(ticks) {}
    // Component constructors throw ArgumentOutOfRangeException when the total leaves the range.
    TimeSpan(int32_t hours, int32_t minutes, int32_t seconds);
    TimeSpan(int32_t days, int32_t hours, int32_t minutes, int32_t seconds, int32_t milliseconds = 0);

    // Fractional amounts are rounded to the nearest millisecond; NaN throws ArgumentException and
    // values beyond the range throw OverflowException.
    static TimeSpan FromDays(double value);
    static TimeSpan FromHours(double value);
    static TimeSpan FromMinutes(double value);
    static TimeSpan FromSeconds(double value);
    static TimeSpan FromMilliseconds(double value);
    static constexpr TimeSpan FromTicks(int64_t ticks) { return TimeSpan(ticks); }

    constexpr int64_t Ticks() const { return ticks_; }
    constexpr int32_t Days() const { return static_cast<int32_t>(ticks_ / TicksPerDay); }
    constexpr int32_t Hours() const { return static_cast<int32_t>((ticks_ / TicksPerHour) % 24); }
    constexpr int32_t Minutes() const { return static_cast<int32_t>((ticks_ / TicksPerMinute) % 60); }
    constexpr int32_t Seconds() const { return static_cast<int32_t>((ticks_ / TicksPerSecond) % 60); }
    constexpr int32_t Milliseconds() const {
        return static_cast<int32_t>((ticks_ / TicksPerMillisecond) % 1000);
    }
    double TotalDays() const;
    double TotalHours() const;
    double TotalMinutes() const;
    double TotalSeconds() const;
    double TotalMilliseconds() const;

    TimeSpan Add(TimeSpan other) const;
    TimeSpan Subtract(TimeSpan other) const;
    TimeSpan Negate() const;
    TimeSpan Duration() const;  // absolute value; MinValue has none and throws OverflowException

    // "c": [-][d.]hh:mm:ss[.fffffff]
    std::string ToString() const;
    // "c" (also "t", "T"), "g", "G", or a custom format of d, h, m, s, f, F, quoted literals and
    // backslash escapes. Custom formats carry no sign, and any other unescaped character is a
    // FormatException, as is an unknown one-letter format.
    std::string ToString(std::string_view format) const;

    // [ws][-]{ d | [d.]h:m[:s[.f]] | d:h:m:s[.f] }[ws]. Bad text throws FormatException; a
    // component out of range (hours over 23, more than seven fraction digits, too many days)
    // throws OverflowException.
    static TimeSpan Parse(std::string_view text);
    static bool TryParse(std::string_view text, TimeSpan& result);
    // Exact parse against "c", "g", "G" or a custom format; same exceptions as Parse.
    static TimeSpan ParseExact(std::string_view text, std::string_view format);
    static bool TryParseExact(std::string_view text, std::string_view format, TimeSpan& result);

    static int32_t Compare(TimeSpan a, TimeSpan b) {
        return a.ticks_ < b.ticks_ ? -1 : a.ticks_ > b.ticks_ ? 1 : 0;
    }
    constexpr auto operator<=>(const TimeSpan&) const = default;

    TimeSpan operator-() const { return Negate(); }
    TimeSpan operator+() const { return *this; }
    TimeSpan operator+(TimeSpan other) const { return Add(other); }
    TimeSpan operator-(TimeSpan other) const { return Subtract(other); }
    TimeSpan& operator+=(TimeSpan other) { return *this = Add(other); }
    TimeSpan& operator-=(TimeSpan other) { return *this = Subtract(other); }
    // Scaling rounds to the nearest tick; NaN throws ArgumentException, overflow OverflowException.
    TimeSpan operator*(double factor) const;
    TimeSpan operator/(double divisor) const;
    double operator/(TimeSpan divisor) const;

private:
    int64_t ticks_ = 0;
};

inline constexpr TimeSpan TimeSpan::Zero{0};
inline constexpr TimeSpan TimeSpan::MinValue{INT64_MIN};
inline constexpr TimeSpan TimeSpan::MaxValue{INT64_MAX};

inline TimeSpan operator*(double factor, TimeSpan span) { return span * factor; }

std::ostream& operator<<(std::ostream& os, const TimeSpan& span);

}  // namespace engine

template <>
struct std::hash<engine::TimeSpan> {
    std::size_t operator()(const engine::TimeSpan& s) const noexcept {
        return std::hash<int64_t>{}(s.Ticks());
    }
};
