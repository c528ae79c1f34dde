/*
 * Low-level pieces for pattern-driven text: some append zero-padded numbers or tick fractions to a
 * caller's string, others measure letter runs and quoted parts of a pattern or strip blanks. They
 * keep no state; a pattern fault is either thrown as FormatException or returned as 0.
 */
#include "engine/base/FormatPattern.h"

#include "engine/base/Exceptions.h"

namespace engine::detail {

void ThrowBadFormat() { throw FormatException("Input string was not in a correct format."); }

void AppendDigits(std::string& out, int64_t value, int width) {
    std::string digits = std::to_string(value);
    // The test also guards the subtraction, which is unsigned and would wrap for a number longer
    // than the width.
    if (static_cast<int>(digits.size()) < width) out.append(width - digits.size(), '0');
    out += digits;
}

int AppendFraction(std::string& out, int64_t fractionTicks, int count, bool trimZeros) {
    if (count > 7) ThrowBadFormat();
    // With 1234567 ticks and a count of 3 this divides by 10000 and leaves 123.
    int64_t frac = fractionTicks / kPow10[7 - count];
    int digits = count;
    if (trimZeros) {
        while (digits > 0 && frac % 10 == 0) {
            frac /= 10;
            --digits;
        }
    }
    // Padding to the digits left restores leading zeros: 50000 ticks at count 3 give 5, written
    // "005".
    if (digits > 0) AppendDigits(out, frac, digits);
    return digits;
}

int RepeatCount(std::string_view f, size_t pos) {
    size_t end = pos;
    while (end < f.size() && f[end] == f[pos]) ++end;
    return static_cast<int>(end - pos);
}

size_t QuotedLiteral(std::string_view f, size_t pos, std::string& out) {
    char quote = f[pos];
    size_t i = pos + 1;
    while (i < f.size()) {
        char c = f[i++];
        // Here i is already past the closing quote, so the result counts both quotes.
        if (c == quote) return i - pos;
        if (c == '\\') {
            if (i >= f.size()) return 0;
            out += f[i++];
        } else {
            out += c;
        }
    }
    return 0;
}

bool IsAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view TrimAsciiSpace(std::string_view s) {
    while (!s.empty() && IsAsciiSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsAsciiSpace(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace engine::detail
