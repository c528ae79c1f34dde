/*
 * Tints a flag image by whether its language is the selected one, and selects that language on a
 * tap. Awake subscribes to language changes and OnEnable draws; Select only asks Localization, and
 * the redraw comes back through the event.
 */
#include "presentation/localisation/LanguageButton.h"

#include "engine/base/Debug.h"
#include "presentation/localisation/Localization.h"

namespace Lexicana {

void LanguageButton::Awake() {
    if (!flag) flag = GetComponent<engine::ui::Image>();
    if (Localization* settings = Localization::Instance()) settings->AddOnLocalizeEvent(this);
}

void LanguageButton::OnEnable() { Draw(); }

void LanguageButton::Draw() {
    engine::ui::Image* image = flag.get();
    const Localization* settings = Localization::Instance();
    if (image == nullptr || settings == nullptr) return;
    const auto& codes = Localization::languagesCodes();
    auto it = codes.find(language);
    if (it == codes.end()) {
        // A button for a language the index does not define is a set-up mistake; show it off.
        engine::Debug::LogError(
            "Lexicana: the language button's code \"" + language + "\" is not in the index", this);
        image->SetColor(notActive);
        return;
    }
    // Indices are compared rather than codes, so every code of one definition matches: with
    // "es,es-ES" at place 2, a button for either is active while 2 is selected.
    image->SetColor(it->second == settings->SelectedLanguage() ? isActive : notActive);
}

void LanguageButton::OnPointerClick(engine::ui::PointerEventData&) { Select(); }

void LanguageButton::Select() {
    if (Localization* settings = Localization::Instance())
        settings->SelectLanguage(std::string_view(language));
}

}  // namespace Lexicana
