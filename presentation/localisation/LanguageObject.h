#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/JsonUtility.h"

// The texts of one language, one per key in the order of the index's keys. As an asset:
// data/Lexicana/language_<whole code text>.json.
namespace Lexicana {

class LanguageObject {
public:
    int32_t index = 0;
    std::string languageCode;
    std::string language;
    std::string languageOrig;
    std::string languageDirection;
    std::string fontTTF;
    std::string fontTMP;
    std::vector<std::string> Values;

    LanguageObject() = default;
    explicit LanguageObject(std::string languageName) : language(std::move(languageName)) {}

    // The text at the position; nothing when it is empty or past the end.
    const std::string* GetText(int32_t position) const;
    void addText(std::string text) { Values.push_back(std::move(text)); }
    std::string GetAllTexts() const;
    const std::vector<std::string>& GetAllTextsList() const { return Values; }
    // The distinct characters of all texts, in first-seen order.
    std::string GetAllCharacters() const;
};
ENGINE_RECORD(LanguageObject, index, languageCode, language, languageOrig, languageDirection, fontTTF,
              fontTMP, Values)

}  // namespace Lexicana
