/*
 * Writes the text and then the plain font, each under its own flag; a missing label is logged with
 * its object's name.
 */
#include "presentation/localisation/LocalizedText.h"

#include "engine/base/Debug.h"
#include "engine/runtime/GameObject.h"

namespace Lexicana {

void LocalizedText::SetText(engine::ui::Text* label, std::string value, bool fallbackText) {
    if (label == nullptr) {
        engine::Debug::LogWarning("Missing Text Component on " + gameObject()->name(), gameObject());
        return;
    }
    if (textApply) label->SetText(std::move(value));
    if (fontApply) {
        // Without a Localization instance the label keeps its font, though the text is already
        // set.
        const Localization* settings = Localization::Instance();
        if (settings != nullptr)
            label->SetFont(fallbackText ? settings->FallbackFont.shared() : settings->CurrentFont);
    }
}

}  // namespace Lexicana
