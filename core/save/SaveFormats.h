#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/save/PersistentTypeData.h"
#include "engine/base/Convert.h"
#include "engine/base/Culture.h"
#include "engine/base/DateTime.h"
#include "engine/base/Exceptions.h"

// The text forms of saved values, the same on every device: numbers invariant ("." as decimal
// point, no grouping, shortest round-trip floats), booleans "True"/"False", dates
// "yyyy-MM-dd HH:mm:ss.fffffff". The game clock parses its snapshot keys with FormatDate and
// ParseDate, so both sides always agree on the date text.
class SaveFormats {
public:
    // A copy of the invariant culture with the store's date patterns: short date "yyyy-MM-dd",
    // long time "HH:mm:ss.fffffff", full "yyyy-MM-ddTHH:mm:ss.fffffff".
    static const engine::Culture& Culture();
    // Makes Culture() the current culture (the store does this at its first use).
    static void Install();

    // Short date, one blank, long time: "2024-03-05 14:07:09.1234567".
    static std::string FormatDate(const engine::DateTime& date);
    // Reads what FormatDate writes (and the other forms the culture's parser accepts); a text
    // that is not a date is a FormatException.
    static engine::DateTime ParseDate(std::string_view text);
    static bool TryParseDate(std::string_view text, engine::DateTime& result);

    // The six types with a text form of their own.
    template <class T>
    static constexpr bool IsPlain =
        PersistentTypeData::GetEnumFromType<T>() != PersistentTypeData::TypeData::Null;

    template <class T>
    requires IsPlain<T>
    static std::string ToText(const T& value) {
        if constexpr (std::is_same_v<T, std::string>) {
            return value;
        } else if constexpr (std::is_same_v<T, engine::DateTime>) {
            return FormatDate(value);
        } else {
            return engine::Convert::ToString(value);
        }
    }

    // The text as T; FormatException for a text that is not one, OverflowException for an
    // integer out of range.
    template <class T>
    requires IsPlain<T>
    static T FromText(std::string_view text) {
        if constexpr (std::is_same_v<T, std::string>) {
            return std::string(text);
        } else if constexpr (std::is_same_v<T, int32_t>) {
            return engine::Convert::ParseInt32(text);
        } else if constexpr (std::is_same_v<T, float>) {
            return engine::Convert::ParseFloat(text);
        } else if constexpr (std::is_same_v<T, double>) {
            return engine::Convert::ParseDouble(text);
        } else if constexpr (std::is_same_v<T, bool>) {
            return engine::Convert::ParseBool(text);
        } else {
            return ParseDate(text);
        }
    }

    // Whether the text reads as a value of the type code (records: empty, or a JSON object).
    static bool IsValidText(std::string_view text, PersistentTypeData::TypeData type);

    // A plain value converted to the value type of `target` (records count as text), as that
    // type's text. nullopt when the value cannot be cast to that type at all (a date to a
    // number); a FormatException or OverflowException when the conversion itself fails (a text
    // that is not a number, a number out of range).
    template <class T>
    requires IsPlain<T>
    static std::optional<std::string> ConvertText(const T& value, PersistentTypeData::TypeData target) {
        using TD = PersistentTypeData::TypeData;
        switch (target) {
            case TD::String:
            case TD::Null:
                return ToText(value);
            case TD::Int:
                if constexpr (std::is_same_v<T, engine::DateTime>) {
                    return std::nullopt;
                } else if constexpr (std::is_same_v<T, std::string>) {
                    return ToText(FromText<int32_t>(value));
                } else if constexpr (std::is_same_v<T, bool>) {
                    return ToText<int32_t>(value ? 1 : 0);
                } else if constexpr (std::is_same_v<T, int32_t>) {
                    return ToText(value);
                } else {
                    return ToText(ToInt32(static_cast<double>(value)));
                }
            case TD::Float:
                if constexpr (std::is_same_v<T, engine::DateTime>) {
                    return std::nullopt;
                } else if constexpr (std::is_same_v<T, std::string>) {
                    return ToText(FromText<float>(value));
                } else if constexpr (std::is_same_v<T, bool>) {
                    return ToText(value ? 1.0f : 0.0f);
                } else {
                    return ToText(static_cast<float>(value));
                }
            case TD::Double:
                if constexpr (std::is_same_v<T, engine::DateTime>) {
                    return std::nullopt;
                } else if constexpr (std::is_same_v<T, std::string>) {
                    return ToText(FromText<double>(value));
                } else if constexpr (std::is_same_v<T, bool>) {
                    return ToText(value ? 1.0 : 0.0);
                } else {
                    return ToText(static_cast<double>(value));
                }
            case TD::Bool:
                if constexpr (std::is_same_v<T, engine::DateTime>) {
                    return std::nullopt;
                } else if constexpr (std::is_same_v<T, std::string>) {
                    return ToText(FromText<bool>(value));
                } else if constexpr (std::is_same_v<T, bool>) {
                    return ToText(value);
                } else {
                    // NaN is not zero, so it counts as true.
                    return ToText(!(value == 0));
                }
            case TD::DateTime:
                if constexpr (std::is_same_v<T, std::string>) {
                    return ToText(FromText<engine::DateTime>(value));
                } else if constexpr (std::is_same_v<T, engine::DateTime>) {
                    return ToText(value);
                } else {
                    return std::nullopt;
                }
        }
        return std::nullopt;
    }

    // A float to the nearest int, halves to even; NaN and values outside the int range are an
    // OverflowException.
    static int32_t ToInt32(double value);
};
