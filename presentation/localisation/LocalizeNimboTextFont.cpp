/*
 * Finds a label on the same object if none was assigned, then copies the current font and material
 * from the Localization instance to it.
 */
#include "presentation/localisation/LocalizeNimboTextFont.h"

#include "presentation/localisation/Localization.h"

namespace Lexicana {

void LocalizeNimboTextFont::OnEnable() {
    if (!text) text = GetComponent<engine::ui::Text>();
    SetFont();
}

void LocalizeNimboTextFont::SetFont() {
    engine::ui::Text* label = text.get();
    const Localization* settings = Localization::Instance();
    if (label == nullptr || settings == nullptr) return;
    label->SetFont(settings->CurrentTMPFont);
    // A language without a material pack leaves the label's material as it is.
    if (settings->CurrentFontMaterial)
        label->SetMaterial(settings->CurrentFontMaterial->GetMaterial(MaterialId));
}

}  // namespace Lexicana
