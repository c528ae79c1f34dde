/*
 * Builds a cheat's row with one typed input per parameter, and turns what the tester enters into
 * an invocation. Initialize must run first: it keeps a copy of the cheat and creates the inputs
 * from the template. Apply then has each input check and convert its own text before the whole
 * argument list goes to the invoker. LastPressed is shared by all rows, so opening one option
 * panel closes the panel opened before it.
 */
#include "qa/cheats/MethodUIElement.h"

#include "engine/base/Convert.h"
#include "engine/base/ResetRegistry.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "qa/cheats/CheatSystemUtility.h"
#include "qa/cheats/CheatsManager.h"

namespace DuvorOvudoreva::Cheats {

namespace {

using ContentType = engine::ui::InputField::ContentType;

// Ties a parameter's type name to the hint shown in its field. A new entry here gets the number
// field and the "0" default, but GetObjectValue needs its own branch too, or the parameter never
// has a value and Apply refuses to run.
struct NumberKind {
    const char* type;
    const char* placeholder;
};
constexpr NumberKind kNumbers[] = {{"Int32", "int"}, {"Double", "double"}, {"Single", "float"}};

bool IsNumber(const std::string& type) {
    for (const auto& n : kNumbers)
        if (type == n.type) return true;
    return false;
}

// The placeholder is not necessarily a Text, so the cast decides; with another kind of
// placeholder, or none, the hint is left out.
void SetPlaceholderText(engine::ui::InputField& field, const std::string& text) {
    if (auto* label = dynamic_cast<engine::ui::Text*>(field.placeholder())) label->SetText(text);
}

}  // namespace

// ---- ParameterUIElement ----

void ParameterUIElement::Initialize(const std::string& typeName, const std::string& name) {
    // The text field is the starting choice and only "Boolean" swaps it for the toggle. A type
    // that is neither a flag, a number nor "String" keeps the text field as it is, but
    // GetObjectValue yields nothing for it.
    type = typeName;
    if (title) title->SetText(name);
    isBool = false;
    if (noBoolParameter) noBoolParameter->gameObject()->SetActive(true);
    if (type.empty()) return;
    if (type == "Boolean") {
        isBool = true;
        if (boolParameter) boolParameter->gameObject()->SetActive(true);
        if (noBoolParameter) noBoolParameter->gameObject()->SetActive(false);
        return;
    }
    if (!noBoolParameter) return;
    for (const auto& n : kNumbers)
        if (type == n.type) {
            noBoolParameter->SetContentType(type == "Int32" ? ContentType::IntegerNumber
                                                            : ContentType::DecimalNumber);
            // Starting at "0" rather than empty makes an untouched number a valid argument.
            noBoolParameter->SetTextWithoutNotify("0");
            SetPlaceholderText(*noBoolParameter, n.placeholder);
            return;
        }
    if (type == "String") {
        noBoolParameter->SetContentType(ContentType::Standard);
        noBoolParameter->SetTextWithoutNotify("");
        SetPlaceholderText(*noBoolParameter, "string");
    }
}

// Goes back to the same defaults Initialize sets, without raising change events.
void ParameterUIElement::ResetValues() {
    if (type == "Boolean") {
        if (boolParameter) boolParameter->SetIsOnWithoutNotify(false);
    } else if (IsNumber(type)) {
        if (noBoolParameter) noBoolParameter->SetTextWithoutNotify("0");
    } else if (type == "String") {
        if (noBoolParameter) noBoolParameter->SetTextWithoutNotify("");
    }
}

// Gives the raw text with no check, so "abc" in an Int32 field comes back as "abc"; GetObjectValue
// is the one that validates.
std::string ParameterUIElement::GetStringValue() const {
    if (isBool) return boolParameter && boolParameter->isOn() ? "True" : "False";
    return noBoolParameter ? noBoolParameter->text() : std::string();
}

// The any holds exactly bool, int32_t, double, float or std::string, and any_cast must name that
// same type. An empty any means "no argument": "2.5" for an Int32 gives one, while an empty text
// for a String is a real value.
std::any ParameterUIElement::GetObjectValue() const {
    if (type.empty()) return {};
    if (type == "Boolean") return boolParameter ? boolParameter->isOn() : false;
    const std::string text = noBoolParameter ? noBoolParameter->text() : std::string();
    if (type == "Int32") {
        int32_t v = 0;
        return engine::Convert::TryParseInt32(text, v) ? std::any(v) : std::any();
    }
    if (type == "Double") {
        double v = 0;
        return engine::Convert::TryParseDouble(text, v) ? std::any(v) : std::any();
    }
    if (type == "Single") {
        float v = 0;
        return engine::Convert::TryParseFloat(text, v) ? std::any(v) : std::any();
    }
    if (type == "String") return text;
    return {};
}

bool ParameterUIElement::HasValue() const { return GetObjectValue().has_value(); }

// ---- MethodUIElement ----

void MethodUIElement::Awake() {
    if (rowButton)
        rowButton->onClick.AddListener(engine::Delegate<void()>::Bind<&MethodUIElement::OnClickOption>(this));
    if (Apply) Apply->onClick.AddListener(engine::Delegate<void()>::Bind<&MethodUIElement::OnSave>(this));
}

void MethodUIElement::OnDestroy() {
    // Only the row that is currently open clears the shared reference; destroying another row
    // leaves it alone.
    if (LastPressed.get() == this) LastPressed = nullptr;
}

void MethodUIElement::Initialize(const CheatMethodInfo& method) {
    cheat = method;
    if (description) description->SetText(method.MethodDescription());
    if (title) title->SetText(method.MethodName());
    // Without a container the parameters go directly under this row.
    engine::Transform* container = MethodsContainer ? MethodsContainer->transform() : transform();
    // A new row is expected at the end and is moved one place up. With only the button in the
    // container, the first row makes 2 children and moves to index 0, the second makes 3 and moves
    // to index 1, and the button stays last.
    for (const auto& parameter : method.Parameters()) {
        engine::GameObject* row = engine::Object::Instantiate(parameterTemplate, container);
        if (row == nullptr) continue;
        // Before the last child (the apply button), keeping the parameters in order.
        row->transform()->SetSiblingIndex(container->childCount() - 2);
        auto* element = row->GetComponent<ParameterUIElement>();
        if (element == nullptr) continue;
        Parameters.emplace_back(element);
        element->Initialize(parameter.Type(), parameter.Name());
    }
}

void MethodUIElement::OnClickOption() {
    if (LastPressed.get() != this)
        OpenOption();
    else
        CloseOption();
}

// The previous panel is hidden before LastPressed moves on, as that reference is the only way to
// find it. The inputs are reset, so a panel opens with defaults rather than with what was typed
// earlier.
void MethodUIElement::OpenOption() {
    if (LastPressed && LastPressed->ExtraPanel) LastPressed->ExtraPanel->SetActive(false);
    if (ExtraPanel) ExtraPanel->SetActive(true);
    LastPressed = this;
    OnCancel();
}

void MethodUIElement::CloseOption() {
    LastPressed = nullptr;
    if (ExtraPanel) ExtraPanel->SetActive(false);
}

void MethodUIElement::OnCancel() {
    // The smaller of the two counts keeps the index inside Parameters when fewer inputs than
    // parameters were created.
    const std::size_t count = std::min(cheat.Parameters().size(), Parameters.size());
    for (std::size_t i = 0; i < count; ++i)
        if (Parameters[i]) Parameters[i]->ResetValues();
}

// All or nothing: the first input without a value stops the run before anything is invoked. The
// inputs go back to their defaults whether the cheat ran or was refused.
void MethodUIElement::OnSave() {
    std::vector<std::any> arguments;
    for (std::size_t i = 0; i < Parameters.size(); ++i) {
        const auto& parameter = Parameters[i];
        if (!parameter) continue;
        if (!parameter->HasValue()) {
            // Running it with a missing argument would call it with something the tester did not
            // type: report and leave it.
            const auto& info = cheat.Parameters()[i];
            // With "abc" typed for an Int32 named amount, the reason reads "amount is not a valid
            // Int32".
            const std::string why = info.Type() == "DateTime"
                                        ? info.Name() + " is a date, which this list cannot enter"
                                        : info.Name() + " is not a valid " + info.Type();
            if (onReport) onReport(cheat.MethodName() + " not run: " + why);
            OnCancel();
            return;
        }
        arguments.push_back(parameter->GetObjectValue());
    }
    CheatMethodInvoker::Invoke(CheatMethodInvokeInfo(cheat.ClassGUID(), cheat.MethodGUID(), arguments));
    OnCancel();
}

void MethodUIElement::OnImportantChanged(bool) { CheatsManager::SaveDB(); }

}  // namespace DuvorOvudoreva::Cheats

namespace {
// Registers a callback that empties the class-wide LastPressed, which would otherwise outlive the
// rows it points to.
engine::AutoReset resetLastPressedMethod{
    engine::QualifiedTypeName<DuvorOvudoreva::Cheats::MethodUIElement>(),
    [] { DuvorOvudoreva::Cheats::MethodUIElement::LastPressed = nullptr; }};
}  // namespace
