/*
 * Stores a moment as a tick count since 0001-01-01 plus a kind, and converts it to and from
 * calendar fields, text and a packed 64-bit form. Writing expands a one-letter format into a
 * pattern, then walks that pattern in FormatCustom. Reading runs the reverse walk in Parser, which
 * collects Fields that Build completes, validates and shifts between time zones. Exact parsing
 * tries the given formats strictly, while Parse and TryParse go through a list of patterns
 * leniently. The current culture supplies patterns where the caller passes none, and SystemClock
 * supplies the current time and the device offset.
 */
#include "engine/base/DateTime.h"

#include <array>
#include <cmath>
#include <ostream>

#include "engine/base/Exceptions.h"
#include "engine/base/FormatPattern.h"
#include "engine/base/SystemClock.h"
#include "engine/base/Text.h"

namespace engine {
namespace {

using detail::AppendDigits;
using detail::IsAsciiSpace;
using detail::kPow10;
using detail::QuotedLiteral;
using detail::RepeatCount;
using detail::ThrowBadFormat;

constexpr int64_t kTicksPerDay = TimeSpan::TicksPerDay;
constexpr int64_t kMaxMillis = int64_t(3'652'059) * 86'400'000;  // days to year 10000, in ms
// ToBinary keeps the kind in the top two bits and the ticks in the low 62. Ten thousand years are
// about 3.16e18 ticks and 2^62 is about 4.61e18, so valid ticks do not reach the kind bits, and
// the gap above them leaves room for wrapped negative values.
constexpr uint64_t kKindUtc = 0x4000000000000000ULL;
constexpr uint64_t kKindLocal = 0x8000000000000000ULL;
constexpr uint64_t kTicksMask = 0x3FFFFFFFFFFFFFFFULL;
constexpr int64_t kTicksCeiling = 0x4000000000000000LL;

// Days of the year that lie before each month, indexed by month - 1. The thirteenth entry is the
// length of the year: MonthDays needs it to size December, and it ends the month search in
// PartsOf.
constexpr std::array<int, 13> kDaysToMonth365 = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr std::array<int, 13> kDaysToMonth366 = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

constexpr std::array<const char*, 12> kMonthNames = {"January",   "February", "March",    "April",
                                                     "May",       "June",     "July",     "August",
                                                     "September", "October",  "November", "December"};
constexpr std::array<const char*, 12> kMonthAbbrev = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<const char*, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};
constexpr std::array<const char*, 7> kDayAbbrev = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// Quoted separators are copied as they stand, while a bare ':' or '/' would be replaced by the
// culture's own separator.
constexpr std::string_view kRoundTripPattern = "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
constexpr std::string_view kRfc1123Pattern = "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
constexpr std::string_view kSortablePattern = "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
constexpr std::string_view kUniversalSortablePattern = "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";

// Century years are leap years when 400 divides them: 2000 is one, 1900 is not.
bool LeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// The month must already be known to be 1 to 12, since it indexes the table unchecked. February
// 2024 gives 60 - 31 = 29.
int MonthDays(int year, int month) {
    const auto& table = LeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    return table[month] - table[month - 1];
}

// Counts the days of the full years before this one, with one leap day for each fourth year, less
// the centuries, plus each 400th year. For 2024-03-01, y is 2023: 738395 + 505 - 20 + 5 = 738885
// days, and 60 more for January and February make 738945. The arguments are not checked here.
int64_t DateToTicks(int year, int month, int day) {
    const auto& table = LeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    int64_t y = year - 1;
    int64_t days = y * 365 + y / 4 - y / 100 + y / 400 + table[month - 1] + day - 1;
    return days * kTicksPerDay;
}

// Calendar view of a tick count; month, day and dayOfYear all count from 1.
struct DateParts {
    int year, month, day, dayOfYear;
};

// Inverse of DateToTicks: peels off whole cycles of 400, 100, 4 and 1 years, leaving a zero-based
// day of the year in n. For 2024-12-31 the day number is 739250: five 400-year cycles leave 8765,
// five 4-year cycles leave 1460, and three years leave 365, the last day of a leap year.
DateParts PartsOf(int64_t ticks) {
    int64_t n = ticks / kTicksPerDay;
    int64_t y400 = n / 146097;
    n -= y400 * 146097;
    int64_t y100 = n / 36524;
    // The 400th year is one day longer than the plain century length allows for, so the last day
    // of the cycle, such as 2000-12-31, divides to 4. It still belongs to the fourth century,
    // index 3.
    if (y100 == 4) y100 = 3;
    n -= y100 * 36524;
    int64_t y4 = n / 1461;
    n -= y4 * 1461;
    int64_t y1 = n / 365;
    // The same correction for the last day of a leap year: 1460 / 365 is 4, but the day belongs to
    // year index 3.
    if (y1 == 4) y1 = 3;
    n -= y1 * 365;
    int year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    const auto& table = LeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    int dayOfYear = static_cast<int>(n);
    // No month is longer than 31 days, so dividing by 32 gives a first guess that is never too
    // late, and the loop only has to move forward. Day 60 of a leap year (March 1) guesses 2, then
    // steps to 3 because 60 >= table[2].
    int month = (dayOfYear >> 5) + 1;
    while (dayOfYear >= table[month]) ++month;
    return DateParts{year, month, dayOfYear - table[month - 1] + 1, dayOfYear + 1};
}

[[noreturn]] void ThrowUnrepresentable() {
    throw ArgumentOutOfRangeException(
        "The added or subtracted value results in an un-representable DateTime.");
}

// Used by the zone conversions, which stop at the first or last representable moment instead of
// throwing when the offset pushes a value past it.
int64_t Clamp(int64_t ticks) {
    return ticks < 0 ? 0 : ticks > DateTime::MaxTicks ? DateTime::MaxTicks : ticks;
}

// Expands a one-letter standard format; `invariant` is set for the fixed, culture-free ones.
std::string StandardPattern(char c, const Culture& culture, bool& invariant, bool& universal) {
    invariant = false;
    universal = false;
    switch (c) {
        case 'd':
            return culture.shortDatePattern;
        case 'D':
            return culture.longDatePattern;
        case 'f':
            return culture.longDatePattern + " " + culture.shortTimePattern;
        case 'F':
            return culture.fullDateTimePattern;
        case 'g':
            return culture.shortDatePattern + " " + culture.shortTimePattern;
        case 'G':
            return culture.GeneralPattern();
        case 'm':
        case 'M':
            return culture.monthDayPattern;
        case 't':
            return culture.shortTimePattern;
        case 'T':
            return culture.longTimePattern;
        case 'y':
        case 'Y':
            return culture.yearMonthPattern;
        // The pattern alone does not make the text UTC: ToString converts the value first when it
        // sees 'U', and parsing treats the digits as UTC because of the flag.
        case 'U':
            universal = true;
            return culture.fullDateTimePattern;
        case 'o':
        case 'O':
            invariant = true;
            return std::string(kRoundTripPattern);
        case 'r':
        case 'R':
            // For 'r' and 'u' the universal flag serves parsing, where TryExact passes it on.
            // ToString writes the value's own clock digits without converting them, so a caller
            // holding local time converts it beforehand.
            invariant = true;
            universal = true;
            return std::string(kRfc1123Pattern);
        case 's':
            invariant = true;
            return std::string(kSortablePattern);
        case 'u':
            invariant = true;
            universal = true;
            return std::string(kUniversalSortablePattern);
        default:
            // Reaches ToString's caller as an exception, while TryExact catches it and reports a
            // failed parse.
            ThrowBadFormat();
    }
}

// The offset written by "z" and "K": UTC values have none, the others the device's.
TimeSpan OffsetFor(const DateTime& dt) {
    return dt.Kind() == DateTimeKind::Utc ? TimeSpan::Zero : SystemClock::UtcOffset();
}

// The count is the number of 'z' letters. An offset of minus five and a half hours gives "-5" for
// one, "-05" for two and "-05:30" for three or more. The sign is written first and then dropped,
// so the divisions work on a positive number.
void AppendOffset(std::string& out, TimeSpan offset, int count) {
    int64_t t = offset.Ticks();
    out += t < 0 ? '-' : '+';
    if (t < 0) t = -t;
    int64_t hours = t / TimeSpan::TicksPerHour;
    int64_t minutes = t / TimeSpan::TicksPerMinute % 60;
    if (count == 1) {
        out += std::to_string(hours);
    } else {
        AppendDigits(out, hours, 2);
        if (count >= 3) {
            out += ':';
            AppendDigits(out, minutes, 2);
        }
    }
}

// Appends the text of one pattern to out. Each case sets n to the number of pattern characters it
// used, and the loop end moves i by that much, so n must be at least 1 or the walk would not end.
// The calendar fields are worked out once up front because each DateTime accessor would repeat the
// division.
void FormatCustom(const DateTime& dt, std::string_view f, const Culture& culture, std::string& out) {
    const DateParts p = PartsOf(dt.Ticks());
    size_t i = 0;
    while (i < f.size()) {
        char c = f[i];
        int n = 1;
        switch (c) {
            case 'g':
                n = RepeatCount(f, i);
                out += "A.D.";
                break;
            case 'y':
                n = RepeatCount(f, i);
                // One or two letters keep the last two digits of the year: 2005 passes 5 with a
                // width of 1 or 2. Longer runs pass the full year.
                AppendDigits(out, n <= 2 ? p.year % 100 : p.year, n);
                break;
            case 'M':
                // One or two letters write the month as a number, three its abbreviation and four
                // or more its full name. 'd' below follows the same rule, switching from the day
                // of the month to the weekday at three letters.
                n = RepeatCount(f, i);
                if (n <= 2)
                    AppendDigits(out, p.month, n);
                else
                    out += n == 3 ? kMonthAbbrev[p.month - 1] : kMonthNames[p.month - 1];
                break;
            case 'd':
                n = RepeatCount(f, i);
                if (n <= 2)
                    AppendDigits(out, p.day, n);
                else
                    out += n == 3 ? kDayAbbrev[int(dt.DayOfWeek())] : kDayNames[int(dt.DayOfWeek())];
                break;
            case 'h': {
                n = RepeatCount(f, i);
                // The 12-hour clock has no zero: hours 0 and 12 both show 12, and 13 shows 1. Runs
                // longer than two letters count as two, here and in the other time fields.
                int h = dt.Hour() % 12;
                AppendDigits(out, h == 0 ? 12 : h, n > 2 ? 2 : n);
                break;
            }
            case 'H':
                n = RepeatCount(f, i);
                AppendDigits(out, dt.Hour(), n > 2 ? 2 : n);
                break;
            case 'm':
                n = RepeatCount(f, i);
                AppendDigits(out, dt.Minute(), n > 2 ? 2 : n);
                break;
            case 's':
                n = RepeatCount(f, i);
                AppendDigits(out, dt.Second(), n > 2 ? 2 : n);
                break;
            case 'f':
            case 'F': {
                n = RepeatCount(f, i);
                // The remainder is the part of the value below one second, up to seven digits of
                // ticks. The flag set for 'F' selects the form that may write no digits, which the
                // next check relies on.
                int written = detail::AppendFraction(out, dt.Ticks() % TimeSpan::TicksPerSecond, n, c == 'F');
                if (written == 0 && !out.empty() && out.back() == '.') {
                    // "ss.FFF" on a whole second writes no dangling point.
                    out.pop_back();
                }
                break;
            }
            case 't': {
                n = RepeatCount(f, i);
                const std::string& designator = dt.Hour() < 12 ? culture.amDesignator : culture.pmDesignator;
                if (n == 1) {
                    // An empty designator adds nothing; without this check its terminating NUL
                    // would be appended.
                    if (!designator.empty()) out += designator[0];
                } else {
                    out += designator;
                }
                break;
            }
            case 'z':
                n = RepeatCount(f, i);
                AppendOffset(out, OffsetFor(dt), n);
                break;
            case 'K':
                // An unspecified kind writes nothing at all, so a reader can tell it from UTC
                // ("Z") and from local time (a numeric offset) and restore the same kind.
                if (dt.Kind() == DateTimeKind::Utc)
                    out += 'Z';
                else if (dt.Kind() == DateTimeKind::Local)
                    AppendOffset(out, SystemClock::UtcOffset(), 3);
                break;
            case ':':
                out += culture.timeSeparator;
                break;
            case '/':
                out += culture.dateSeparator;
                break;
            case '\'':
            case '"':
                // The result is the number of pattern characters the literal takes up. Zero means
                // it is malformed, and it would also leave i where it is forever.
                n = static_cast<int>(QuotedLiteral(f, i, out));
                if (n == 0) ThrowBadFormat();
                break;
            case '%':
                // "%d" makes a one-letter custom format; "%%" or a lone "%" is an error.
                if (i + 1 >= f.size() || f[i + 1] == '%') ThrowBadFormat();
                // Only one character is passed down and it is not '%', so the recursion goes a
                // single level deep. The rest of a run such as "%dd" is read afterwards as a
                // pattern of its own.
                FormatCustom(dt, f.substr(i + 1, 1), culture, out);
                n = 2;
                break;
            case '\\':
                if (i + 1 >= f.size()) ThrowBadFormat();
                out += f[i + 1];
                n = 2;
                break;
            default:
                out += c;
        }
        i += n;
    }
}

// ---- parsing -------------------------------------------------------------------------------

struct Fields {
    // What a text said, before any defaults. -1 means "not mentioned", which must stay distinct
    // from a real 0 such as midnight, because Build fills in the missing fields by different
    // rules.
    int year = -1, month = -1, day = -1, hour = -1, minute = -1, second = -1, designator = -1, dayOfWeek = -1;
    int64_t fraction = -1;
    // A separate flag, since an offset of 0 is a valid answer and cannot stand for "no zone
    // given".
    bool zone = false;
    int64_t offsetTicks = 0;
    bool zoneIsUtcMark = false;  // "Z" rather than a numeric offset
};

// A field given twice must agree with itself ("dd ... d" on the same text).
bool Set(int& slot, int value) {
    if (slot != -1 && slot != value) return false;
    slot = value;
    return true;
}

// "t" reads one letter of a designator: the first byte, ignoring ASCII case.
bool SameFirstLetter(std::string_view s, std::string_view designator) {
    return !designator.empty() && text::EqualsIgnoreCase(s.substr(0, 1), designator.substr(0, 1));
}

// Matches one text against one pattern, with pos_ as the cursor that all the helpers advance. A
// failed match leaves the cursor and the fields half-way, so each attempt needs a fresh Parser and
// fresh Fields. It holds a view and a reference, so the text and the culture must outlive it.
// Lenient mode accepts shorter numbers, either form of a name, runs of blanks and fractions of
// other lengths.
class Parser {
public:
    Parser(std::string_view text, const Culture& culture, bool lenient)
        : s_(text), culture_(culture), lenient_(lenient) {}

