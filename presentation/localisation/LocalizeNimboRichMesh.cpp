/*
 * Sets the rich font and material, then the text, and does nothing when the label is null.
 */
#include "presentation/localisation/LocalizeNimboRichMesh.h"

namespace Lexicana {

void LocalizeNimboRichMesh::SetText(engine::ui::Text* label, const std::string& value, bool fallbackText) {
    if (label == nullptr) return;
    ApplyRichFont(label, MaterialId, fallbackText);
    label->SetText(value);
}

}  // namespace Lexicana
