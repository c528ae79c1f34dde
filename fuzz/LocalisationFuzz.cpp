// Feeds arbitrary text to the look-up and substitution of localised texts, as a key and as a
// text, with the rest of the input as arguments, over a small language whose keys refer to each
// other and to themselves. It may not crash or hang; a text without a form comes back as it is,
// and no text grows past the size cap by more than one replacement.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/base/Debug.h"
#include "engine/storage/Resources.h"
#include "fuzz/FuzzCheck.h"
#include "presentation/localisation/Localization.h"

using Lexicana::Localization;

namespace {

// key, English text
const char* const kRows[][2] = {
    {"GREETING", "Hello"},
    {"SELF", "ab{%SELF}{%SELF}{%SELF}{%SELF}{%SELF}{%SELF}"},
    {"PING", "{%PONG}{%PONG}"},
    {"PONG", "{%PING}x{$1}"},
    {"ARGS", "{$1} and {$2} of {0}"},
    {"HALF", "{%GREE"},
    {"JOINED", "{%HALF}TING}!"},
};

void WriteLanguage() {
    const auto assets = fuzz::Folder() / "assets";
    std::filesystem::create_directories(assets / "Lexicana");
    nlohmann::json index{{"Keys", nlohmann::json::array()}, {"Language", nlohmann::json::array()}};
    nlohmann::json values = nlohmann::json::array();
    for (const auto& row : kRows) {
        index["Keys"].push_back(row[0]);
        values.push_back(row[1]);
    }
    index["Language"].push_back({{"languageCode", "en"},
                                 {"languageEnName", "English"},
                                 {"languageOrig", "English"},
                                 {"languageDirection", "ltr"}});
    std::ofstream(assets / "Lexicana" / "Index.json") << index.dump();
    std::ofstream(assets / "Lexicana" / "language_en.json") << nlohmann::json{
        {"index", 0},
        {"languageCode", "en"},
        {"language", "English"},
        {"languageOrig", "English"},
        {"languageDirection", "ltr"},
        {"Values", values}}.dump();
    std::ofstream(assets / "Localization.json") << nlohmann::json{
        {"customDocument", nlohmann::json::array()},
        {"indexLanguage", "Lexicana/Index"},
        {"fallbackLanguageObject", "Lexicana/language_en"},
        {"supportedLanguages", nlohmann::json::array()},
        {"selectedLanguage", 0},
        {"fallbackLanguage", 0}}.dump();
    engine::Resources::ResetForTests();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Debug::logEnabled = false;
    static const bool written = (WriteLanguage(), true);
    (void)written;
    const std::string all(fuzz::Text(data, size));
    // The text, then arguments, separated by NUL bytes.
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t nul; (nul = all.find('\0', start)) != std::string::npos; start = nul + 1)
        parts.push_back(all.substr(start, nul - start));
    parts.push_back(all.substr(start));
    const std::string text = parts.front();
    Lexicana::LocalizationValues arguments;
    size_t longest = 0;
    for (size_t i = 1; i < parts.size(); ++i) {
        arguments.emplace_back(parts[i]);
        longest = std::max(longest, parts[i].size());
    }

    fuzz::Check(Localization::HasInstance() && Localization::Instance()->IsConfigured(),
                "the language is loaded");
    const size_t cap = std::max(Localization::MaxSubstitutedBytes, 16 * text.size());
    // Past the cap by at most one replacement: a key's text (the longest is short) or an
    // argument, or a bracketed name, no longer than the text.
    const size_t bound = cap + std::max(longest, text.size()) + 64;
    const std::string out = Localization::SubstituteVariables(text, arguments);
    if (text.find('{') == std::string::npos) fuzz::Check(out == text, "plain text unchanged");
    fuzz::Check(out.size() <= bound, "substitution bounded");
    // The text as a key: a known key gives its text substituted, an unknown one its name.
    fuzz::Check(Localization::Get(text, arguments).size() <= bound, "look-up bounded");
    (void)Localization::GetFormat(text, arguments);
    (void)Localization::GetFormat("ARGS", arguments);
    return 0;
}