    // The whole text must be used up: "2024-03-05x" fails "yyyy-MM-dd". The test sits here and not
    // in Walk because Walk calls itself for '%' while text is still left.
    bool Run(std::string_view f, Fields& out) { return Walk(f, out) && pos_ == s_.size(); }
    // Whether the hour came from the 12-hour clock ("h"), which cannot exceed 12.
    bool Hour12() const { return hour12_; }

private:
    bool Digits(int min, int max, int& value, int* count = nullptr) {
        return detail::ReadDigits(s_, pos_, min, max, value, count);
    }

    // Compares byte for byte, case included. substr stops at the end of the text, so a text that
    // is too short simply compares unequal. An empty literal, such as an empty culture separator,
    // matches without moving the cursor.
    bool Literal(std::string_view lit) {
        if (s_.substr(pos_, lit.size()) != lit) return false;
        pos_ += lit.size();
        return true;
    }

    // Longest name first, so "May" cannot cut "Mayday" short and full names beat abbreviations.
    template <size_t N>
    int Name(const std::array<const char*, N>& full, const std::array<const char*, N>& abbrev,
             bool wantFull) {
        std::string_view rest = s_.substr(pos_);
        // Strict mode accepts just the form the pattern asks for. Lenient mode tries both, and the
        // order matters: taking "Mar" from "March" would leave "ch" behind and fail the next
        // pattern character.
        if (wantFull || lenient_) {
            for (size_t k = 0; k < N; ++k) {
                if (text::StartsWithIgnoreCase(rest, full[k])) {
                    pos_ += std::string_view(full[k]).size();
                    return static_cast<int>(k);
                }
            }
        }
        if (!wantFull || lenient_) {
            for (size_t k = 0; k < N; ++k) {
                if (text::StartsWithIgnoreCase(rest, abbrev[k])) {
                    pos_ += std::string_view(abbrev[k]).size();
                    return static_cast<int>(k);
                }
            }
        }
        // Month callers add 1 to the index, so this becomes month 0, which they test for; weekday
        // callers test for a negative value.
        return -1;
    }

