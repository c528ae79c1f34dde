#pragma once

#include "engine/base/Delegate.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Dropdown.h"
#include "presentation/localisation/ILocalize.h"

// A drop-down list of the supported languages by English name; choosing one selects it.
namespace Lexicana {

class LanguageDropdown : public engine::MonoBehaviour, public ILocalize {
public:
    engine::Ref<engine::ui::Dropdown> dropdown;

    void CreateDropdown();
    void OnLocalize() override;

protected:
    void Awake() override;

private:
    void OnValueChanged(int position);
    engine::Delegate<void(int)> handler_;
};

}  // namespace Lexicana
