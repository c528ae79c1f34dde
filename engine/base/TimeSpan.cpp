/*
 * Implements a duration held as one signed 64-bit tick count, with its factories, checked
 * arithmetic, formatting and parsing. Formatting splits the ticks into unsigned parts and writes
 * either a standard layout or a custom pattern. Parsing runs the other way: a cursor moves forward
 * through the text, the components are gathered, and Combine checks them and builds the ticks. The
 * parsers report a ParseResult instead of throwing, so the throwing and the Try entry points share
 * the same code. Results that do not fit the tick range are refused, not wrapped.
 */
#include "engine/base/TimeSpan.h"

#include <cmath>
#include <limits>
#include <ostream>

#include "engine/base/Exceptions.h"
#include "engine/base/FormatPattern.h"

namespace engine {
namespace {

using detail::AppendDigits;
using detail::kPow10;
using detail::QuotedLiteral;
using detail::RepeatCount;
using detail::ThrowBadFormat;

// Integer division rounds these limits toward zero, so a whole count within them can be multiplied
// back to ticks without overflow.
constexpr int64_t kMaxMilliseconds = INT64_MAX / TimeSpan::TicksPerMillisecond;
constexpr int64_t kMinMilliseconds = INT64_MIN / TimeSpan::TicksPerMillisecond;
constexpr int64_t kMaxSeconds = INT64_MAX / TimeSpan::TicksPerSecond;
constexpr int64_t kMinSeconds = INT64_MIN / TimeSpan::TicksPerSecond;
// Only a first bound: on the last permitted day the hours can still exceed the range, so Combine
// also checks the total.
constexpr int64_t kMaxDays = INT64_MAX / TimeSpan::TicksPerDay;  // 10675199

[[noreturn]] void ThrowOverflow() {
    throw OverflowException("TimeSpan overflowed because the duration is too long.");
}

// Milliseconds are what the fractional factories keep, rounded half away from zero.
TimeSpan Interval(double value, double scale) {
    if (std::isnan(value))
        throw ArgumentException("TimeSpan does not accept floating point Not-a-Number values.");
    // Adding half a unit away from zero and letting the cast below cut off the fraction does the
    // rounding: 0.0625 s is 62.5 ms, becomes 63.0 and is kept as 63 ms, and -0.0625 s gives -63
    // ms.
    double millis = value * scale + (value >= 0 ? 0.5 : -0.5);
    // The range is tested while the value is still a double, because casting one that does not fit
    // is undefined. Infinity fails the comparison and ends here as an overflow.
    if (!(millis <= static_cast<double>(kMaxMilliseconds) &&
          millis >= static_cast<double>(kMinMilliseconds))) {
        ThrowOverflow();
    }
    return TimeSpan(static_cast<int64_t>(millis) * TimeSpan::TicksPerMillisecond);
}

TimeSpan FromDoubleTicks(double ticks) {
    if (std::isnan(ticks))
        throw ArgumentException("TimeSpan does not accept floating point Not-a-Number values.");
    // In the default rounding mode a tie goes to the even tick, so 2.5 becomes 2, unlike the
    // factories, which round halves away from zero.
    double rounded = std::nearbyint(ticks);
    // 2^63 is exactly representable; anything at or above it does not fit.
    if (!(rounded < 9223372036854775808.0 && rounded >= -9223372036854775808.0)) ThrowOverflow();
    return TimeSpan(static_cast<int64_t>(rounded));
}

// Parts of a span, magnitude only (custom formats are unsigned).
struct Parts {
    bool negative;
    int64_t days, hours, minutes, seconds, fraction;
};

Parts Split(int64_t ticks) {
    // Work on the unsigned magnitude so MinValue does not overflow.
    uint64_t mag = ticks < 0 ? uint64_t(0) - static_cast<uint64_t>(ticks) : static_cast<uint64_t>(ticks);
    uint64_t tpd = TimeSpan::TicksPerDay;
    // What is left after whole days is divided by each unit and reduced by the next larger one. A
    // span of 90061.5 seconds gives 1 day, 1 hour, 1 minute, 1 second and a fraction of 5,000,000
    // ticks.
    uint64_t time = mag % tpd;
    return Parts{ticks < 0,
                 static_cast<int64_t>(mag / tpd),
                 static_cast<int64_t>(time / TimeSpan::TicksPerHour % 24),
                 static_cast<int64_t>(time / TimeSpan::TicksPerMinute % 60),
                 static_cast<int64_t>(time / TimeSpan::TicksPerSecond % 60),
                 static_cast<int64_t>(time % TimeSpan::TicksPerSecond)};
}

// Writes one of three layouts; a kind other than 'c' or 'g' is treated as 'G'. For 1 day, 2 hours,
// 3 minutes and 4.5 seconds, 'c' gives 1.02:03:04.5000000, 'g' gives 1:2:03:04.5 and 'G' gives
// 1:02:03:04.5000000. Only 'G' writes the days when they are zero.
std::string FormatStandard(int64_t ticks, char kind) {
    Parts p = Split(ticks);
    std::string out;
    if (p.negative) out += '-';
    if (kind == 'c') {
        if (p.days != 0) {
            out += std::to_string(p.days);
            out += '.';
        }
        AppendDigits(out, p.hours, 2);
    } else if (kind == 'g') {
        if (p.days != 0) {
            out += std::to_string(p.days);
            out += ':';
        }
        out += std::to_string(p.hours);
    } else {  // 'G'
        out += std::to_string(p.days);
        out += ':';
        AppendDigits(out, p.hours, 2);
    }
    out += ':';
    AppendDigits(out, p.minutes, 2);
    out += ':';
    AppendDigits(out, p.seconds, 2);
    if (kind == 'g') {
        // The test for zero is also what makes the loop below end, since zero could be divided by
        // ten forever.
        if (p.fraction != 0) {
            int64_t f = p.fraction;
            int digits = 7;
            // Drops trailing zeros while `digits` keeps count of the places left, so leading zeros
            // survive: 0.05 s is 500000 ticks, ends as f = 5 with digits = 2, and prints "05".
            while (f % 10 == 0) {
                f /= 10;
                --digits;
            }
            out += '.';
            AppendDigits(out, f, digits);
        }
    } else if (kind == 'G' || p.fraction != 0) {
        // 'G' writes seven places even for a whole second; 'c' gets here only when there is a
        // fraction.
        out += '.';
        AppendDigits(out, p.fraction, 7);
    }
    return out;
}

// Each case sets `n` to the number of pattern characters it used. A character with no case of its
// own is an error, so separators must be quoted or escaped, as in hh\:mm.
std::string FormatCustom(int64_t ticks, std::string_view f) {
    Parts p = Split(ticks);
    std::string out;
    size_t i = 0;
    while (i < f.size()) {
        char c = f[i];
        int n = 1;
        switch (c) {
            case 'h':
            case 'm':
            case 's': {
                n = RepeatCount(f, i);
                if (n > 2) ThrowBadFormat();
                AppendDigits(out, c == 'h' ? p.hours : c == 'm' ? p.minutes : p.seconds, n);
                break;
            }
            case 'd':
                n = RepeatCount(f, i);
                // Eight places are enough for the largest day count, 10675199.
                if (n > 8) ThrowBadFormat();
                AppendDigits(out, p.days, n);
                break;
            case 'f':
            case 'F': {
                n = RepeatCount(f, i);
                detail::AppendFraction(out, p.fraction, n, c == 'F');
                break;
            }
            case '\'':
            case '"':
                n = static_cast<int>(QuotedLiteral(f, i, out));
                // The literal is appended by the helper, which returns how much of the pattern it
                // took; zero means it could not be read, and going on would leave `i` where it is.
                if (n == 0) ThrowBadFormat();
                break;
            case '%':
                // "%d" makes a one-letter custom format; "%%" or a lone "%" is an error.
                if (i + 1 >= f.size() || f[i + 1] == '%') ThrowBadFormat();
                // The one letter passed on cannot be '%', so this goes just one level deep.
                out += FormatCustom(ticks, f.substr(i + 1, 1));
                n = 2;
                break;
            case '\\':
                if (i + 1 >= f.size()) ThrowBadFormat();
                // The character after a backslash is copied as it stands, even if it is a pattern
                // letter.
                out += f[i + 1];
                n = 2;
                break;
            default:
                ThrowBadFormat();
        }
        i += n;
    }
    return out;
}

// ---- parsing -------------------------------------------------------------------------------

enum class ParseResult { Ok, BadFormat, Overflow };

// The reading position shared by the parsing helpers. It only moves forward: the grammar is
// settled by the next character, so no step has to be undone.
struct Cursor {
    std::string_view s;
    size_t pos = 0;
    bool AtEnd() const { return pos >= s.size(); }
    // The '\0' at the end spares callers a bounds check before comparing with a separator or a
    // digit.
    char Peek() const { return AtEnd() ? '\0' : s[pos]; }
    bool Eat(char c) {
        if (Peek() != c) return false;
        ++pos;
        return true;
    }
    // Reads between min and max digits; `count` receives how many were read.
    bool Digits(int min, int max, int64_t& value, int* count = nullptr) {
        return detail::ReadDigits(s, pos, min, max, value, count);
    }
};

// Checks the gathered components and builds the ticks; `result` is written only on success. The
// components must not be negative, as the sign is passed separately.
ParseResult Combine(bool negative, int64_t days, int64_t hours, int64_t minutes, int64_t seconds,
                    int64_t fractionTicks, TimeSpan& result) {
    // A component out of its range is an overflow, not a format error: "24:00" is refused this
    // way, although "1.00:00" means the same duration.
    if (days > kMaxDays || hours > 23 || minutes > 59 || seconds > 59) return ParseResult::Overflow;
    // Magnitudes fit comfortably in unsigned 64 bits for these bounds.
    uint64_t mag = static_cast<uint64_t>(days) * TimeSpan::TicksPerDay +
                   static_cast<uint64_t>(hours) * TimeSpan::TicksPerHour +
                   static_cast<uint64_t>(minutes) * TimeSpan::TicksPerMinute +
                   static_cast<uint64_t>(seconds) * TimeSpan::TicksPerSecond +
                   static_cast<uint64_t>(fractionTicks);
    constexpr uint64_t kMaxPositive = static_cast<uint64_t>(INT64_MAX);
    if (negative) {
        // The negative side reaches one tick further than the positive. A magnitude of exactly
        // 2^63 is allowed, and the unsigned subtraction below turns it into the minimum value
        // without signed overflow.
        if (mag > kMaxPositive + 1) return ParseResult::Overflow;
        result = TimeSpan(static_cast<int64_t>(uint64_t(0) - mag));
    } else {
        if (mag > kMaxPositive) return ParseResult::Overflow;
        result = TimeSpan(static_cast<int64_t>(mag));
    }
    return ParseResult::Ok;
}

// A run of digits as a component: more than ten digits cannot be in range anyway.
ParseResult Number(Cursor& c, int64_t& value) {
    int n = 0;
    value = 0;
    while (!c.AtEnd() && c.Peek() >= '0' && c.Peek() <= '9') {
        // Ten digits stay far inside 64 bits, so the sum needs no check of its own. Leading zeros
        // count toward the limit.
        if (n >= 10) return ParseResult::Overflow;
        value = value * 10 + (c.Peek() - '0');
        ++c.pos;
        ++n;
    }
    return n == 0 ? ParseResult::BadFormat : ParseResult::Ok;
}

ParseResult Fraction(Cursor& c, int64_t& ticks) {
    int64_t value = 0;
    int n = 0;
    while (!c.AtEnd() && c.Peek() >= '0' && c.Peek() <= '9') {
        // An eighth digit is finer than a tick and is refused as an overflow, not rounded.
        if (n >= 7) return ParseResult::Overflow;
        value = value * 10 + (c.Peek() - '0');
        ++c.pos;
        ++n;
    }
    if (n == 0) return ParseResult::BadFormat;
    // Scales the digits to seven places: ".5" is 5 with n = 1, times 10^6, giving 5,000,000 ticks.
    ticks = value * kPow10[7 - n];
    return ParseResult::Ok;
}

// Leaves the enclosing function with the first result that is not Ok. The argument is evaluated
// once, which matters where it contains count++, and the do/while makes the macro a single
// statement usable after an unbraced if or while.
#define SA_TRY(expr)                          \
    do {                                      \
        ParseResult r_ = (expr);              \
        if (r_ != ParseResult::Ok) return r_; \
    } while (0)

// Accepts d, h:m, h:m:s, d:h:m:s and d.h:m with optional seconds; a fraction may follow wherever
// seconds are given. One leading '-' applies to the whole span. "1:02:03.25" gives nums 1, 2 and 3
// and a fraction of 2,500,000 ticks, hence 1 hour, 2 minutes and 3.25 seconds.
ParseResult ParseLenient(std::string_view text, TimeSpan& result) {
    // Blanks around the span are allowed; nothing below reads one.
    Cursor c{detail::TrimAsciiSpace(text)};
    bool negative = c.Eat('-');
    int64_t nums[4] = {0, 0, 0, 0};
    int64_t fraction = 0;
    // What this first number means is known only from the separator after it and, with colons,
    // from how many numbers follow.
    SA_TRY(Number(c, nums[0]));
    int64_t days = 0, hours = 0, minutes = 0, seconds = 0;
    if (c.Eat('.')) {
        // d.h:m[:s[.f]]
        days = nums[0];
        SA_TRY(Number(c, hours));
        if (!c.Eat(':')) return ParseResult::BadFormat;
        SA_TRY(Number(c, minutes));
        if (c.Eat(':')) {
            SA_TRY(Number(c, seconds));
            if (c.Eat('.')) SA_TRY(Fraction(c, fraction));
        }
    } else if (c.Eat(':')) {
        int count = 1;
        SA_TRY(Number(c, nums[count++]));
        while (count < 4 && c.Eat(':')) SA_TRY(Number(c, nums[count++]));
        // A fraction needs seconds before it. In "1:2.5" the ".5" is left unread and the end test
        // below rejects the text.
        if (count >= 3 && c.Eat('.')) SA_TRY(Fraction(c, fraction));
        if (count == 2) {
            hours = nums[0];
            minutes = nums[1];
        } else if (count == 3) {
            hours = nums[0];
            minutes = nums[1];
            seconds = nums[2];
        } else {
            days = nums[0];
            hours = nums[1];
            minutes = nums[2];
            seconds = nums[3];
        }
    } else {
        // A number by itself is days, so "5" is five days, not five hours or seconds.
        days = nums[0];
    }
    if (!c.AtEnd()) return ParseResult::BadFormat;
    return Combine(negative, days, hours, minutes, seconds, fraction, result);
}

// Follows the pattern and consumes the matching text. Blanks are not skipped and there is no way
// to write a sign, so the result is never negative. Fields the pattern leaves out stay zero.
ParseResult ParseCustom(std::string_view text, std::string_view f, TimeSpan& result) {
    Cursor c{text};
    int64_t days = 0, hours = 0, minutes = 0, seconds = 0, fraction = 0;
    // One slot each for days, hours, minutes, seconds and fraction; 'f' and 'F' share the last. A
    // second use of a field is refused, so a later value cannot silently replace an earlier one.
    bool seen[5] = {false, false, false, false, false};
    size_t i = 0;
    auto once = [&](int slot) {
        if (seen[slot]) return false;
        seen[slot] = true;
        return true;
    };
    while (i < f.size()) {
        char ch = f[i];
        int n = 1;
        switch (ch) {
            case 'd': {
                n = RepeatCount(f, i);
                if (n > 8 || !once(0)) return ParseResult::BadFormat;
                // A single 'd' takes one to eight digits, while "dd" and longer take exactly as
                // many digits as there are letters.
                if (!c.Digits(n < 2 ? 1 : n, n < 2 ? 8 : n, days)) return ParseResult::BadFormat;
                break;
            }
            case 'h':
            case 'm':
            case 's': {
                n = RepeatCount(f, i);
                int slot = ch == 'h' ? 1 : ch == 'm' ? 2 : 3;
                if (n > 2 || !once(slot)) return ParseResult::BadFormat;
                int64_t& target = ch == 'h' ? hours : ch == 'm' ? minutes : seconds;
                // 'h' takes one or two digits, "hh" exactly two; minutes and seconds work the same
                // way.
                if (!c.Digits(n, 2, target)) return ParseResult::BadFormat;
                break;
            }
            case 'f':
            case 'F': {
                n = RepeatCount(f, i);
                if (n > 7 || !once(4)) return ParseResult::BadFormat;
                int64_t value = 0;
                int read = 0;
                // 'f' demands a digit for each letter, while 'F' takes up to that many and accepts
                // none at all.
                if (!c.Digits(ch == 'f' ? n : 0, n, value, &read)) return ParseResult::BadFormat;
                // Scales by the digits actually read, not by the pattern: "25" under "FFF" is 25
                // times 10^5, or 2,500,000 ticks.
                fraction = value * kPow10[7 - read];
                break;
            }
            case '\'':
            case '"': {
                std::string lit;
                n = static_cast<int>(QuotedLiteral(f, i, lit));
                if (n == 0 || c.s.substr(c.pos, lit.size()) != lit) return ParseResult::BadFormat;
                c.pos += lit.size();
                break;
            }
            case '%':
                // Only valid as the prefix of a one-letter custom format.
                if (i + 1 >= f.size() || f[i + 1] == '%') return ParseResult::BadFormat;
                // Steps over the '%' alone; the letter after it is handled on the next round as an
                // ordinary field.
                n = 1;
                break;
            case '\\':
                if (i + 1 >= f.size() || !c.Eat(f[i + 1])) return ParseResult::BadFormat;
                n = 2;
                break;
            default:
                return ParseResult::BadFormat;
        }
        i += n;
    }
    if (!c.AtEnd()) return ParseResult::BadFormat;
    return Combine(false, days, hours, minutes, seconds, fraction, result);
}

// A single character names a standard format, and those accepted all use the lenient parser, so
// 'G' also reads text written with 'c'. A one-letter custom pattern needs a '%' before it to get
// past this test.
ParseResult ParseWithFormat(std::string_view text, std::string_view format, TimeSpan& result) {
    if (format.size() == 1) {
        switch (format[0]) {
            case 'c':
            case 't':
            case 'T':
            case 'g':
            case 'G':
                return ParseLenient(text, result);
            default:
                return ParseResult::BadFormat;
        }
    }
    if (format.empty()) return ParseResult::BadFormat;
    return ParseCustom(text, format, result);
}

// Meant for failed results only: anything but Overflow, even Ok, would come out as a
// FormatException.
[[noreturn]] void Throw(ParseResult r) {
    if (r == ParseResult::Overflow) ThrowOverflow();
    throw FormatException("String was not recognized as a valid TimeSpan.");
}

}  // namespace

TimeSpan::TimeSpan(int32_t hours, int32_t minutes, int32_t seconds) {
    // Widening to 64 bits first keeps the sum from overflowing for any int32 arguments. Parts may
    // have mixed signs, so 1 hour and -30 minutes make 1800 seconds.
    int64_t total = int64_t(hours) * 3600 + int64_t(minutes) * 60 + seconds;
    if (total > kMaxSeconds || total < kMinSeconds) {
        throw ArgumentOutOfRangeException("TimeSpan overflowed because the duration is too long.");
    }
    ticks_ = total * TicksPerSecond;
}

TimeSpan::TimeSpan(int32_t days, int32_t hours, int32_t minutes, int32_t seconds, int32_t milliseconds) {
    int64_t total = (int64_t(days) * 86400 + int64_t(hours) * 3600 + int64_t(minutes) * 60 + seconds) * 1000 +
                    milliseconds;
    // Unlike the arithmetic below, a constructor out of range throws ArgumentOutOfRangeException,
    // not OverflowException.
    if (total > kMaxMilliseconds || total < kMinMilliseconds) {
        throw ArgumentOutOfRangeException("TimeSpan overflowed because the duration is too long.");
    }
    ticks_ = total * TicksPerMillisecond;
}

// The second argument is the number of milliseconds in one unit. These factories keep whole
// milliseconds, so FromMilliseconds(0.4) is zero.
TimeSpan TimeSpan::FromDays(double value) { return Interval(value, 86'400'000.0); }
TimeSpan TimeSpan::FromHours(double value) { return Interval(value, 3'600'000.0); }
TimeSpan TimeSpan::FromMinutes(double value) { return Interval(value, 60'000.0); }
TimeSpan TimeSpan::FromSeconds(double value) { return Interval(value, 1'000.0); }
TimeSpan TimeSpan::FromMilliseconds(double value) { return Interval(value, 1.0); }

// The Total functions give the whole span in one unit, fraction included. Counts beyond 2^53 ticks
// may lose their last digits on conversion to double.
double TimeSpan::TotalDays() const { return static_cast<double>(ticks_) / TicksPerDay; }
double TimeSpan::TotalHours() const { return static_cast<double>(ticks_) / TicksPerHour; }
double TimeSpan::TotalMinutes() const { return static_cast<double>(ticks_) / TicksPerMinute; }
double TimeSpan::TotalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
double TimeSpan::TotalMilliseconds() const { return static_cast<double>(ticks_) / TicksPerMillisecond; }

TimeSpan TimeSpan::Add(TimeSpan other) const {
    int64_t r;
    // The builtin reports overflow instead of performing a signed addition that would be
    // undefined.
    if (__builtin_add_overflow(ticks_, other.ticks_, &r)) ThrowOverflow();
    return TimeSpan(r);
}

TimeSpan TimeSpan::Subtract(TimeSpan other) const {
    int64_t r;
    if (__builtin_sub_overflow(ticks_, other.ticks_, &r)) ThrowOverflow();
    return TimeSpan(r);
}

TimeSpan TimeSpan::Negate() const {
    // The minimum has no positive counterpart in 64 bits, so negating it would overflow.
    if (ticks_ == INT64_MIN)
        throw OverflowException("Negating the minimum value of a twos complement number is invalid.");
    return TimeSpan(-ticks_);
}

TimeSpan TimeSpan::Duration() const {
    if (ticks_ == INT64_MIN)
        throw OverflowException(
            "The duration cannot be returned for TimeSpan.MinValue because the absolute value of "
            "TimeSpan.MinValue exceeds the value of TimeSpan.MaxValue.");
    return TimeSpan(ticks_ < 0 ? -ticks_ : ticks_);
}

TimeSpan TimeSpan::operator*(double factor) const {
    return FromDoubleTicks(static_cast<double>(ticks_) * factor);
}

// Dividing a nonzero span by zero gives infinity and thus an OverflowException; zero by zero is
// NaN and gives an ArgumentException.
TimeSpan TimeSpan::operator/(double divisor) const {
    return FromDoubleTicks(static_cast<double>(ticks_) / divisor);
}

// The ratio of two spans is a plain number, so a zero divisor gives infinity or NaN here and
// nothing is thrown.
double TimeSpan::operator/(TimeSpan divisor) const {
    return static_cast<double>(ticks_) / static_cast<double>(divisor.ticks_);
}

std::string TimeSpan::ToString() const { return FormatStandard(ticks_, 'c'); }

// As in parsing, one character is looked up as a standard format, so "d" throws while "%d" writes
// the days. Longer patterns are custom and drop the sign.
std::string TimeSpan::ToString(std::string_view format) const {
    if (format.empty()) return FormatStandard(ticks_, 'c');
    if (format.size() == 1) {
        switch (format[0]) {
            case 'c':
            case 't':
            case 'T':
                return FormatStandard(ticks_, 'c');
            case 'g':
                return FormatStandard(ticks_, 'g');
            case 'G':
                return FormatStandard(ticks_, 'G');
            default:
                ThrowBadFormat();
        }
    }
    return FormatCustom(ticks_, format);
}

TimeSpan TimeSpan::Parse(std::string_view text) {
    TimeSpan r;
    ParseResult pr = ParseLenient(text, r);
    if (pr != ParseResult::Ok) Throw(pr);
    return r;
}

bool TimeSpan::TryParse(std::string_view text, TimeSpan& result) {
    // Parsing into a local means `result` is set once on either path: the parsed span, or a
    // default one on failure.
    TimeSpan r;
    bool ok = ParseLenient(text, r) == ParseResult::Ok;
    result = ok ? r : TimeSpan();
    return ok;
}

TimeSpan TimeSpan::ParseExact(std::string_view text, std::string_view format) {
    TimeSpan r;
    ParseResult pr = ParseWithFormat(text, format, r);
    if (pr != ParseResult::Ok) Throw(pr);
    return r;
}

bool TimeSpan::TryParseExact(std::string_view text, std::string_view format, TimeSpan& result) {
    TimeSpan r;
    bool ok = ParseWithFormat(text, format, r) == ParseResult::Ok;
    result = ok ? r : TimeSpan();
    return ok;
}

std::ostream& operator<<(std::ostream& os, const TimeSpan& span) { return os << span.ToString(); }

}  // namespace engine