    // Reads a signed offset for 'z' runs and 'K'. With a count of three or more the minutes are
    // required but the colon is optional, so "+05:30" and "+0530" read the same. With fewer
    // letters the minutes are not read, and any left in the text make a later step fail.
    bool Offset(int count, Fields& out) {
        if (pos_ >= s_.size() || (s_[pos_] != '+' && s_[pos_] != '-')) return false;
        bool negative = s_[pos_++] == '-';
        int hours = 0, minutes = 0;
        // The condition groups as (count == 1 || lenient_) ? 1 : 2, the shape used for the other
        // number fields too: the maximum stays two digits and only the minimum changes.
        if (!Digits(count == 1 || lenient_ ? 1 : 2, 2, hours)) return false;
        if (count >= 3) {
            if (pos_ < s_.size() && s_[pos_] == ':') ++pos_;
            if (!Digits(2, 2, minutes)) return false;
        }
        if (hours > 14 || minutes > 59) return false;
        int64_t ticks = hours * TimeSpan::TicksPerHour + minutes * TimeSpan::TicksPerMinute;
        // A second zone in the same text must name the same offset, as Set demands for the other
        // fields.
        if (out.zone && out.offsetTicks != (negative ? -ticks : ticks)) return false;
        out.zone = true;
        out.offsetTicks = negative ? -ticks : ticks;
        return true;
    }

