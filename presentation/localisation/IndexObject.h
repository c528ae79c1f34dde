#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/JsonUtility.h"
#include "engine/base/StringHash.h"

// All text keys and all language definitions of the localisation. A key's position is its index
// in every language's texts and in the parameter rows; a definition's position is its language
// index. As an asset: data/Lexicana/Index.json.
namespace Lexicana {

class IndexObject {
public:
    static constexpr std::string_view KeyNotFound = "[{0}]";

    struct LanguageDefinition {
        std::string languageCode;  // one or more codes separated by ","; the first is the canonical one
        std::string languageEnName;
        std::string languageOrig;
        std::string languageDirection;  // "ltr" or "rtl"
        std::string fontTTF;            // project path of the plain font
        std::string fontTMP;            // project path of the rich-text font

        LanguageDefinition() = default;
        explicit LanguageDefinition(std::string code) : languageCode(std::move(code)) {}
        LanguageDefinition(std::string code, std::string enName, std::string origName, std::string direction,
                           std::string ttf, std::string tmp)
            : languageCode(std::move(code)),
              languageEnName(std::move(enName)),
              languageOrig(std::move(origName)),
              languageDirection(std::move(direction)),
              fontTTF(std::move(ttf)),
              fontTMP(std::move(tmp)) {}
    };

    std::vector<std::string> Keys;
    std::vector<LanguageDefinition> Language;

    bool KeyExist(std::string_view key) const { return IndexOf(key).has_value(); }
    // The key's position, or nothing. Exact, case-sensitive.
    std::optional<int32_t> IndexOf(std::string_view key) const {
        const int32_t position = PositionOf(key);
        return position >= 0 ? std::optional<int32_t>(position) : std::nullopt;
    }
    // The same as a plain number, -1 for a key the index lacks (what every text look-up asks).
    int32_t PositionOf(std::string_view key) const;
    // Where a caller that looks the same key up again and again found it last: a label on every
    // language change. It holds only while the keys are the ones it was found among.
    struct KeyHint {
        int32_t position = -1;
        uint64_t keys = 0;
    };
    // The same answer as above; with a hint that still holds, one comparison of the key.
    int32_t PositionOf(std::string_view key, KeyHint& hint) const;
    // The key at the position; empty past the end.
    std::string GetKey(int32_t index) const;

    // The key's text in the selected language, else the fallback language's (with the warning),
    // else "[key]". With fallbackOnly the fallback language's text even where the selected one
    // has a text. `fromFallback` tells whether the text came from the fallback language.
    std::string GetText(std::string_view key, bool fallbackOnly, bool* fromFallback = nullptr) const;
    // The same for the key at a known position, read in place: null where GetText answers "[key]".
    const std::string* TextAt(int32_t index, std::string_view key, bool fallbackOnly,
                              bool* fromFallback = nullptr) const;

    // The key's parameter row (null for a key the index lacks), and one value of it.
    const std::vector<std::string>* GetParameters(std::string_view key) const;
    std::optional<std::string> GetParameter(std::string_view key, std::string_view keyParameter) const;

    // A carriage return or line feed alone, or the platform's line break.
    static bool IsLineBreak(std::string_view text);

    // Per supported index in its order (every definition when `supported` is empty).
    std::vector<std::string> EnglishLanguageNames(const std::vector<int32_t>& supported) const;
    std::vector<std::string> LocalizedLanguageNames(const std::vector<int32_t>& supported) const;
    std::vector<std::string> LanguageCodes(const std::vector<int32_t>& supported) const;

    // Builders for the import tooling.
    void AddLanguage();
    void AddLanguage(std::string isoCode);
    void AddLanguage(std::string isoCode, std::string name, std::string origName,
                     std::string languageDirection, std::string fontTTF, std::string fontTMP);
    // Appends the key; logs "Key <key> already exist" and answers false when present.
    bool AddKey(const std::string& key);

private:
    template <class Field>
    std::vector<std::string> Names(const std::vector<int32_t>& supported, Field field) const;

    // Rebuilt whenever Keys has changed size since the last look-up; Keys is only grown by AddKey
    // or replaced whole by a load.
    mutable engine::StringMap<int32_t> keyIndex_;
    mutable size_t indexedCount_ = static_cast<size_t>(-1);
    mutable const std::string* indexedFirst_ = nullptr;
    // Which keys the table was built from, unique among every build of every index.
    mutable uint64_t indexedKeys_ = 0;
};
ENGINE_RECORD(IndexObject::LanguageDefinition, languageCode, languageEnName, languageOrig, languageDirection,
              fontTTF, fontTMP)
ENGINE_RECORD(IndexObject, Keys, Language)

}  // namespace Lexicana
