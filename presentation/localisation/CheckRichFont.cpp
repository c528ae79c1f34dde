/*
 * Finds the characters of a text that a font's asset does not list as covered. FindMissingChars
 * decodes the text to code points and asks the asset once for each distinct one; it is static and
 * reads no state of the component.
 */
#include "presentation/localisation/CheckRichFont.h"

#include <unordered_set>

#include "engine/base/Debug.h"
#include "engine/base/Text.h"
#include "presentation/localisation/FontAsset.h"

namespace Lexicana {

std::string CheckRichFont::FindMissingChars(std::string_view chars,
                                            const std::shared_ptr<engine::ui::Font>& font) {
    const auto* asset = FontAsset::Of(font.get());
    std::unordered_set<char32_t> seen;
    std::string missing;
    for (char32_t c : engine::text::DecodeUtf8(chars)) {
        // The set takes every character, covered or not, so a repeat is tested only once: "abab"
        // with only b uncovered gives "b".
        if (!seen.insert(c).second) continue;
        // A font with no asset behind it counts as covering nothing.
        if (asset == nullptr || !asset->HasCharacter(c)) missing += engine::text::EncodeUtf8(c);
    }
    return missing;
}

void CheckRichFont::Start() {
    for (auto* list : {&missingCharsCN, &missingCharsJP, &missingCharsKO, &missingCharsORG, &missingCharsRU,
                       &missingCharsTH, &missingCharsVT})
        list->clear();
    engine::Debug::Log("China: " + missingCharsCN);
    engine::Debug::Log("Japan: " + missingCharsJP);
    engine::Debug::Log("Korean: " + missingCharsKO);
    engine::Debug::Log("Original: " + missingCharsORG);
    engine::Debug::Log("Russian: " + missingCharsRU);
    engine::Debug::Log("Thai: " + missingCharsTH);
    engine::Debug::Log("Vietnamese: " + missingCharsVT);
}

}  // namespace Lexicana
