#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/MonoBehaviour.h"
#include "engine/ui/Font.h"

// Diagnostic: which characters of a text a font lacks (fonts of the localisation list the
// characters they cover; see FontAsset).
namespace Lexicana {

class CheckRichFont : public engine::MonoBehaviour {
public:
    std::shared_ptr<engine::ui::Font> fontCN, fontJP, fontKO, fontORG, fontRU, fontTH, fontVT;
    std::shared_ptr<engine::ui::Font> tempFont;
    std::string missingCharsCN, missingCharsJP, missingCharsKO, missingCharsORG, missingCharsRU,
        missingCharsTH, missingCharsVT;

    // The characters of `chars` the font has no glyph for, each once, in first-seen order. A font
    // that lists no characters covers none.
    static std::string FindMissingChars(std::string_view chars,
                                        const std::shared_ptr<engine::ui::Font>& font);

protected:
    void Start() override;
};

}  // namespace Lexicana
