#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/util/Colors.h"
#include "engine/base/BigInteger.h"

namespace engine::ui {
struct RaycastResult;
}  // namespace engine::ui

class StringExtentions {
public:
    // "<color=" + color + ">" + inputText + "</color>".
    static std::string SetColor(std::string_view inputText, std::string_view color);
    static std::string SetColor(std::string_view inputText, Colors color);

    // "List: { 1 , 2 , 3 }"; an empty list gives "List: { }".
    static std::string ExtededToString(const std::vector<int32_t>& list);
    // The same list form, one "GameObject: <name>" per hit ("GameObject: null" for a hit
    // without an object).
    static std::string ExtendedToString(const std::vector<engine::ui::RaycastResult>& list);

    // The sum of 2 to the power of each number: the bit set of the listed positions (a repeated
    // number counts twice). A negative or absurdly large number is an
    // ArgumentOutOfRangeException.
    static engine::BigInteger SumValues(const std::vector<int32_t>& list);
};
