/*
 * Holds the rules of saved texts that need code of their own: the date culture, the check of a
 * text against a type code, and the rounding of a double to an int. Formatting a date and both
 * ways of parsing one go through Culture(), so they share one set of patterns.
 */
#include "core/save/SaveFormats.h"

#include <nlohmann/json.hpp>

const engine::Culture& SaveFormats::Culture() {
    static const engine::Culture culture = [] {
        engine::Culture c = engine::Culture::Invariant();
        c.shortDatePattern = "yyyy-MM-dd";
        c.longTimePattern = "HH:mm:ss.fffffff";
        c.fullDateTimePattern = "yyyy-MM-ddTHH:mm:ss.fffffff";
        return c;
    }();
    return culture;
}

void SaveFormats::Install() { engine::Culture::SetCurrent(Culture()); }

std::string SaveFormats::FormatDate(const engine::DateTime& date) {
    return date.ToString(Culture().GeneralPattern(), Culture());
}

engine::DateTime SaveFormats::ParseDate(std::string_view text) {
    return engine::DateTime::Parse(text, Culture());
}

bool SaveFormats::TryParseDate(std::string_view text, engine::DateTime& result) {
    return engine::DateTime::TryParse(text, Culture(), engine::DateTimeStyles::None, result);
}

bool SaveFormats::IsValidText(std::string_view text, PersistentTypeData::TypeData type) {
    using TD = PersistentTypeData::TypeData;
    switch (type) {
        case TD::String:
            return true;
        case TD::Int: {
            int32_t ignored = 0;
            return engine::Convert::TryParseInt32(text, ignored);
        }
        case TD::Float: {
            float ignored = 0;
            return engine::Convert::TryParseFloat(text, ignored);
        }
        case TD::Double: {
            double ignored = 0;
            return engine::Convert::TryParseDouble(text, ignored);
        }
        case TD::Bool: {
            bool ignored = false;
            return engine::Convert::TryParseBool(text, ignored);
        }
        case TD::DateTime: {
            engine::DateTime ignored;
            return TryParseDate(text, ignored);
        }
        case TD::Null: {
            // An empty record text passes, and so does "{}"; "[1]" and "12" are well-formed JSON
            // but no objects, so they fail.
            if (text.empty()) return true;
            // Checked without building the document (a farm's record is megabytes): well-formed
            // JSON whose value is an object, that is whose first character past a byte-order mark
            // and blanks opens one.
            if (!nlohmann::json::accept(text)) return false;
            std::string_view rest = text;
            if (rest.starts_with("\xEF\xBB\xBF")) rest.remove_prefix(3);
            const size_t first = rest.find_first_not_of(" \t\n\r");
            return first != std::string_view::npos && rest[first] == '{';
        }
    }
    return false;
}

// The bounds are those of the rounded result: 2147483647.4 still becomes the largest int, while
// 2147483647.5 would round to the even 2147483648 and is refused. NaN fails the comparisons and
// ends at the throw.
int32_t SaveFormats::ToInt32(double value) {
    if (value >= -2147483648.5 && value < 2147483647.5) {
        // The cast cuts towards zero and the remainder decides: 2.5 leaves 0.5 on the even 2 and
        // stays 2, 3.5 leaves 0.5 on the odd 3 and becomes 4, -3.5 becomes -4.
        auto result = static_cast<int32_t>(value);
        const double rest = value - result;
        if (rest > 0.5 || (rest == 0.5 && (result & 1) != 0)) {
            ++result;
        } else if (rest < -0.5 || (rest == -0.5 && (result & 1) != 0)) {
            --result;
        }
        return result;
    }
    throw engine::OverflowException("Value was either too large or too small for an Int32.");
}
