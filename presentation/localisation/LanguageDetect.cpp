/*
 * Works out the device's language from a setting or the environment and matches it against
 * locale-named folders of a JSON asset. DeviceLocale gives both public methods one parsed locale;
 * GetISODevice joins its parts, while GetISODetected tries the folders from the most specific to
 * the plain one and returns the first string found. Both fall back to "en".
 */
#include "presentation/localisation/LanguageDetect.h"

#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/base/Debug.h"
#include "engine/storage/Resources.h"
#include "engine/storage/Settings.h"
#include "engine/storage/TextAsset.h"

namespace Lexicana {

namespace {

struct Locale {
    std::string language;
    std::string country;
};

// "es_ES.UTF-8@euro", "es-ES" or "es" -> {es, ES}; nothing for "", "C" and "POSIX".
std::optional<Locale> ParseLocale(std::string_view text) {
    text = text.substr(0, text.find_first_of(".@"));
    if (text.empty() || text == "C" || text == "POSIX") return std::nullopt;
    const auto separator = text.find_first_of("_-");
    Locale locale;
    locale.language = std::string(text.substr(0, separator));
    if (separator != std::string_view::npos) locale.country = std::string(text.substr(separator + 1));
    if (locale.language.empty()) return std::nullopt;
    return locale;
}

std::optional<Locale> DeviceLocale() {
    if (auto configured = ParseLocale(engine::Settings::GetString("device.locale", ""))) return configured;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // The first variable that is not empty decides, even if it parses to nothing: LC_ALL=C
        // ends the search without a locale, whatever LANG holds.
        if (value != nullptr && *value != '\0') return ParseLocale(value);
    }
    return std::nullopt;
}

}  // namespace

std::string LanguageDetect::GetISODevice() {
    const auto locale = DeviceLocale();
    if (!locale) {
        engine::Debug::Log("locale null");
        return "en";
    }
    return locale->language + "-" + locale->country;
}

std::string LanguageDetect::GetISODetected() {
    const auto asset = engine::Resources::Load<engine::TextAsset>("AndroidResources/strings");
    // With exceptions turned off, malformed JSON becomes a discarded value, which is no object and
    // so ends in "en" like a missing asset.
    const auto resources = asset ? nlohmann::json::parse(asset->text, nullptr, false) : nlohmann::json();
    if (!resources.is_object()) {
        engine::Debug::Log("Null res");
        return "en";
    }
    std::vector<std::string> folders;
    if (const auto locale = DeviceLocale()) {
        if (!locale->country.empty())
            folders.push_back("values-" + locale->language + "-r" + locale->country);
        folders.push_back("values-" + locale->language);
    }
    folders.emplace_back("values");
    for (const auto& folder : folders) {
        auto it = resources.find(folder);
        // A folder without the string is passed over, so es-ES can still get it from "values-es".
        if (it == resources.end() || !it->is_object()) continue;
        auto value = it->find("iso_language_code");
        if (value != it->end() && value->is_string()) return value->get<std::string>();
    }
    engine::Debug::Log("Null res");
    return "en";
}

}  // namespace Lexicana
