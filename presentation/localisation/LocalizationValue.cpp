/*
 * Turns the one value held in the variant into text, with the branch for its type picked at
 * compile time. AppendTo handles strings and integers directly on the output and goes through
 * ToString for the rest.
 */
#include "presentation/localisation/LocalizationValue.h"

#include <charconv>

#include "engine/base/Convert.h"

namespace Lexicana {

std::string LocalizationValue::ToString(std::string_view format) const {
    return std::visit(
        [&](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            // The format counts only for numbers; a string or a bool comes out the same whatever
            // format is passed.
            if constexpr (std::is_same_v<V, std::string>) {
                return v;
            } else if constexpr (std::is_same_v<V, bool>) {
                return engine::Convert::ToString(v);
            } else {
                return engine::Convert::ToString(v, format);
            }
        },
        value_);
}

void LocalizationValue::AppendTo(std::string& out) const {
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::string>) {
                out += v;
            } else if constexpr (std::is_same_v<V, int32_t> || std::is_same_v<V, int64_t>) {
                // Without a format an integer is its plain digits, as to_chars writes them.
                char digits[24];
                // The longest int64_t, -9223372036854775808, takes 20 characters, so the buffer
                // cannot run out; to_chars writes no terminating null, so the end pointer marks
                // the length.
                const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
                out.append(digits, end);
            } else {
                out += ToString();
            }
        },
        value_);
}

}  // namespace Lexicana
