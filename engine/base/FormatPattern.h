#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// What DateTime and TimeSpan share to write and read their custom patterns ("yyyy'-'MM'-'dd",
// "hh\:mm\:ss\.fff"): one home, so the two cannot drift apart on quoting, padding or fractions.
// Pattern letters, digits and the blanks around a parsed text are ASCII, and so is everything
// here.
namespace engine::detail {

// A second has seven decimal digits of ticks; kPow10[7 - n] cuts a tick fraction to n of them.
inline constexpr int64_t kPow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};

// The runtime's message for a pattern it cannot use.
[[noreturn]] void ThrowBadFormat();

// `value` in decimal, padded with zeros on the left to `width` digits.
void AppendDigits(std::string& out, int64_t value, int width);

// The first `count` digits of a seven-digit tick fraction ("f" .. "fffffff"); with `trimZeros`
// ("F") its trailing zeros are dropped. More than seven is a bad format. Answers how many digits
// were written, which is 0 only for an "F" fraction of zero.
int AppendFraction(std::string& out, int64_t fractionTicks, int count, bool trimZeros);

// How many times the letter at `pos` repeats from there ("yyyy" -> 4).
int RepeatCount(std::string_view f, size_t pos);

// Reads a quoted literal starting at the quote; backslash escapes work inside. Returns the
// number of format characters used, or 0 when the closing quote is missing.
size_t QuotedLiteral(std::string_view f, size_t pos, std::string& out);

bool IsAsciiSpace(char c);
std::string_view TrimAsciiSpace(std::string_view s);

// Reads between `min` and `max` decimal digits of `s` at `pos` and moves past them; `count`
// receives how many were read.
template <class Int>
bool ReadDigits(std::string_view s, size_t& pos, int min, int max, Int& value, int* count = nullptr) {
    value = 0;
    int n = 0;
    while (n < max && pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
        value = value * 10 + (s[pos] - '0');
        ++pos;
        ++n;
    }
    if (count) *count = n;
    return n >= min;
}

}  // namespace engine::detail
