#pragma once

#include <string>
#include <vector>

#include "engine/runtime/Ref.h"
#include "engine/runtime/Template.h"
#include "qa/cheats/CheatMethodInfo.h"
#include "qa/cheats/CheatsUISection.h"

namespace engine::ui {
class Button;
class InputField;
}  // namespace engine::ui

namespace DuvorOvudoreva::Cheats {

// Lists the registered cheats by class and runs one with the arguments a tester types.
class GodModeMethodsCheatsUISection : public CheatsUISection {
public:
    engine::Template classRowTemplate;   // a button whose first child is its label
    engine::Template methodRowTemplate;  // carries a MethodUIElement
    engine::Ref<engine::GameObject> methodsContent;
    engine::Ref<engine::ui::InputField> filterText;
    engine::Ref<engine::ui::Button> filterClear;
    engine::Ref<engine::ui::Button> returnFromClass;

    static inline std::vector<CheatMethodInfo> methods;
    std::vector<std::string> Class;
    int OnClass = -1;

    void AddAllClasses();
    void OnOpenClass(int index);
    void OnChangeFilter(const std::string& value);
    void OnClearFilter();
    void OnReturnButtonClick();
    void OnCancelButtonClick();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void ClearList();
    void AddMethodRow(const CheatMethodInfo& method);
    void SetReturnLabel(const std::string& text, bool interactable);
};

}  // namespace DuvorOvudoreva::Cheats
