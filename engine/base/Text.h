#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/Convert.h"

// Text helpers over UTF-8 std::string, with the runtime's string semantics the game relies on.
//
// Characters are counted in code points (Length, Substring, CharAt, IndexOf, PadLeft, alignment in
// Format): an emoji counts once, where the runtime's UTF-16 strings count it twice. A byte that is
// not valid UTF-8 counts as one character and is passed through unchanged.
//
// Case mapping is simple one-to-one mapping for ASCII, Latin-1 Supplement, Latin Extended-A, Greek
// and Cyrillic ("ñ" <-> "Ñ", "ÿ" <-> "Ÿ", "ς" -> "Σ"). "ß" has no single upper-case letter and is
// kept, so "straße" upper-cases to "STRAßE" and does not equal "STRASSE" ignoring case, as in the
// runtime's ordinal ignore-case rules. The dotted/dotless i and the long s are left alone, so no
// non-ASCII letter ever folds onto an ASCII one (keys and ids stay distinct).
//
// Ordinal comparison is by code point (UTF-8 byte order), which differs from UTF-16 unit order only
// between supplementary characters and U+E000..U+FFFF.
namespace engine::text {

enum class SplitOptions : uint8_t { None = 0, RemoveEmptyEntries = 1, TrimEntries = 2 };
constexpr SplitOptions operator|(SplitOptions a, SplitOptions b) {
    return static_cast<SplitOptions>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr bool HasOption(SplitOptions set, SplitOptions option) {
    return (static_cast<uint8_t>(set) & static_cast<uint8_t>(option)) != 0;
}

// Code points.
std::string EncodeUtf8(char32_t codePoint);
std::u32string DecodeUtf8(std::string_view s);  // invalid bytes come out as U+FFFD
char32_t ToUpperInvariant(char32_t c);
char32_t ToLowerInvariant(char32_t c);
bool IsWhiteSpace(char32_t c);  // Unicode White_Space

// Comparison. Compare answers -1, 0 or 1.
bool Equals(std::string_view a, std::string_view b);
int Compare(std::string_view a, std::string_view b);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
int CompareIgnoreCase(std::string_view a, std::string_view b);

std::string ToUpperInvariant(std::string_view s);
std::string ToLowerInvariant(std::string_view s);

// Counting and cutting by code point. Out-of-range indexes throw ArgumentOutOfRangeException
// (Substring) or IndexOutOfRangeException (CharAt, CodePointAt).
int32_t Length(std::string_view s);
std::string Substring(std::string_view s, int32_t startIndex);
std::string Substring(std::string_view s, int32_t startIndex, int32_t length);
std::string CharAt(std::string_view s, int32_t index);
char32_t CodePointAt(std::string_view s, int32_t index);

// A null pointer counts as empty.
bool IsNullOrEmpty(std::string_view s);
bool IsNullOrEmpty(const char* s);
bool IsNullOrWhiteSpace(std::string_view s);
bool IsNullOrWhiteSpace(const char* s);

// Without a set, white space is trimmed; with one, any code point of `trimChars`.
std::string Trim(std::string_view s);
std::string Trim(std::string_view s, std::string_view trimChars);
std::string TrimStart(std::string_view s);
std::string TrimStart(std::string_view s, std::string_view trimChars);
std::string TrimEnd(std::string_view s);
std::string TrimEnd(std::string_view s, std::string_view trimChars);

// An empty string separator leaves the text whole. TrimEntries trims each piece before
// RemoveEmptyEntries drops the empty ones, so "a, ,b" by ',' with both gives {"a", "b"}.
std::vector<std::string> Split(std::string_view s, char separator, SplitOptions options = SplitOptions::None);
std::vector<std::string> Split(std::string_view s, std::string_view separator,
                               SplitOptions options = SplitOptions::None);
// Splits at any code point of `separators`; an empty set splits at white space.
std::vector<std::string> SplitAny(std::string_view s, std::string_view separators,
                                  SplitOptions options = SplitOptions::None);

template <class Range>
std::string Join(std::string_view separator, const Range& parts) {
    std::string out;
    bool first = true;
    for (const auto& part : parts) {
        if (!first) out += separator;
        first = false;
        out += std::string_view(part);
    }
    return out;
}
inline std::string Join(std::string_view separator, std::initializer_list<std::string_view> parts) {
    return Join<std::initializer_list<std::string_view>>(separator, parts);
}

// All occurrences, ordinal, left to right without overlap. An empty oldValue is an
// ArgumentException.
std::string Replace(std::string_view s, std::string_view oldValue, std::string_view newValue);

bool StartsWith(std::string_view s, std::string_view value);
bool EndsWith(std::string_view s, std::string_view value);
bool Contains(std::string_view s, std::string_view value);
bool StartsWithIgnoreCase(std::string_view s, std::string_view value);
bool EndsWithIgnoreCase(std::string_view s, std::string_view value);
bool ContainsIgnoreCase(std::string_view s, std::string_view value);
// Code-point index of the first (last) occurrence at or after startIndex, or -1. An empty value is
// found at startIndex (LastIndexOf: at the end).
int32_t IndexOf(std::string_view s, std::string_view value, int32_t startIndex = 0);
int32_t IndexOf(std::string_view s, char32_t value, int32_t startIndex = 0);
int32_t LastIndexOf(std::string_view s, std::string_view value);
int32_t LastIndexOf(std::string_view s, char32_t value);
int32_t IndexOfIgnoreCase(std::string_view s, std::string_view value, int32_t startIndex = 0);
int32_t LastIndexOfIgnoreCase(std::string_view s, std::string_view value);

// Pads to totalWidth code points; a negative width is an ArgumentOutOfRangeException.
std::string PadLeft(std::string_view s, int32_t totalWidth, char32_t padChar = U' ');
std::string PadRight(std::string_view s, int32_t totalWidth, char32_t padChar = U' ');

namespace detail {

template <class T>
concept HasFormatToString = requires(const T& v, std::string_view f) {
    { v.ToString(f) } -> std::convertible_to<std::string>;
};
template <class T>
concept HasPlainToString = requires(const T& v) {
    { v.ToString() } -> std::convertible_to<std::string>;
};
template <class>
inline constexpr bool kUnsupported = false;

template <class T>
std::string Render(const void* p, std::string_view format) {
    const T& v = *static_cast<const T*>(p);
    if constexpr (std::same_as<T, bool>) {
        return Convert::ToString(v);
    } else if constexpr (ConvertibleInteger<T> || std::same_as<T, float> || std::same_as<T, double>) {
        return Convert::ToString(v, format);
    } else if constexpr (std::same_as<T, char>) {
        return std::string(1, v);
    } else if constexpr (std::same_as<T, char32_t>) {
        return EncodeUtf8(v);
    } else if constexpr (std::same_as<T, const char*> || std::same_as<T, char*>) {
        return v != nullptr ? std::string(v) : std::string();
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(v));
    } else if constexpr (HasFormatToString<T>) {
        if constexpr (HasPlainToString<T>) {
            if (format.empty()) return v.ToString();
        }
        return v.ToString(format);
    } else if constexpr (HasPlainToString<T>) {
        return v.ToString();
    } else {
        static_assert(kUnsupported<T>,
                      "text::Format takes numbers, bool, text and types with a ToString member; "
                      "convert enumerations and other values first");
        return {};
    }
}

}  // namespace detail

// One argument of Format, type-erased without allocating: it points at its value, which must
// outlive the formatting.
struct FormatArgument {
    template <class T>
    static FormatArgument Of(const T& value) {
        return FormatArgument{&value, &detail::Render<T>};
    }

    const void* value;
    std::string (*render)(const void* value, std::string_view format);
};

// Format over arguments gathered at run time (a list whose length is known only then).
std::string FormatList(std::string_view format, std::span<const FormatArgument> args);

// Composite formatting: "{index[,alignment][:format]}" with "{{" and "}}" for literal braces.
// A positive alignment pads on the left, a negative one on the right; the format goes to the
// argument (Convert's numeric formats for numbers, ToString(format) for other types). A malformed
// pattern or an index past the arguments throws FormatException.
template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
    const std::array<FormatArgument, sizeof...(Args)> erased{FormatArgument::Of(args)...};
    return FormatList(format, std::span<const FormatArgument>(erased.data(), erased.size()));
}

}  // namespace engine::text
