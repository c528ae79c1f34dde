/*
 * Applies the font with its material and the text separately, each under its own flag.
 */
#include "presentation/localisation/LocalizedRichText.h"

namespace Lexicana {

void LocalizedRichText::SetText(engine::ui::Text* label, std::string value, bool fallbackText) {
    if (label == nullptr) return;
    if (fontApply) ApplyRichFont(label, MaterialId, fallbackText);
    if (textApply) label->SetText(std::move(value));
}

}  // namespace Lexicana
