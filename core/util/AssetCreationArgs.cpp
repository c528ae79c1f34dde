#include "core/util/AssetCreationArgs.h"

#include <pcre2.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <optional>

#include "engine/base/Exceptions.h"
#include "engine/base/Text.h"

namespace QTR_Framework {

namespace {

[[noreturn]] void ThrowOverflow() {
    throw engine::OverflowException("Value was either too large or too small for an Int32.");
}

// Every character of the name matches itself: a name such as "Tree (big)" or "a.b" is literal
// text, not a pattern. Any ASCII character that is not a letter or digit is quoted; other bytes
// are literal in PCRE2 anyway.
std::string EscapePattern(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        const bool alnum = (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
        if (u < 0x80 && !alnum && u >= 0x20 && u != 0x7f) {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u == 0x7f) {
            // Control characters as hex escapes, so none of them can end or bend the pattern.
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\x{";
            out += kHex[u >> 4];
            out += kHex[u & 0xf];
            out += '}';
        } else {
            out += c;
        }
    }
    return out;
}

// The name followed by " (n)", anywhere in a text.
class NumberedNamePattern {
public:
    explicit NumberedNamePattern(std::string_view name) {
        const std::string pattern = EscapePattern(name) + R"(\s\((\d+)\))";
        int error = 0;
        PCRE2_SIZE offset = 0;
        code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), 0, &error,
                              &offset, nullptr);
        if (code_ == nullptr) {
            std::array<PCRE2_UCHAR, 256> message{};
            pcre2_get_error_message(error, message.data(), message.size());
            throw engine::ArgumentException("Invalid name pattern: " +
                                            std::string(reinterpret_cast<const char*>(message.data())));
        }
        match_ = pcre2_match_data_create_from_pattern(code_, nullptr);
    }
    ~NumberedNamePattern() {
        pcre2_match_data_free(match_);
        pcre2_code_free(code_);
    }
    NumberedNamePattern(const NumberedNamePattern&) = delete;
    NumberedNamePattern& operator=(const NumberedNamePattern&) = delete;

    // The digits of the first match, or nothing.
    std::optional<std::string_view> Number(std::string_view text) const {
        const int rc =
            pcre2_match(code_, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, 0, match_, nullptr);
        if (rc < 2) return std::nullopt;
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(match_);
        return text.substr(ovector[2], ovector[3] - ovector[2]);
    }

private:
    pcre2_code* code_ = nullptr;
    pcre2_match_data* match_ = nullptr;
};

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
    const NumberedNamePattern pattern(name);
    constexpr int32_t kNone = std::numeric_limits<int32_t>::min();
    int32_t max = kNone;
    for (const std::string& existing : names) {
        if (const auto number = pattern.Number(existing)) {
            max = std::max(max, ParseInt32(*number));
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