    // Mirror of FormatCustom: i walks the pattern by n while the helpers walk the text. It stops
    // at the first mismatch. Numbers are only read here; whether they make a real date or time is
    // left to Build, which sees all the fields together.
    bool Walk(std::string_view f, Fields& out) {
        size_t i = 0;
        while (i < f.size()) {
            char c = f[i];
            int n = 1;
            int v = 0;
            switch (c) {
                case 'g':
                    n = RepeatCount(f, i);
                    if (text::StartsWithIgnoreCase(s_.substr(pos_), "A.D."))
                        pos_ += 4;
                    else if (text::StartsWithIgnoreCase(s_.substr(pos_), "AD"))
                        pos_ += 2;
                    else
                        return false;
                    break;
                case 'y':
                    n = RepeatCount(f, i);
                    // Nine digits still fit a 32-bit int, ten might not. Below that, "yyy" takes
                    // three or four digits, while longer runs take exactly as many digits as they
                    // have letters.
                    if (n > 9) return false;
                    if (n <= 2) {
                        if (!Digits(n == 1 || lenient_ ? 1 : 2, 2, v)) return false;
                        // Two-digit years fall in 1950..2049.
                        v += v <= 49 ? 2000 : 1900;
                    } else if (!Digits(n, n < 4 ? 4 : n, v)) {
                        return false;
                    }
                    if (!Set(out.year, v)) return false;
                    break;
                case 'M':
                    n = RepeatCount(f, i);
                    if (n <= 2) {
                        if (!Digits(n == 1 || lenient_ ? 1 : 2, 2, v)) return false;
                    } else {
                        // Name counts from 0 and gives -1 for no match, so adding 1 yields months
                        // 1 to 12, or 0 for a failure.
                        v = Name(kMonthNames, kMonthAbbrev, n >= 4) + 1;
                        if (v == 0) return false;
                    }
                    if (!Set(out.month, v)) return false;
                    break;
                case 'd':
                    n = RepeatCount(f, i);
                    if (n <= 2) {
                        if (!Digits(n == 1 || lenient_ ? 1 : 2, 2, v) || !Set(out.day, v)) return false;
                    } else {
                        // The weekday is kept with Sunday as 0. It does not help to find the date;
                        // Build uses it to reject a text whose weekday and date disagree.
                        v = Name(kDayNames, kDayAbbrev, n >= 4);
                        if (v < 0 || !Set(out.dayOfWeek, v)) return false;
                    }
                    break;
                case 'h':
                case 'H':
                case 'm':
                case 's': {
                    n = RepeatCount(f, i);
                    if (!Digits(n == 1 || lenient_ ? 1 : 2, 2, v)) return false;
                    // 'h' and 'H' share one slot, so a text giving both must give the same number.
                    // The AM/PM shift comes later, in Build, because the designator may stand
                    // after the hour.
                    int& slot = c == 'm' ? out.minute : c == 's' ? out.second : out.hour;
                    if (!Set(slot, v)) return false;
                    if (c == 'h') hour12_ = true;
                    break;
                }
                case 'f':
                case 'F': {
                    n = RepeatCount(f, i);
                    // A tick is the seventh decimal of a second, so longer fractions cannot be
                    // represented.
                    if (n > 7) return false;
                    int read = 0;
                    // 'F' may match no digits. 'f' needs exactly as many digits as letters when
                    // strict, and one to seven when lenient.
                    int min = c == 'F' ? 0 : lenient_ ? 1 : n;
                    int max = lenient_ ? 7 : n;
                    if (!Digits(min, max, v, &read)) return false;
                    // Scales the digits to ticks by how many were read: ".25" gives v = 25 and
                    // read = 2, so 25 * 10^5 = 2,500,000 ticks, a quarter of a second.
                    int64_t ticks = int64_t(v) * kPow10[7 - read];
                    if (out.fraction != -1 && out.fraction != ticks) return false;
                    out.fraction = ticks;
                    break;
                }
                case 't': {
                    n = RepeatCount(f, i);
                    std::string_view rest = s_.substr(pos_);
                    const std::string& am = culture_.amDesignator;
                    const std::string& pm = culture_.pmDesignator;
                    // The designator must not be empty, or every text would count as starting with
                    // it and be taken for AM.
                    if (n >= 2 && !am.empty() && text::StartsWithIgnoreCase(rest, am)) {
                        v = 0;
                        pos_ += am.size();
                    } else if (n >= 2 && !pm.empty() && text::StartsWithIgnoreCase(rest, pm)) {
                        v = 1;
                        pos_ += pm.size();
                    } else if (n == 1 && SameFirstLetter(rest, am)) {
                        v = 0;
                        ++pos_;
                    } else if (n == 1 && SameFirstLetter(rest, pm)) {
                        v = 1;
                        ++pos_;
                    } else {
                        return false;
                    }
                    if (!Set(out.designator, v)) return false;
                    break;
                }
                case 'z':
                    n = RepeatCount(f, i);
                    if (!Offset(n, out)) return false;
                    break;
                case 'K':
                    // Nothing, "Z" or a numeric offset: whatever the round-trip format wrote.
                    if (pos_ < s_.size() && s_[pos_] == 'Z') {
                        ++pos_;
                        // "Z" contradicts an earlier offset unless that offset was zero.
                        if (out.zone && out.offsetTicks != 0) return false;
                        out.zone = true;
                        // Kept apart from a plain "+00:00", because with RoundtripKind the letter
                        // brings back a UTC value and the numeric offset a local one.
                        out.zoneIsUtcMark = true;
                        out.offsetTicks = 0;
                    } else if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) {
                        if (!Offset(3, out)) return false;
                    }
                    break;
                case ':':
                    if (!Literal(culture_.timeSeparator)) return false;
                    break;
                case '/':
                    if (!Literal(culture_.dateSeparator)) return false;
                    break;
                case '\'':
                case '"': {
                    std::string lit;
                    n = static_cast<int>(QuotedLiteral(f, i, lit));
                    if (n == 0 || !Literal(lit)) return false;
                    break;
                }
                case '%':
                    if (i + 1 >= f.size() || f[i + 1] == '%') return false;
                    // The nested walk shares the cursor and the fields, so "%d" behaves exactly
                    // like a lone 'd' inside a longer pattern.
                    if (!Walk(f.substr(i + 1, 1), out)) return false;
                    n = 2;
                    break;
                case '\\':
                    if (i + 1 >= f.size() || !Literal(f.substr(i + 1, 1))) return false;
                    n = 2;
                    break;
                case '.':
                    // If the text has no point here, the point and the fraction run after it are
                    // skipped together. Reading "10Z" with "ss.FFFFFFFK" makes n = 1 + 7, so the
                    // walk goes on at 'K' with "Z" still unread, and the fraction stays unset.
                    if (pos_ < s_.size() && s_[pos_] == '.') {
                        ++pos_;
                    } else if (i + 1 < f.size() && (f[i + 1] == 'F' || (lenient_ && f[i + 1] == 'f'))) {
                        // "ss.FFF" also reads a whole second written without the point.
                        n = 1 + RepeatCount(f, i + 1);
                    } else {
                        return false;
                    }
                    break;
                default:
                    // In lenient mode one blank in the pattern needs at least one blank in the
                    // text and swallows the whole run. Other characters must match exactly,
                    // including letters with no meaning in a pattern, such as the 'T' between date
                    // and time.
                    if (lenient_ && IsAsciiSpace(c)) {
                        if (pos_ >= s_.size() || !IsAsciiSpace(s_[pos_])) return false;
                        while (pos_ < s_.size() && IsAsciiSpace(s_[pos_])) ++pos_;
                    } else if (pos_ >= s_.size() || s_[pos_] != c) {
                        return false;
                    } else {
                        ++pos_;
                    }
            }
            i += n;
        }
        return true;
    }

