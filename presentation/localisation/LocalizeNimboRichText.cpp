/*
 * Sets the rich font and material before moving the text into the label; a null label is skipped.
 */
#include "presentation/localisation/LocalizeNimboRichText.h"

namespace Lexicana {

void LocalizeNimboRichText::SetText(engine::ui::Text* label, std::string value, bool fallbackText) {
    if (label == nullptr) return;
    ApplyRichFont(label, MaterialId, fallbackText);
    label->SetText(std::move(value));
}

}  // namespace Lexicana
