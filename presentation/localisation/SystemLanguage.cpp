/*
 * Turns a language's English name into its SystemLanguage value by walking a fixed table of text
 * and value pairs. The table is a compile-time constant, so a lookup allocates nothing and leaves
 * no state behind.
 */
#include "presentation/localisation/SystemLanguage.h"

#include <array>
#include <utility>

namespace Lexicana {

// The match is exact, case included: "French" gives L::French, while "french" or "French " gives
// nothing.
std::optional<SystemLanguage> ParseSystemLanguage(std::string_view name) {
    using L = SystemLanguage;
    // The count must stay in step with the rows: a 44th row fails to compile, but a missing one
    // leaves a blank pair at the end, whose empty text would match an empty name.
    static constexpr std::array<std::pair<std::string_view, L>, 43> kNames{{
        {"Afrikaans", L::Afrikaans},
        {"Arabic", L::Arabic},
        {"Basque", L::Basque},
        {"Belarusian", L::Belarusian},
        {"Bulgarian", L::Bulgarian},
        {"Catalan", L::Catalan},
        {"Chinese", L::Chinese},
        {"Czech", L::Czech},
        {"Danish", L::Danish},
        {"Dutch", L::Dutch},
        {"English", L::English},
        {"Estonian", L::Estonian},
        {"Faroese", L::Faroese},
        {"Finnish", L::Finnish},
        {"French", L::French},
        {"German", L::German},
        {"Greek", L::Greek},
        {"Hebrew", L::Hebrew},
        {"Hungarian", L::Hungarian},
        {"Icelandic", L::Icelandic},
        {"Indonesian", L::Indonesian},
        {"Italian", L::Italian},
        {"Japanese", L::Japanese},
        {"Korean", L::Korean},
        {"Latvian", L::Latvian},
        {"Lithuanian", L::Lithuanian},
        {"Norwegian", L::Norwegian},
        {"Polish", L::Polish},
        {"Portuguese", L::Portuguese},
        {"Romanian", L::Romanian},
        {"Russian", L::Russian},
        {"SerboCroatian", L::SerboCroatian},
        {"Slovak", L::Slovak},
        {"Slovenian", L::Slovenian},
        {"Spanish", L::Spanish},
        {"Swedish", L::Swedish},
        {"Thai", L::Thai},
        {"Turkish", L::Turkish},
        {"Ukrainian", L::Ukrainian},
        {"Vietnamese", L::Vietnamese},
        {"ChineseSimplified", L::ChineseSimplified},
        {"ChineseTraditional", L::ChineseTraditional},
        {"Unknown", L::Unknown},
    }};
    for (const auto& [text, member] : kNames)
        if (text == name) return member;
    // "Unknown" has a row of its own, so that text gives L::Unknown, while text outside the table
    // gives nullopt.
    return std::nullopt;
}

}  // namespace Lexicana