    std::string_view s_;
    // Index of the next unread byte. It must not pass s_.size(), because substr throws beyond the
    // end.
    size_t pos_ = 0;
    const Culture& culture_;
    bool lenient_;
    bool hour12_ = false;
};

// Turns parsed fields into a moment, filling what the text did not say the way the runtime
// does: no date at all means today, a missing year the current year, a missing month or day 1.
bool Build(Fields f, bool hour12, DateTimeStyles styles, DateTime& result) {
    // A text holding just a time is placed on today's date. The day is taken from the UTC clock
    // when the caller wants a UTC result, since the two calendars can be on different days.
    if (f.year == -1 && f.month == -1 && f.day == -1) {
        DateTime today =
            HasStyle(styles, DateTimeStyles::AdjustToUniversal) ? SystemClock::UtcNow() : SystemClock::Now();
        DateParts p = PartsOf(today.Ticks());
        f.year = p.year;
        f.month = p.month;
        f.day = p.day;
    } else {
        // A pattern such as "MMMM dd" leaves out the year, and "yyyy MMMM" leaves out the day.
        if (f.year == -1) f.year = PartsOf(SystemClock::Now().Ticks()).year;
        if (f.month == -1) f.month = 1;
        if (f.day == -1) f.day = 1;
    }
    if (f.hour == -1) f.hour = 0;
    if (f.minute == -1) f.minute = 0;
    if (f.second == -1) f.second = 0;
    if (f.fraction == -1) f.fraction = 0;
    if (f.designator != -1) {
        // With AM or PM the hour must fit a 12-hour clock even if it was read with 'H'. Then 12 AM
        // becomes 0, 12 PM stays 12 and 3 PM becomes 15.
        if (f.hour > 12) return false;
        if (f.designator == 0 && f.hour == 12) f.hour = 0;
        if (f.designator == 1 && f.hour < 12) f.hour += 12;
    } else if (hour12 && f.hour > 12) {
        return false;
    }
    // The order matters: MonthDays indexes its table by month, so the month range has to be tested
    // first. A second of 60 is refused as well.
    if (f.year < 1 || f.year > 9999 || f.month < 1 || f.month > 12 || f.day < 1 ||
        f.day > MonthDays(f.year, f.month) || f.hour > 23 || f.minute > 59 || f.second > 59) {
        return false;
    }
    int64_t ticks = DateToTicks(f.year, f.month, f.day) + f.hour * TimeSpan::TicksPerHour +
                    f.minute * TimeSpan::TicksPerMinute + f.second * TimeSpan::TicksPerSecond + f.fraction;
    // Day 0, 0001-01-01, was a Monday, hence the 1 added to make Sunday 0. For 2024-03-05 the day
    // number is 738949, and 738950 % 7 = 2, Tuesday, so a text calling it Wednesday is refused.
    if (f.dayOfWeek != -1 && (ticks / kTicksPerDay + 1) % 7 != f.dayOfWeek) return false;

    // A text without a zone is then treated as if it ended in "Z"; a zone in the text wins over
    // the style.
    if (!f.zone && HasStyle(styles, DateTimeStyles::AssumeUniversal)) {
        f.zone = true;
        f.zoneIsUtcMark = true;
    }
    if (f.zone) {
        // The offset is how far the written clock runs ahead of UTC, so it is subtracted: 12:00 at
        // +02:00 is 10:00 UTC. The range is tested here because the DateTime constructor would
        // throw, and the Try forms must answer false instead.
        int64_t utc = ticks - f.offsetTicks;
        if (utc < 0 || utc > DateTime::MaxTicks) return false;
        if (HasStyle(styles, DateTimeStyles::AdjustToUniversal) ||
            (f.zoneIsUtcMark && HasStyle(styles, DateTimeStyles::RoundtripKind))) {
            result = DateTime(utc, DateTimeKind::Utc);
            return true;
        }
        // Without a request for UTC the moment is moved to the device's clock: 12:00 at +02:00
        // becomes 11:00 Local on a device at +01:00.
        int64_t local = utc + SystemClock::UtcOffset().Ticks();
        if (local < 0 || local > DateTime::MaxTicks) return false;
        result = DateTime(local, DateTimeKind::Local);
        return true;
    }
    // Reached only when the text gave no zone and AssumeUniversal was not set. The digits are kept
    // as they are and marked as local time, or converted when UTC is wanted.
    if (HasStyle(styles, DateTimeStyles::AssumeLocal)) {
        DateTime local(ticks, DateTimeKind::Local);
        result = HasStyle(styles, DateTimeStyles::AdjustToUniversal) ? local.ToUniversalTime() : local;
        return true;
    }
    result = DateTime(ticks, DateTimeKind::Unspecified);
    return true;
}

