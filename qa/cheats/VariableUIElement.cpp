/*
 * Shows one saved variable with the editor that suits its type, and records the tester's edits as
 * pending instead of writing them to the store. Initialize copies what it needs from the variable
 * and fills the widgets silently. Later edits from the widgets, the pickers or the clipboard end
 * in markAsChanged, which ticks the row and passes the text to GodModeVarsCheatsUISection under
 * the variable's id. That class-wide list lets a rebuilt row show a pending text again.
 * LastPressed, shared by all rows, keeps track of the open panel.
 */
#include "qa/cheats/VariableUIElement.h"

#include <vector>

#include "core/save/SaveFormats.h"
#include "core/save/VariableBase.h"
#include "engine/base/Convert.h"
#include "engine/base/Debug.h"
#include "engine/base/Exceptions.h"
#include "engine/base/ResetRegistry.h"
#include "engine/base/Text.h"
#include "engine/runtime/GameObject.h"
#include "engine/services/Clipboard.h"
#include "engine/services/DateTimePicker.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "qa/cheats/GodModeVarsCheatsUISection.h"

namespace DuvorOvudoreva::Cheats {

namespace {

// Registers a callback that empties the shared LastPressed, which would otherwise outlive the rows
// it points to.
engine::AutoReset resetLastPressedVariable{engine::QualifiedTypeName<VariableUIElement>(),
                                           [] { VariableUIElement::LastPressed = nullptr; }};

using ContentType = engine::ui::InputField::ContentType;
using TypeData = PersistentTypeData::TypeData;

// A text that does not read as a flag counts as false.
bool ReadsTrue(const std::string& text) {
    bool value = false;
    return engine::Convert::TryParseBool(text, value) && value;
}

// A plain value read as its type and written back in the store's form; as it stands when it
// does not read (an empty default of a number, say), so the tester sees what is stored.
std::string Normalised(const std::string& text, TypeData type) {
    // The readers report a bad text by throwing, so the fallback sits in the catch. Flags, strings
    // and records pass through the default case unchanged.
    try {
        switch (type) {
            case TypeData::Int:
                return SaveFormats::ToText(SaveFormats::FromText<int32_t>(text));
            case TypeData::Float:
                return SaveFormats::ToText(SaveFormats::FromText<float>(text));
            case TypeData::Double:
                return SaveFormats::ToText(SaveFormats::FromText<double>(text));
            case TypeData::DateTime:
                return SaveFormats::FormatDate(SaveFormats::ParseDate(text));
            default:
                return text;
        }
    } catch (const std::exception&) {
        return text;
    }
}

// Keeps empty parts, so the result has one part more than there are separators: "2024-5-" gives
// three parts with the last one empty, and an empty text gives a single empty part. Callers rely
// on this when they check the number of parts.
std::vector<std::string> SplitOn(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == separator) {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

int32_t IntOr(const std::string& text, int32_t fallback) {
    int32_t v = 0;
    return engine::Convert::TryParseInt32(text, v) ? v : fallback;
}

// Silent on purpose: filling a field from code must not run the change handlers, which would mark
// the variable as pending.
void SetField(engine::ui::InputField* field, const std::string& text) {
    if (field) field->SetTextWithoutNotify(text);
}
void SetLabel(engine::ui::Text* label, const std::string& text) {
    if (label) label->SetText(text);
}
void Show(engine::GameObject* panel, bool on) {
    if (panel) panel->SetActive(on);
}

}  // namespace

void VariableUIElement::Awake() {
    using engine::Delegate;
    if (rowButton)
        rowButton->onClick.AddListener(Delegate<void()>::Bind<&VariableUIElement::OnClickOption>(this));
    if (boolValue)
        boolValue->onValueChanged.AddListener(
            Delegate<void(bool)>::Bind<&VariableUIElement::onValueChangedBool>(this));
    if (valueField)
        valueField->onValueChanged.AddListener(
            Delegate<void(const std::string&)>::Bind<&VariableUIElement::onValueChangedNoBool>(this));
    // Seconds and milliseconds share one handler that ignores the text it receives, because the
    // date is always put together from all the widgets.
    auto dateChanged =
        Delegate<void(const std::string&)>::Bind(this, [this](const std::string&) { onValueChangedDate(); });
    if (secondsField) secondsField->onValueChanged.AddListener(dateChanged);
    if (millisecondsField) millisecondsField->onValueChanged.AddListener(dateChanged);
    if (dateButton)
        dateButton->onClick.AddListener(Delegate<void()>::Bind<&VariableUIElement::onClickDate>(this));
    if (timeButton)
        timeButton->onClick.AddListener(Delegate<void()>::Bind<&VariableUIElement::onClickTime>(this));
    if (selected)
        selected->onValueChanged.AddListener(
            Delegate<void(bool)>::Bind<&VariableUIElement::onSelectedToSave>(this));
    if (copyValueButton)
        copyValueButton->onClick.AddListener(
            Delegate<void()>::Bind<&VariableUIElement::OnClickCopyNoBooleanValue>(this));
    if (pasteValueButton)
        pasteValueButton->onClick.AddListener(
            Delegate<void()>::Bind<&VariableUIElement::OnClickPasteNoBooleanValue>(this));
    if (copyDefaultButton)
        copyDefaultButton->onClick.AddListener(
            Delegate<void()>::Bind<&VariableUIElement::OnClickCopyNoBooleanDefault>(this));
    if (copyDateButton)
        copyDateButton->onClick.AddListener(
            Delegate<void()>::Bind<&VariableUIElement::OnClickCopyDateValue>(this));
    if (pasteDateButton)
        pasteDateButton->onClick.AddListener(
            Delegate<void()>::Bind<&VariableUIElement::OnClickPasteDateValue>(this));
}

// A row comes up collapsed whenever it is enabled.
void VariableUIElement::OnEnable() { Show(Panel.get(), false); }

void VariableUIElement::OnDestroy() {
    // Another row may be the open one, so the reference is cleared only when it points here.
    if (LastPressed.get() == this) LastPressed = nullptr;
}

// The value in newValue is a pending text from an earlier edit. It takes the place of the stored
// value in the editor, while originalValue keeps the stored one, which the heading shows and
// deselecting needs.
void VariableUIElement::Initialize(const VariableBase& variable, bool collectionName,
                                   const std::optional<std::string>& newValue) {
    // Set before the widgets are filled, since AssignValue chooses its format by varType.
    varType = variable.IdType();
    originalValue = variable.Value();
    defaultValue = variable.DefaultValue();
    idVariable = variable.StringIdVariable();
    collection = variable.NameCollection();

    std::string heading = collectionName ? variable.FullPath() : variable.NameVariable();
    // Dates are left out of the heading; other types show the stored value there, even while a
    // different one is pending.
    if (varType != TypeData::DateTime) heading += " (" + originalValue + ")";
    SetLabel(title.get(), heading);
    SetLabel(description.get(), variable.Description());
    // Ticked without notifying, as the change is already in the pending list.
    if (newValue && selected) {
        selected->SetIsOnWithoutNotify(true);
        selected->SetInteractable(true);
    }
    const std::string shown = newValue ? *newValue : originalValue;

    // Exactly one of the three editors is visible. Numbers, strings and records share the plain
    // text one.
    Show(Bool.get(), varType == TypeData::Bool);
    Show(Date.get(), varType == TypeData::DateTime);
    Show(NoBool.get(), varType != TypeData::Bool && varType != TypeData::DateTime);
    switch (varType) {
        case TypeData::Bool:
            if (boolValue) boolValue->SetIsOnWithoutNotify(ReadsTrue(shown));
            if (boolDefault) boolDefault->SetIsOnWithoutNotify(ReadsTrue(defaultValue));
            break;
        case TypeData::DateTime: {
            engine::DateTime when;
            // A text that does not read as a date shows the default date in the widgets. This
            // marks nothing as pending, so the stored text stays until the tester edits it.
            if (!SaveFormats::TryParseDate(shown, when)) when = engine::DateTime();
            ShowDate(when);
            SetLabel(dateDefaultLabel.get(), defaultValue);
            break;
        }
        case TypeData::Int:
        case TypeData::Float:
        case TypeData::Double:
        case TypeData::String:
            if (valueField)
                valueField->SetContentType(varType == TypeData::Int      ? ContentType::IntegerNumber
                                           : varType == TypeData::String ? ContentType::Standard
                                                                         : ContentType::DecimalNumber);
            // Runs after the content type is set, so the field already has the right kind when its
            // text arrives.
            AssignValue(shown, defaultValue);
            break;
        case TypeData::Null:
            // A record: its JSON text, editable as it stands.
            SetField(valueField.get(), shown);
            SetLabel(defaultLabel.get(), defaultValue);
            break;
    }
}

// The labels are written without zero padding, as in "2024-3-9" and "14:5". DateWidgetsText and
// the picker handlers split them at '-' and ':', so a change of format here must be made there
// too.
void VariableUIElement::ShowDate(const engine::DateTime& when) {
    date = when;
    SetLabel(dateLabel.get(), std::to_string(when.Year()) + "-" + std::to_string(when.Month()) + "-" +
                                  std::to_string(when.Day()));
    SetLabel(timeLabel.get(), std::to_string(when.Hour()) + ":" + std::to_string(when.Minute()));
    SetField(secondsField.get(), std::to_string(when.Second()));
    SetField(millisecondsField.get(), std::to_string(when.Millisecond()));
}

// Fills the plain text editor and its default label for numbers and strings, in the store's form.
// Flags and records return at once; Initialize fills their widgets itself.
void VariableUIElement::AssignValue(const std::string& value, const std::string& defaultText) {
    if (varType == TypeData::Bool || varType == TypeData::Null) return;
    SetField(valueField.get(), Normalised(value, varType));
    SetLabel(defaultLabel.get(), Normalised(defaultText, varType));
}

// The tick is set without notifying, so onSelectedToSave does not run. The toggle is made
// interactable because a ticked row is one the tester can untick to drop the change.
void VariableUIElement::markAsChanged(const std::string& text) {
    if (selected) {
        selected->SetIsOnWithoutNotify(true);
        selected->SetInteractable(true);
    }
    GodModeVarsCheatsUISection::MarkPending(idVariable, collection, text);
}

// These texts are what ReadsTrue reads back when the row is built again with the change still
// pending.
void VariableUIElement::onValueChangedBool(bool on) { markAsChanged(on ? "True" : "False"); }

void VariableUIElement::onValueChangedNoBool(const std::string& text) { markAsChanged(text); }

// The widgets are the source of the date here, not the date member. Labels "2024-3-9" and "14:5"
// with 7 seconds and 5 milliseconds give 9 March 2024, 14:05:07.005. A wrong number of parts, a
// part that is not an integer, or an impossible date gives nullopt.
std::optional<std::string> VariableUIElement::DateWidgetsText() const {
    const auto day = SplitOn(dateLabel ? dateLabel->text() : std::string(), '-');
    const auto time = SplitOn(timeLabel ? timeLabel->text() : std::string(), ':');
    if (day.size() != 3 || time.size() != 2) return std::nullopt;
    int32_t parts[7] = {};
    const std::string texts[7] = {day[0],
                                  day[1],
                                  day[2],
                                  time[0],
                                  time[1],
                                  secondsField ? secondsField->text() : std::string(),
                                  millisecondsField ? millisecondsField->text() : std::string()};
    for (int i = 0; i < 7; ++i)
        if (!engine::Convert::TryParseInt32(texts[i], parts[i])) return std::nullopt;
    // The parts can be integers and still make no date, such as 30 February or 75 seconds; the
    // constructor throws for those.
    try {
        // The milliseconds field holds milliseconds: 5 is 5 ms, never half a second.
        return SaveFormats::FormatDate(
            engine::DateTime(parts[0], parts[1], parts[2], parts[3], parts[4], parts[5], parts[6]));
    } catch (const engine::ArgumentOutOfRangeException&) {
        return std::nullopt;
    }
}

// Clearing the seconds field while typing also ends in the warning. An earlier pending text stays
// as it was, because markAsChanged is not reached.
void VariableUIElement::onValueChangedDate() {
    const auto text = DateWidgetsText();
    if (!text) {
        engine::Debug::LogWarning("Not a date: " + idVariable + " keeps its value");
        return;
    }
    markAsChanged(*text);
}

void VariableUIElement::onClickDate() {
    const auto parts = SplitOn(dateLabel ? dateLabel->text() : std::string(), '-');
    if (parts.size() != 3) return;
    // A part that does not read opens the picker at 1, since months and days start there; the time
    // picker falls back to 0.
    engine::services::DateTimePicker::ShowDate(
        IntOr(parts[0], 1), IntOr(parts[1], 1), IntOr(parts[2], 1),
        [self = engine::Ref<VariableUIElement>(this)](int year, int month, int day) {
            // The picker answers later, when the row may already be gone. The captured Ref is
            // tested first, so a late answer is dropped.
            if (!self) return;
            SetLabel(self->dateLabel.get(),
                     std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day));
            // Must follow the label update, because the handler reads the new day from the label.
            self->onValueChangedDate();
        });
}

void VariableUIElement::onClickTime() {
    const auto parts = SplitOn(timeLabel ? timeLabel->text() : std::string(), ':');
    if (parts.size() != 2) return;
    engine::services::DateTimePicker::ShowTime(
        IntOr(parts[0], 0), IntOr(parts[1], 0),
        [self = engine::Ref<VariableUIElement>(this)](int hour, int minute) {
            // The same late answer can happen here, so the row is tested before its label is used.
            if (!self) return;
            SetLabel(self->timeLabel.get(), std::to_string(hour) + ":" + std::to_string(minute));
            self->onValueChangedDate();
        });
}

// Ticking by hand records nothing, as only an edit adds a pending text. Unticking removes the
// pending text and locks the toggle until the next edit unlocks it through markAsChanged.
void VariableUIElement::onSelectedToSave(bool on) {
    if (on) {
        if (selected) selected->SetInteractable(true);
        return;
    }
    GodModeVarsCheatsUISection::UnmarkPending(idVariable);
    if (selected) selected->SetInteractable(false);
    // Goes through the silent setters, so it does not put the variable back on the pending list.
    AssignValue(originalValue, defaultValue);
}

// A click on the open row closes it; a click on another row moves the open panel there.
void VariableUIElement::OnClickOption() {
    if (LastPressed.get() != this)
        OpenOption();
    else
        CloseOption();
}

void VariableUIElement::OpenOption() {
    // The old panel has to be hidden before LastPressed is replaced, since nothing else remembers
    // it. The reference may be empty when no row is open.
    if (LastPressed && LastPressed->Panel) LastPressed->Panel->SetActive(false);
    Show(Panel.get(), true);
    LastPressed = this;
}

void VariableUIElement::CloseOption() {
    LastPressed = nullptr;
    Show(Panel.get(), false);
}

void VariableUIElement::OnClickCopyNoBooleanValue() {
    if (valueField) engine::services::Clipboard::SetText(valueField->text());
}

void VariableUIElement::OnClickPasteNoBooleanValue() {
    // Uses SetText and not the silent SetField, so a pasted value reaches onValueChangedNoBool and
    // becomes pending like a typed one.
    if (valueField) valueField->SetText(engine::services::Clipboard::GetText());
}

void VariableUIElement::OnClickCopyNoBooleanDefault() {
    // Copies the label as shown, so a number's default is in the store's form if it could be read.
    if (defaultLabel) engine::services::Clipboard::SetText(defaultLabel->text());
}

void VariableUIElement::OnClickCopyDateValue() {
    const std::string text = (dateLabel ? dateLabel->text() : std::string()) + " " +
                             (timeLabel ? timeLabel->text() : std::string()) + ":" +
                             (secondsField ? secondsField->text() : std::string()) + "." +
                             (millisecondsField ? millisecondsField->text() : std::string());
    engine::services::Clipboard::SetText(text);
}

void VariableUIElement::OnClickPasteDateValue() {
    engine::DateTime when;
    // Checked before any widget changes, so a clipboard without a date leaves the row untouched.
    if (!SaveFormats::TryParseDate(engine::services::Clipboard::GetText(), when)) {
        engine::Debug::LogWarning("The clipboard holds no date");
        return;
    }
    ShowDate(when);
    // ShowDate fills the widgets without raising events, so the change has to be recorded
    // explicitly. The text is rebuilt from the widgets, which hold nothing finer than a
    // millisecond.
    onValueChangedDate();
}

}  // namespace DuvorOvudoreva::Cheats
