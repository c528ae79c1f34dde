/*
 * Registers for language changes in Start; OnLocalize then writes the key's text and adjusts the
 * alignment.
 */
#include "presentation/localisation/LocalizedTextMesh.h"

#include "presentation/localisation/Localization.h"
#include "presentation/localisation/LocalizedTextComponent.h"

namespace Lexicana {

void LocalizedTextMesh::Start() {
    if (!text) Reset();
    if (Localization* settings = Localization::Instance()) settings->AddOnLocalizeEvent(this);
}

void LocalizedTextMesh::OnLocalize() {
    engine::ui::Text* label = text.get();
    if (label == nullptr) return;
    label->SetText(Localization::Get(key));
    if (const Localization* settings = Localization::Instance()) {
        // Repeated calls do not flip back and forth: under right-to-left UpperLeft becomes
        // UpperRight, which no longer counts as opposite.
        if (IsOppositeDirection(label->alignment(), settings->SelectedLanguageDirection()))
            label->SetAlignment(MirrorAlignment(label->alignment()));
    }
}

}  // namespace Lexicana
