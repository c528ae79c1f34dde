#include "presentation/localisation/LanguageObject.h"

#include <unordered_set>

#include "engine/base/Text.h"

namespace Lexicana {

const std::string* LanguageObject::GetText(int32_t position) const {
    // A list shorter than the keys reads as empty texts there, so the fallback takes over.
    if (position < 0 || static_cast<size_t>(position) >= Values.size()) return nullptr;
    const std::string& text = Values[static_cast<size_t>(position)];
    return text.empty() ? nullptr : &text;
}

std::string LanguageObject::GetAllTexts() const {
    std::string all;
    for (const auto& v : Values) all += v;
    return all;
}

std::string LanguageObject::GetAllCharacters() const {
    std::unordered_set<char32_t> seen;
    std::string out;
    for (char32_t c : engine::text::DecodeUtf8(GetAllTexts()))
        if (seen.insert(c).second) out += engine::text::EncodeUtf8(c);
    return out;
}

}  // namespace Lexicana
