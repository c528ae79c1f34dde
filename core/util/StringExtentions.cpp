/*
 * Builds text for display and logs, and packs a list of bit positions into one big integer. The
 * enum form of SetColor gets its name from ColorName and then uses the text form, and both list
 * printers share ListText, differing only in how one element is rendered. Nothing is kept between
 * calls.
 */
#include "core/util/StringExtentions.h"

#include <array>

#include "engine/runtime/GameObject.h"
#include "engine/ui/PointerEventData.h"

namespace {

// ColorName indexes this table with the number behind a Colors value, so the order here must
// follow that enum.
constexpr std::array<std::string_view, 21> kColorNames{
    "aqua",  "black",  "blue",      "brown",  "cyan",    "darkblue", "fuchsia",
    "green", "grey",   "lightblue", "lime",   "magenta", "maroon",   "navy",
    "olive", "purple", "red",       "silver", "teal",    "white",    "yellow"};

template <class T, class Render>
std::string ListText(const std::vector<T>& list, Render render) {
    // Without this case the opening and closing parts would meet as "List: {  }", with two spaces.
    if (list.empty()) return "List: { }";
    std::string text = "List: { ";
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) text += " , ";
        text += render(list[i]);
    }
    return text + " }";
}

}  // namespace

std::string ColorName(Colors color) {
    const auto index = static_cast<int32_t>(color);
    // A value outside the table comes back as its number, so 21 gives "21" and SetColor then
    // writes "<color=21>".
    if (index >= 0 && index < static_cast<int32_t>(kColorNames.size())) {
        return std::string(kColorNames[static_cast<std::size_t>(index)]);
    }
    return std::to_string(index);
}

std::string StringExtentions::SetColor(std::string_view inputText, std::string_view color) {
    std::string text = "<color=";
    text += color;
    text += '>';
    text += inputText;
    text += "</color>";
    return text;
}

std::string StringExtentions::SetColor(std::string_view inputText, Colors color) {
    return SetColor(inputText, ColorName(color));
}

std::string StringExtentions::ExtededToString(const std::vector<int32_t>& list) {
    return ListText(list, [](int32_t value) { return std::to_string(value); });
}

std::string StringExtentions::ExtendedToString(const std::vector<engine::ui::RaycastResult>& list) {
    return ListText(list, [](const engine::ui::RaycastResult& hit) {
        return std::string("GameObject: ") +
               (hit.gameObject != nullptr ? hit.gameObject->name() : std::string("null"));
    });
}

engine::BigInteger StringExtentions::SumValues(const std::vector<int32_t>& list) {
    engine::BigInteger sum;
    // Added rather than or-ed, so {0, 2, 2} gives 1 + 4 + 4 = 9, not 5.
    for (int32_t value : list) sum += engine::BigInteger::Pow2(value);
    return sum;
}
