#pragma once

#include <optional>
#include <string>

#include "core/save/PersistentTypeData.h"
#include "engine/base/DateTime.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"

class VariableBase;

namespace engine::ui {
class Button;
class InputField;
class Text;
class Toggle;
}  // namespace engine::ui

namespace DuvorOvudoreva::Cheats {

// One saved variable in the editor: its value in a widget for its type, its default, a tick
// for a pending change, and copy and paste buttons.
class VariableUIElement : public engine::MonoBehaviour {
public:
    using TypeData = PersistentTypeData::TypeData;

    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::ui::Text> description;
    engine::Ref<engine::ui::Button> rowButton;
    // Plain types.
    engine::Ref<engine::GameObject> NoBool;
    engine::Ref<engine::ui::InputField> valueField;
    engine::Ref<engine::ui::Text> defaultLabel;
    // Dates.
    engine::Ref<engine::GameObject> Date;
    engine::Ref<engine::ui::Button> dateButton;
    engine::Ref<engine::ui::Text> dateLabel;
    engine::Ref<engine::ui::Button> timeButton;
    engine::Ref<engine::ui::Text> timeLabel;
    engine::Ref<engine::ui::InputField> secondsField;
    engine::Ref<engine::ui::InputField> millisecondsField;
    engine::Ref<engine::ui::Text> dateDefaultLabel;
    // Flags.
    engine::Ref<engine::GameObject> Bool;
    engine::Ref<engine::ui::Toggle> boolValue;
    engine::Ref<engine::ui::Toggle> boolDefault;
    // The option panel and the pending tick.
    engine::Ref<engine::GameObject> Panel;
    engine::Ref<engine::ui::Toggle> selected;
    engine::Ref<engine::ui::Button> copyValueButton;
    engine::Ref<engine::ui::Button> pasteValueButton;
    engine::Ref<engine::ui::Button> copyDefaultButton;
    engine::Ref<engine::ui::Button> copyDateButton;
    engine::Ref<engine::ui::Button> pasteDateButton;

    TypeData varType = TypeData::String;
    std::string originalValue;
    std::string defaultValue;
    std::string idVariable;
    std::string collection;
    engine::DateTime date;

    static inline engine::Ref<VariableUIElement> LastPressed;

    void Initialize(const VariableBase& variable, bool collectionName,
                    const std::optional<std::string>& newValue);
    void AssignValue(const std::string& value, const std::string& defaultText);
    void markAsChanged(const std::string& text);
    void onValueChangedBool(bool on);
    void onValueChangedNoBool(const std::string& text);
    void onValueChangedDate();
    void onClickDate();
    void onClickTime();
    void onSelectedToSave(bool on);
    void OnClickOption();
    void OpenOption();
    void CloseOption();
    void OnClickCopyNoBooleanValue();
    void OnClickPasteNoBooleanValue();
    void OnClickCopyNoBooleanDefault();
    void OnClickCopyDateValue();
    void OnClickPasteDateValue();

    // What the date widgets hold, in the store's date form; none when they do not make a date.
    std::optional<std::string> DateWidgetsText() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void ShowDate(const engine::DateTime& when);
};

}  // namespace DuvorOvudoreva::Cheats