// One attempt at one pattern. The result is written only on success, so callers can run through a
// list of patterns with the same variable.
bool TryPattern(std::string_view text, std::string_view pattern, const Culture& culture, bool lenient,
                bool universal, DateTimeStyles styles, DateTime& result) {
    Fields fields;
    Parser parser(text, culture, lenient);
    if (!parser.Run(pattern, fields)) return false;
    // The "GMT" and "Z" in the universal patterns are quoted literals that set no zone by
    // themselves, so the zone is added here.
    if (universal && !fields.zone) {
        fields.zone = true;
        fields.zoneIsUtcMark = true;
    }
    return Build(fields, parser.Hour12(), styles, result);
}

// Strict reading with one format. A single character is a standard format letter; a one-letter
// custom format has to be written as "%d".
bool TryExact(std::string_view text, std::string_view format, const Culture& culture, DateTimeStyles styles,
              DateTime& result) {
    if (format.empty()) return false;
    if (format.size() == 1) {
        bool invariant = false, universal = false;
        std::string pattern;
        // An unknown format letter throws in StandardPattern, but this function reports every
        // mismatch as false.
        try {
            pattern = StandardPattern(format[0], culture, invariant, universal);
        } catch (const FormatException&) {
            return false;
        }
        // The fixed formats are read with the invariant culture, so their English names match
        // whatever culture the caller passed.
        return TryPattern(text, pattern, invariant ? Culture::Invariant() : culture, false, universal, styles,
                          result);
    }
    return TryPattern(text, format, culture, false, false, styles, result);
}

// "2024-03-05..." (four digits and a dash): the round-trip and sortable forms the game writes.
bool LooksIso(std::string_view text) {
    // A quick filter on the first five characters, not a validation. A text that passes by
    // accident just fails the ISO patterns and goes on to the others.
    if (text.size() < 10 || text[4] != '-') return false;
    for (int i = 0; i < 4; ++i)
        if (text[static_cast<size_t>(i)] < '0' || text[static_cast<size_t>(i)] > '9') return false;
    return true;
}

bool TryLenient(std::string_view text, const Culture& culture, DateTimeStyles styles, DateTime& result) {
    text = detail::TrimAsciiSpace(text);
    if (text.empty()) return false;
    // A text shaped like the sortable forms is tried against them first: no culture writes a
    // four-digit year and a dash in another order, and going through every culture pattern first
    // made a round-trip text dozens of times slower to read than an exact parse.
    if (LooksIso(text)) {
        // Here ':' stands for the invariant separator, and '-' and 'T' match themselves. The
        // fraction and the zone may be missing, so the first entry reads both
        // "2024-03-05T10:20:30" and "2024-03-05T10:20:30.5Z".
        static constexpr std::string_view iso[] = {"yyyy-MM-ddTHH:mm:ss.FFFFFFFK",
                                                   "yyyy-MM-dd HH:mm:ss.FFFFFFFK", "yyyy-MM-ddTHH:mmK",
                                                   "yyyy-MM-dd HH:mmK", "yyyy-MM-dd"};
        for (std::string_view p : iso) {
            if (TryPattern(text, p, Culture::Invariant(), true, false, styles, result)) return true;
        }
    }
    // The culture's own forms first, so its order of day and month wins over the invariant one.
    const std::string own[] = {
        culture.GeneralPattern(),
        culture.shortDatePattern + " " + culture.shortTimePattern,
        culture.fullDateTimePattern,
        culture.shortDatePattern,
        culture.longDatePattern + " " + culture.longTimePattern,
        culture.longDatePattern,
        culture.longTimePattern,
        culture.shortTimePattern,
    };
    // With a day-first culture "03/04/2024" is 3 April. The invariant list below would make it
    // March 4, and it is reached only if all of these fail.
    for (const std::string& p : own) {
        if (TryPattern(text, p, culture, true, false, styles, result)) return true;
    }
    struct Fixed {
        std::string_view pattern;
        // Set for the pattern whose text names GMT, so the digits are read as UTC.
        bool universal;
    };
    // The ISO forms appear again for texts LooksIso turns away: "2024-3-5" has only eight
    // characters, yet lenient digits let "yyyy-MM-dd" read it.
    static constexpr Fixed fixed[] = {
        {"yyyy-MM-ddTHH:mm:ss.FFFFFFFK", false},
        {"yyyy-MM-ddTHH:mmK", false},
        {"yyyy-MM-dd HH:mm:ss.FFFFFFFK", false},
        {"yyyy-MM-dd HH:mmK", false},
        {"yyyy-MM-dd", false},
        {"MM/dd/yyyy HH:mm:ss.FFFFFFF", false},
        {"MM/dd/yyyy h:mm:ss tt", false},
        {"MM/dd/yyyy h:mm tt", false},
        {"MM/dd/yyyy HH:mm", false},
        {"MM/dd/yyyy", false},
        {"yyyy/MM/dd HH:mm:ss.FFFFFFF", false},
        {"yyyy/MM/dd HH:mm", false},
        {"yyyy/MM/dd", false},
        {"ddd, dd MMM yyyy HH:mm:ss 'GMT'", true},
        {"dddd, dd MMMM yyyy HH:mm:ss.FFFFFFF", false},
        {"dddd, dd MMMM yyyy", false},
        {"HH:mm:ss.FFFFFFF", false},
        {"h:mm:ss tt", false},
    };
    for (const Fixed& p : fixed) {
        if (TryPattern(text, p.pattern, Culture::Invariant(), true, p.universal, styles, result)) return true;
    }
    return false;
}

[[noreturn]] void ThrowNotRecognised(std::string_view text) {
    throw FormatException("String '" + std::string(text) + "' was not recognized as a valid DateTime.");
}

}  // namespace

// The checked way in from raw ticks. Members that have already proved their range use the
// Unchecked constructor instead, and must keep doing that proof themselves.
DateTime::DateTime(int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {
    if (ticks < 0 || ticks > MaxTicks) {
        throw ArgumentOutOfRangeException(
            "Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.");
    }
    if (kind != DateTimeKind::Unspecified && kind != DateTimeKind::Utc && kind != DateTimeKind::Local) {
        throw ArgumentException("Invalid DateTimeKind value.");
    }
}

DateTime::DateTime(int32_t year, int32_t month, int32_t day, DateTimeKind kind)
    : DateTime(year, month, day, 0, 0, 0, 0, kind) {}

DateTime::DateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                   DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, 0, kind) {}

