#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// One value handed to a lookup: a substitution argument or a composite-format argument. Numbers
// keep their kind so "{0:0.00}" formats them as numbers; everything prints with the invariant
// culture, as the game writes all numbers.
namespace Lexicana {

class LocalizationValue {
public:
    LocalizationValue() = default;
    LocalizationValue(int32_t v) : value_(v) {}  // NOLINT: values are written inline at call sites
    LocalizationValue(int64_t v) : value_(v) {}  // NOLINT
    LocalizationValue(float v) : value_(v) {}    // NOLINT
    LocalizationValue(double v) : value_(v) {}   // NOLINT
    LocalizationValue(bool v) : value_(v) {}     // NOLINT
    LocalizationValue(std::string v) : value_(std::move(v)) {}             // NOLINT
    LocalizationValue(std::string_view v) : value_(std::string(v)) {}      // NOLINT
    LocalizationValue(const char* v) : value_(std::string(v ? v : "")) {}  // NOLINT

    std::string ToString() const { return ToString({}); }
    std::string ToString(std::string_view format) const;
    // Appends ToString() to the text, without a string of its own in between.
    void AppendTo(std::string& out) const;

    bool operator==(const LocalizationValue&) const = default;

private:
    std::variant<std::string, int32_t, int64_t, float, double, bool> value_;
};

using LocalizationValues = std::vector<LocalizationValue>;

}  // namespace Lexicana
