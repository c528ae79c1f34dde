#pragma once

#include <string_view>

#include "engine/runtime/MonoBehaviour.h"
#include "presentation/localisation/ILocalize.h"

// Kept for scenes that still carry it: the selection saves itself, so this does nothing.
namespace Lexicana {

class SaveLanguagePreference : public engine::MonoBehaviour, public ILocalize {
public:
    static constexpr std::string_view preferenceKey = "Lexicana.SelectedLanguage";
    void OnLocalize() override {}
    void Start() override {}
};

}  // namespace Lexicana