DateTime::DateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                   int32_t millisecond, DateTimeKind kind) {
    // The year and month tests come before MonthDays, which relies on a month from 1 to 12. Once
    // every part is in range the sum cannot exceed the last tick of year 9999.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > MonthDays(year, month)) {
        throw ArgumentOutOfRangeException(
            "Year, Month, and Day parameters describe an un-representable DateTime.");
    }
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        throw ArgumentOutOfRangeException(
            "Hour, Minute, and Second parameters describe an un-representable DateTime.");
    }
    if (millisecond < 0 || millisecond > 999) {
        throw ArgumentOutOfRangeException("Valid values are between 0 and 999, inclusive.");
    }
    *this = DateTime(DateToTicks(year, month, day) + hour * TimeSpan::TicksPerHour +
                         minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond +
                         millisecond * TimeSpan::TicksPerMillisecond,
                     kind);
}

DateTime DateTime::Now() { return SystemClock::Now(); }
DateTime DateTime::UtcNow() { return SystemClock::UtcNow(); }
DateTime DateTime::Today() { return SystemClock::Now().Date(); }

bool DateTime::IsLeapYear(int32_t year) {
    if (year < 1 || year > 9999) throw ArgumentOutOfRangeException("Year must be between 1 and 9999.");
    return LeapYear(year);
}

int32_t DateTime::DaysInMonth(int32_t year, int32_t month) {
    if (month < 1 || month > 12) throw ArgumentOutOfRangeException("Month must be between one and twelve.");
    if (year < 1 || year > 9999) throw ArgumentOutOfRangeException("Year must be between 1 and 9999.");
    return MonthDays(year, month);
}

// Each of these repeats the full calendar division, so code that needs several fields should call
// PartsOf once, as FormatCustom and AddMonths do.
int32_t DateTime::Year() const { return PartsOf(ticks_).year; }
int32_t DateTime::Month() const { return PartsOf(ticks_).month; }
int32_t DateTime::Day() const { return PartsOf(ticks_).day; }
int32_t DateTime::DayOfYear() const { return PartsOf(ticks_).dayOfYear; }

DateTime DateTime::AddTicks(int64_t ticks) const {
    // The limits are compared by subtraction because ticks_ + ticks could overflow before it was
    // tested. Both MaxTicks - ticks_ and -ticks_ are within range for a valid value.
    if (ticks > MaxTicks - ticks_ || ticks < -ticks_) ThrowUnrepresentable();
    return DateTime(Unchecked{}, ticks_ + ticks, kind_);
}

DateTime DateTime::Subtract(TimeSpan span) const {
    int64_t t = span.Ticks();
    // Works on t directly and does not call AddTicks(-t), because negating the smallest 64-bit
    // value overflows. The first test catches a result below zero, the second one above MaxTicks.
    if (ticks_ < t || ticks_ - MaxTicks > t) ThrowUnrepresentable();
    return DateTime(Unchecked{}, ticks_ - t, kind_);
}

DateTime DateTime::AddScaled(double value, int64_t millisecondsPerUnit) const {
    // Rounds to whole milliseconds, halves away from zero: 1.5 ms becomes 2.0 and adds 2 ms, -1.5
    // ms adds -2 ms, and 0.4 ms adds nothing. Use AddTicks for anything finer.
    double millis = value * static_cast<double>(millisecondsPerUnit) + (value >= 0 ? 0.5 : -0.5);
    // Also false for NaN, which must not reach the integer conversion.
    if (!(millis > -static_cast<double>(kMaxMillis) && millis < static_cast<double>(kMaxMillis))) {
        throw ArgumentOutOfRangeException("Value to add was out of range.");
    }
    // The limit above keeps this product within 64 bits; AddTicks then checks whether the sum is
    // still a valid date.
    return AddTicks(static_cast<int64_t>(millis) * TimeSpan::TicksPerMillisecond);
}

