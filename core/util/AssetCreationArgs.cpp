#include "core/util/AssetCreationArgs.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "engine/base/Exceptions.h"
#include "engine/base/Regex.h"
#include "engine/base/Text.h"

namespace QTR_Framework {

namespace {

[[noreturn]] void ThrowOverflow() {
    throw engine::OverflowException("Value was either too large or too small for an Int32.");
}

// The name followed by " (n)", anywhere in a text. Every character of the name matches itself:
// a name such as "Tree (big)" or "a.b" is literal text, not a pattern. Bytes, not UTF-8: a name
// is compared as it is stored.
engine::Regex NumberedNamePattern(std::string_view name) {
    return engine::Regex(engine::Regex::Escape(name) + R"(\s\((\d+)\))");
}

int32_t ParseInt32(std::string_view digits) {
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec == std::errc::result_out_of_range) ThrowOverflow();
    if (ec != std::errc{} || end != digits.data() + digits.size()) {
        throw engine::FormatException("Input string was not in a correct format.");
    }
    return value;
}

}  // namespace

void AssetCreationArgs::SetID(int32_t value) { id = value < 1 ? 1 : value; }

void AssetCreationArgs::ValidateName(std::span<const std::string> names) {
    if (engine::text::IsNullOrWhiteSpace(name)) {
        name = "Unnamed";
        return;
    }
    const engine::Regex pattern = NumberedNamePattern(name);
    constexpr int32_t kNone = std::numeric_limits<int32_t>::min();
    int32_t max = kNone;
    for (const std::string& existing : names) {
        if (const auto match = pattern.Search(existing)) {
            max = std::max(max, ParseInt32(match->Group(1)));
        } else if (existing == name) {
            // The bare name counts as number 0; it must never lower a higher number seen
            // earlier, or the new name could repeat one that exists.
            max = std::max(max, 0);
        }
    }
    if (max == kNone) return;
    if (max == std::numeric_limits<int32_t>::max()) ThrowOverflow();
    name = name + " (" + std::to_string(max + 1) + ")";
}

}  // namespace QTR_Framework
