/*
 * Shows the registered cheat methods as a two-level list, classes first and then the methods of
 * the class that was opened, with a text filter over both. Awake gathers the methods and their
 * class names, and must run before OnEnable, which lists them. OnClass holds the state the
 * handlers share: -1 means the class list, and any other value is an index into Class. Every
 * change of view empties the content and builds its rows again.
 */
#include "qa/cheats/GodModeMethodsCheatsUISection.h"

#include <algorithm>

#include "engine/base/ResetRegistry.h"
#include "engine/base/Text.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "qa/cheats/CheatSystemUtility.h"
#include "qa/cheats/MethodUIElement.h"

namespace DuvorOvudoreva::Cheats {

namespace {

// The method list is static and outlives any one section, so it is emptied through the reset
// registry rather than by a destructor.
engine::AutoReset resetMethods{engine::QualifiedTypeName<GodModeMethodsCheatsUISection>(),
                               [] { GodModeMethodsCheatsUISection::methods.clear(); }};

engine::ui::Text* FirstChildLabel(engine::GameObject* object) {
    if (object == nullptr || object->transform()->childCount() == 0) return nullptr;
    return object->transform()->GetChild(0)->gameObject()->GetComponent<engine::ui::Text>();
}

// Only the haystack is lowered here, so the caller must pass a needle already in lower case:
// "cheats" is found in "OpenCheatsPopup", while "Cheats" would not be.
bool Contains(const std::string& haystack, const std::string& needleLower) {
    return engine::text::ToLowerInvariant(haystack).find(needleLower) != std::string::npos;
}

}  // namespace

void GodModeMethodsCheatsUISection::Awake() {
    // The base subscribes to the manager's results; without this call they would not reach the
    // section.
    CheatsUISection::Awake();
    if (filterText)
        filterText->onValueChanged.AddListener(
            engine::Delegate<void(const std::string&)>::Bind<&GodModeMethodsCheatsUISection::OnChangeFilter>(
                this));
    if (filterClear)
        filterClear->onClick.AddListener(
            engine::Delegate<void()>::Bind<&GodModeMethodsCheatsUISection::OnClearFilter>(this));
    if (returnFromClass)
        returnFromClass->onClick.AddListener(
            engine::Delegate<void()>::Bind<&GodModeMethodsCheatsUISection::OnReturnButtonClick>(this));
    methods = CheatMethodInvoker::GetAllCheatMethods();
    Class.clear();
    // Keeps each class name once, in the order first met: methods from A, A and B give A at 0 and
    // B at 1. OnClass and the row buttons use these positions.
    for (const auto& method : methods)
        if (std::find(Class.begin(), Class.end(), method.ClassName()) == Class.end())
            Class.push_back(method.ClassName());
}

void GodModeMethodsCheatsUISection::OnEnable() {
    OnClass = -1;
    SetReturnLabel("< Return", false);
    AddAllClasses();
}

void GodModeMethodsCheatsUISection::SetReturnLabel(const std::string& text, bool interactable) {
    if (!returnFromClass) return;
    if (auto* label = FirstChildLabel(returnFromClass->gameObject())) label->SetText(text);
    returnFromClass->SetInteractable(interactable);
}

void GodModeMethodsCheatsUISection::ClearList() {
    if (!methodsContent) return;
    const auto rows = methodsContent->transform()->children();
    for (auto* child : rows) engine::Object::Destroy(child->gameObject());
    // Rows go at once from the hierarchy, so a list built in the same frame stands alone.
    methodsContent->transform()->DetachChildren();
}

void GodModeMethodsCheatsUISection::AddAllClasses() {
    ClearList();
    if (!methodsContent) return;
    for (std::size_t i = 0; i < Class.size(); ++i) {
        engine::GameObject* row = engine::Object::Instantiate(classRowTemplate, methodsContent->transform());
        if (row == nullptr) continue;
        if (auto* label = FirstChildLabel(row)) label->SetText(Class[i]);
        if (auto* button = row->GetComponent<engine::ui::Button>()) {
            // Each button captures its own copy of the position in Class, which stays right even
            // when an earlier row could not be created.
            const int index = static_cast<int>(i);
            button->onClick.AddListener(
                engine::Delegate<void()>::Bind(this, [this, index] { OnOpenClass(index); }));
        }
    }
}

// Callers check methodsContent first, since it is used here without a test.
void GodModeMethodsCheatsUISection::AddMethodRow(const CheatMethodInfo& method) {
    engine::GameObject* row = engine::Object::Instantiate(methodRowTemplate, methodsContent->transform());
    if (row == nullptr) return;
    if (auto* element = row->GetComponent<MethodUIElement>()) {
        // What a row reports takes the same way out as the manager's results, through NotifyResult
        // to onResultChanged.
        element->onReport = [this](const std::string& text) { NotifyResult(text); };
        element->Initialize(method);
    }
}

void GodModeMethodsCheatsUISection::OnOpenClass(int index) {
    if (index < 0 || index >= static_cast<int>(Class.size())) return;
    OnClass = index;
    SetReturnLabel("< Return from \"" + Class[static_cast<std::size_t>(index)] + "\"", true);
    ClearList();
    if (!methodsContent) return;
    for (const auto& method : methods)
        if (method.ClassName() == Class[static_cast<std::size_t>(index)]) AddMethodRow(method);
}

void GodModeMethodsCheatsUISection::OnChangeFilter(const std::string& value) {
    if (value.empty()) {
        // An emptied filter brings back the full view for the current level: the class list at -1,
        // or else all methods of the open class.
        if (OnClass < 0) {
            AddAllClasses();
            if (filterClear) filterClear->gameObject()->SetActive(false);
        } else {
            OnOpenClass(OnClass);
        }
        return;
    }
    if (filterClear) filterClear->gameObject()->SetActive(true);
    ClearList();
    if (!methodsContent) return;
    // Methods whose name or description holds the text, within the open class if there is one.
    const std::string key = engine::text::ToLowerInvariant(value);
    for (const auto& method : methods) {
        // At -1 the search runs over the methods of every class.
        if (OnClass >= 0 && method.ClassName() != Class[static_cast<std::size_t>(OnClass)]) continue;
        if (Contains(method.MethodName(), key) || Contains(method.MethodDescription(), key))
            AddMethodRow(method);
    }
}

void GodModeMethodsCheatsUISection::OnClearFilter() {
    if (filterText) filterText->SetText("");
    if (filterClear) filterClear->gameObject()->SetActive(false);
}

void GodModeMethodsCheatsUISection::OnReturnButtonClick() {
    // Reset before the filter is cleared, so that a filter change from here on acts on the class
    // list and not on the class just left.
    OnClass = -1;
    SetReturnLabel("< Return", false);
    AddAllClasses();
    OnClearFilter();
}

void GodModeMethodsCheatsUISection::OnCancelButtonClick() { AddAllClasses(); }

}  // namespace DuvorOvudoreva::Cheats
