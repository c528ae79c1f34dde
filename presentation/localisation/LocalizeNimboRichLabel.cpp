/*
 * Gives the label its rich font and material first, then the text; a null label is ignored.
 */
#include "presentation/localisation/LocalizeNimboRichLabel.h"

namespace Lexicana {

void LocalizeNimboRichLabel::SetText(engine::ui::Text* label, const std::string& value, bool fallbackText) {
    if (label == nullptr) return;
    ApplyRichFont(label, MaterialId, fallbackText);
    label->SetText(value);
}

}  // namespace Lexicana
