/*
 * Keeps a version as four ints, taken from numbers or free text, and gives it back as dotted text,
 * a hash or the next revision. Both constructors hand over to the matching SetVersion, so building
 * and reassigning follow one set of rules. Numbers are stored as given, negative ones included,
 * while text only yields values from 0 to 2147483647.
 */
#include "core/util/NimboVersion.h"

#include <limits>

#include "engine/base/Exceptions.h"
#include "engine/base/MathUtil.h"

NimboVersion::NimboVersion(int32_t major, int32_t minor, int32_t build, int32_t revision) {
    SetVersion(major, minor, build, revision);
}

NimboVersion::NimboVersion(std::string_view value) { SetVersion(value); }

void NimboVersion::SetVersion(int32_t major, int32_t minor, int32_t build, int32_t revision) {
    codeVersion = {major, minor, build, revision};
}

void NimboVersion::SetVersion(std::string_view value) {
    // Parsed aside first, so a bad run leaves the stored version whole. Only ASCII digits count:
    // a digit of another script is not a number the version could ever have been written with.
    std::array<int32_t, 4> parsed{};
    std::size_t place = 0;
    std::size_t i = 0;
    while (i < value.size() && place < parsed.size()) {
        if (value[i] < '0' || value[i] > '9') {
            // A minus sign is skipped like other separators, so "1.-2" reads as 1.2.0.0.
            ++i;
            continue;
        }
        int64_t number = 0;
        for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
            number = number * 10 + (value[i] - '0');
            // Tested after each digit, while the 64-bit number still has room: 2147483647 passes,
            // 2147483648 throws at its last digit.
            if (number > std::numeric_limits<int32_t>::max()) {
                throw engine::OverflowException("Value was either too large or too small for an Int32.");
            }
        }
        parsed[place++] = static_cast<int32_t>(number);
    }
    codeVersion = parsed;
}

std::string NimboVersion::ToString() const {
    return std::to_string(codeVersion[0]) + "." + std::to_string(codeVersion[1]) + "." +
           std::to_string(codeVersion[2]) + "." + std::to_string(codeVersion[3]);
}

std::size_t NimboVersion::GetHashCode() const {
    std::size_t hash = 17;
    for (int32_t place : codeVersion) hash = hash * 31 + std::hash<int32_t>{}(place);
    return hash;
}

NimboVersion& NimboVersion::operator++() {
    // There is no carry into the build: 1.2.3.2147483647 becomes 1.2.3.-2147483648.
    codeVersion[3] = engine::math::WrapAdd<int32_t>(codeVersion[3], 1);
    return *this;
}
