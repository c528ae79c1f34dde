/*
 * Fills a drop-down with the supported languages and keeps its value and the selected language in
 * step both ways. A choice goes through OnValueChanged to SelectLanguage, and a change made
 * elsewhere comes back through OnLocalize. Awake binds the handler before subscribing, because
 * subscribing runs OnLocalize at once, which attaches it.
 */
#include "presentation/localisation/LanguageDropdown.h"

#include "presentation/localisation/Localization.h"

namespace Lexicana {

void LanguageDropdown::Awake() {
    if (!dropdown) dropdown = GetComponent<engine::ui::Dropdown>();
    handler_ = engine::Delegate<void(int)>::Bind<&LanguageDropdown::OnValueChanged>(this);
    CreateDropdown();
    if (Localization* settings = Localization::Instance()) settings->AddOnLocalizeEvent(this);
}

void LanguageDropdown::CreateDropdown() {
    engine::ui::Dropdown* list = dropdown.get();
    const Localization* settings = Localization::Instance();
    if (list == nullptr || settings == nullptr) return;
    list->ClearOptions();
    list->AddOptions(settings->EnglishLanguageNames());
    list->SetValueWithoutNotify(-1);
    list->SetValueWithoutNotify(settings->SelectedLanguageIndex());
    list->RefreshShownValue();
}

void LanguageDropdown::OnLocalize() {
    engine::ui::Dropdown* list = dropdown.get();
    const Localization* settings = Localization::Instance();
    if (list == nullptr || settings == nullptr) return;
    // Detached while the value is set, so that this refresh is not taken for a user's choice.
    list->onValueChanged.RemoveListener(handler_);
    list->SetValue(settings->SelectedLanguageIndex());
    list->onValueChanged.AddListener(handler_);
}

void LanguageDropdown::OnValueChanged(int position) {
    Localization* settings = Localization::Instance();
    if (settings == nullptr) return;
    // Options list the supported languages in order, so a position is a place in that list.
    const auto& supported = settings->SupportedLanguages();
    // An empty list means every language is supported, so the position is the index itself.
    if (supported.empty()) {
        settings->SelectLanguage(position);
    } else if (position >= 0 && static_cast<size_t>(position) < supported.size()) {
        settings->SelectLanguage(supported[static_cast<size_t>(position)]);
    }
}

}  // namespace Lexicana