DateTime DateTime::AddMilliseconds(double value) const { return AddScaled(value, 1); }
DateTime DateTime::AddSeconds(double value) const { return AddScaled(value, 1'000); }
DateTime DateTime::AddMinutes(double value) const { return AddScaled(value, 60'000); }
DateTime DateTime::AddHours(double value) const { return AddScaled(value, 3'600'000); }
DateTime DateTime::AddDays(double value) const { return AddScaled(value, 86'400'000); }

DateTime DateTime::AddMonths(int32_t months) const {
    // Ten thousand years in months. AddYears has the matching limit, so its product with 12 passes
    // this test and cannot overflow.
    if (months < -120000 || months > 120000) {
        throw ArgumentOutOfRangeException("Months value must be between +/-120000.");
    }
    DateParts p = PartsOf(ticks_);
    // Months counted from January of the current year as 0. November plus 3 gives 13, which is
    // February of the next year.
    int i = p.month - 1 + months;
    int year = p.year;
    int month;
    if (i >= 0) {
        month = i % 12 + 1;
        year += i / 12;
    } else {
        // Integer division truncates toward zero, so negative counts need shifting by 11 to round
        // down. January minus 1 gives i = -1: month 12 + 0 = 12 and year -12 / 12 = -1, the
        // previous December.
        month = 12 + (i + 1) % 12;
        year += (i - 11) / 12;
    }
    if (year < 1 || year > 9999) ThrowUnrepresentable();
    int day = p.day;
    int last = MonthDays(year, month);
    // Falls back to the last day of a shorter month: January 31, 2024 plus one month is February
    // 29. Adding a month and taking it off again can therefore end on another day.
    if (day > last) day = last;
    return DateTime(Unchecked{}, DateToTicks(year, month, day) + ticks_ % kTicksPerDay, kind_);
}

DateTime DateTime::AddYears(int32_t years) const {
    if (years < -10000 || years > 10000) {
        throw ArgumentOutOfRangeException("Years value must be between +/-10000.");
    }
    return AddMonths(years * 12);
}

// An unspecified value is taken as UTC here but as local time in ToUniversalTime, so calling one
// after the other on it does not simply undo the first.
DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    return DateTime(Unchecked{}, Clamp(ticks_ + SystemClock::UtcOffset().Ticks()), DateTimeKind::Local);
}

DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    return DateTime(Unchecked{}, Clamp(ticks_ - SystemClock::UtcOffset().Ticks()), DateTimeKind::Utc);
}

// Local values are stored as UTC so that the moment survives a change of the device's offset:
// 12:00 written at +02:00 is read back as 11:00 at +01:00. UTC and unspecified values keep their
// digits.
int64_t DateTime::ToBinary() const {
    switch (kind_) {
        case DateTimeKind::Utc:
            return static_cast<int64_t>(static_cast<uint64_t>(ticks_) | kKindUtc);
        case DateTimeKind::Local: {
            // UTC ticks; a moment before 0001-01-01 UTC wraps below the ceiling, as the runtime does.
            int64_t utc = ticks_ - SystemClock::UtcOffset().Ticks();
            if (utc < 0) utc += kTicksCeiling;
            return static_cast<int64_t>(static_cast<uint64_t>(utc) | kKindLocal);
        }
        default:
            return ticks_;
    }
}

DateTime DateTime::FromBinary(int64_t data) {
    uint64_t raw = static_cast<uint64_t>(data);
    int64_t ticks = static_cast<int64_t>(raw & kTicksMask);
    // The local bit is tested first, so it decides if both kind bits are set.
    if ((raw & kKindLocal) != 0) {
        // Undoes the wrap in ToBinary. Local midnight of 0001-01-01 at +02:00 is stored as two
        // hours below the ceiling; valid ticks end far lower, so the last day under the ceiling
        // can be told apart as negative.
        if (ticks > kTicksCeiling - kTicksPerDay) ticks -= kTicksCeiling;
        ticks += SystemClock::UtcOffset().Ticks();
        if (ticks < 0 || ticks > MaxTicks) {
            throw ArgumentException(
                "The binary data must result in a DateTime value between MinValue and MaxValue.");
        }
        return DateTime(Unchecked{}, ticks, DateTimeKind::Local);
    }
    if (ticks > MaxTicks) {
        throw ArgumentException(
            "The binary data must result in a DateTime value between MinValue and MaxValue.");
    }
    return DateTime(Unchecked{}, ticks,
                    (raw & kKindUtc) != 0 ? DateTimeKind::Utc : DateTimeKind::Unspecified);
}

std::string DateTime::ToString() const { return ToString("G", Culture::Current()); }

std::string DateTime::ToString(std::string_view format) const { return ToString(format, Culture::Current()); }

std::string DateTime::ToString(std::string_view format, const Culture& culture) const {
    // An empty format means the general one: short date, a blank and long time.
    if (format.empty()) format = "G";
    std::string out;
    if (format.size() == 1) {
        bool invariant = false, universal = false;
        std::string pattern = StandardPattern(format[0], culture, invariant, universal);
        // 'U' is the one letter that converts the value; an unspecified value is then taken as
        // local time.
        DateTime value = universal && format[0] == 'U' ? ToUniversalTime() : *this;
        FormatCustom(value, pattern, invariant ? Culture::Invariant() : culture, out);
        return out;
    }
    FormatCustom(*this, format, culture, out);
    return out;
}

DateTime DateTime::Parse(std::string_view text, DateTimeStyles styles) {
    return Parse(text, Culture::Current(), styles);
}

DateTime DateTime::Parse(std::string_view text, const Culture& culture, DateTimeStyles styles) {
    DateTime result;
    if (!TryLenient(text, culture, styles, result)) ThrowNotRecognised(text);
    return result;
}

bool DateTime::TryParse(std::string_view text, DateTime& result, DateTimeStyles styles) {
    return TryParse(text, Culture::Current(), styles, result);
}

bool DateTime::TryParse(std::string_view text, const Culture& culture, DateTimeStyles styles,
                        DateTime& result) {
    DateTime parsed;
    bool ok = TryLenient(text, culture, styles, parsed);
    // A failed parse resets the caller's variable to the default value and does not leave an
    // earlier date in it.
    result = ok ? parsed : DateTime();
    return ok;
}

DateTime DateTime::ParseExact(std::string_view text, std::string_view format, DateTimeStyles styles) {
    return ParseExact(text, format, Culture::Current(), styles);
}

DateTime DateTime::ParseExact(std::string_view text, std::string_view format, const Culture& culture,
                              DateTimeStyles styles) {
    DateTime result;
    if (!TryExact(text, format, culture, styles, result)) ThrowNotRecognised(text);
    return result;
}

DateTime DateTime::ParseExact(std::string_view text, const std::vector<std::string>& formats,
                              const Culture& culture, DateTimeStyles styles) {
    DateTime result;
    if (!TryParseExact(text, formats, culture, styles, result)) ThrowNotRecognised(text);
    return result;
}

bool DateTime::TryParseExact(std::string_view text, std::string_view format, DateTime& result) {
    return TryParseExact(text, format, Culture::Current(), DateTimeStyles::None, result);
}

bool DateTime::TryParseExact(std::string_view text, std::string_view format, const Culture& culture,
                             DateTimeStyles styles, DateTime& result) {
    DateTime parsed;
    bool ok = TryExact(text, format, culture, styles, parsed);
    result = ok ? parsed : DateTime();
    return ok;
}

bool DateTime::TryParseExact(std::string_view text, const std::vector<std::string>& formats,
                             const Culture& culture, DateTimeStyles styles, DateTime& result) {
    // The first format that fits wins, so ambiguous ones such as "dd/MM/yyyy" and "MM/dd/yyyy"
    // must be listed in order of preference. An empty list counts as a failure.
    for (const std::string& format : formats) {
        DateTime parsed;
        if (TryExact(text, format, culture, styles, parsed)) {
            result = parsed;
            return true;
        }
    }
    result = DateTime();
    return false;
}

std::ostream& operator<<(std::ostream& os, const DateTime& value) {
    // Indexed by the numeric value of the kind, so the names must stay in the order of the
    // DateTimeKind enumeration.
    static constexpr const char* kinds[] = {"Unspecified", "Utc", "Local"};
    return os << value.ToString("o") << " (" << kinds[static_cast<int>(value.Kind())] << ")";
}

std::ostream& operator<<(std::ostream& os, DayOfWeek day) {
    // The remainder keeps a value above 6 within the seven names.
    return os << kDayNames[static_cast<int>(day) % 7];
}

}  // namespace engine
