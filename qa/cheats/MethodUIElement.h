#pragma once

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Template.h"
#include "qa/cheats/CheatMethodInfo.h"

namespace engine::ui {
class Button;
class InputField;
class Text;
class Toggle;
}  // namespace engine::ui

namespace DuvorOvudoreva::Cheats {

// One parameter of a cheat: a toggle for a flag, a text field for numbers and texts.
class ParameterUIElement : public engine::MonoBehaviour {
public:
    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::ui::InputField> noBoolParameter;
    engine::Ref<engine::ui::Toggle> boolParameter;

    std::string type;
    bool isBool = false;

    void Initialize(const std::string& typeName, const std::string& name);
    void ResetValues();
    std::string GetStringValue() const;
    // The typed value; empty for no type, another type, or a text that does not read as it.
    std::any GetObjectValue() const;
    // Whether the runner can make an argument of it (a flag, a text, or a number that reads).
    bool HasValue() const;
};

// A cheat's row: its name and description, and an option panel with its parameters and Apply.
class MethodUIElement : public engine::MonoBehaviour {
public:
    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::ui::Text> description;
    engine::Template parameterTemplate;
    engine::Ref<engine::ui::Button> Apply;
    engine::Ref<engine::ui::Button> rowButton;
    engine::Ref<engine::GameObject> ExtraPanel;
    engine::Ref<engine::GameObject> MethodsContainer;

    CheatMethodInfo cheat;
    std::vector<engine::Ref<ParameterUIElement>> Parameters;
    // Where a run that could not be made is reported (the section's result line).
    std::function<void(const std::string&)> onReport;

    static inline engine::Ref<MethodUIElement> LastPressed;

    void Initialize(const CheatMethodInfo& method);
    void OnClickOption();
    void OpenOption();
    void CloseOption();
    void OnCancel();
    void OnSave();
    void OnImportantChanged(bool value);

protected:
    void Awake() override;
    void OnDestroy() override;
};

// A placeholder component kept for layouts that carry it: it does nothing.
class MethodsUIElement : public engine::MonoBehaviour {
public:
    void Initialize(const CheatMethodInfo&) {}
};

}  // namespace DuvorOvudoreva::Cheats
