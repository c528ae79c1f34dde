#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

// Integer types that format as numbers. bool and the character types are left out on purpose so a
// stray 'x' never turns into "120".
template <class T>
concept ConvertibleInteger =
    std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, wchar_t> &&
    !std::same_as<T, char8_t> && !std::same_as<T, char16_t> && !std::same_as<T, char32_t>;

// Invariant text of numbers and booleans, the way the saved values and the shown texts were written
// by the original runtime: "." as decimal point, no grouping unless a format asks for it, shortest
// round-trip text for floats, "Infinity", "-Infinity", "NaN".
//
// Formats accepted by ToString(value, format):
//   standard  "D[n]" "X[n]"/"x[n]" (integers only), "F[n]" "N[n]" "P[n]" "C[n]" "E[n]"/"e[n]"
//             "G[n]"/"g[n]", "R" (floats only); precision above 999 is refused (FormatException)
//             so a bad text from data cannot ask for a gigabyte of zeros.
//   custom    "0", "#", ".", "," (grouping, or scaling by 1000 just before the point), "%", "‰",
//             "E0"/"E+0"/"E-0", ';' sections (positive;negative;zero), '...' and "..." literals,
//             '\' escapes; any other character is copied.
// Midpoints round away from zero. Standard formats work on the exact binary value (0.1 "F20" shows
// the binary digits); custom formats first round to 15 (double) or 7 (float) significant digits.
// A value that rounds to zero is shown without a minus sign ("-0.001" "F2" gives "0.00"); only the
// round-trip and general forms keep the sign of negative zero ("-0").
struct Convert {
    template <ConvertibleInteger T>
    static std::string ToString(T value) {
        return ToString(value, std::string_view{});
    }
    template <ConvertibleInteger T>
    static std::string ToString(T value, std::string_view format) {
        using U = std::make_unsigned_t<T>;
        const auto bits = static_cast<uint64_t>(static_cast<U>(value));
        if constexpr (std::is_signed_v<T>) {
            const bool negative = value < 0;
            const uint64_t magnitude =
                negative ? uint64_t{0} - static_cast<uint64_t>(static_cast<int64_t>(value)) : bits;
            return FormatInteger(negative, magnitude, bits, static_cast<int>(sizeof(T)), format);
        } else {
            return FormatInteger(false, bits, bits, static_cast<int>(sizeof(T)), format);
        }
    }

    static std::string ToString(float value);
    static std::string ToString(double value);
    static std::string ToString(float value, std::string_view format);
    static std::string ToString(double value, std::string_view format);
    static std::string ToString(bool value);  // "True" / "False"

    // Integers: optional blanks around, optional sign, decimal digits only. Out of range is a
    // failure. On failure the Try forms set the result to 0 (as the runtime does) and answer false.
    static bool TryParseInt32(std::string_view text, int32_t& result);
    static bool TryParseInt64(std::string_view text, int64_t& result);
    // Throw FormatException for text that is not a number, OverflowException when out of range.
    static int32_t ParseInt32(std::string_view text);
    static int64_t ParseInt64(std::string_view text);

    // Floats: optional blanks around, optional sign, digits with one optional ".", optional
    // exponent; "Infinity", "∞" and "NaN" in any letter case with an optional sign. No grouping.
    // A value beyond the type's range reads as infinity and one below its smallest denormal as
    // zero (the modern runtime's rule), so every text the game ever wrote reads back.
    static bool TryParseFloat(std::string_view text, float& result);
    static bool TryParseDouble(std::string_view text, double& result);
    static float ParseFloat(std::string_view text);    // FormatException on bad text
    static double ParseDouble(std::string_view text);  // FormatException on bad text

    // "True"/"False" in any letter case, surrounding blanks ignored. Failure sets false.
    static bool TryParseBool(std::string_view text, bool& result);

    // Base64 with "+", "/" and "=" padding, as the runtime writes it. The Try form answers false
    // (leaving `bytes` empty) for text that is not Base64.
    static std::string ToBase64String(std::string_view bytes);
    static bool TryFromBase64String(std::string_view text, std::string& bytes);
    static bool ParseBool(std::string_view text);  // FormatException on other text

private:
    static std::string FormatInteger(bool negative, uint64_t magnitude, uint64_t bits, int byteWidth,
                                     std::string_view format);
};

}  // namespace engine
