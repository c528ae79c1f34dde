/*
 * Lists saved variables by collection and holds the tester's edits as text until they are saved or
 * cancelled. The pending edits are static, so they are shared by all sections and outlast the
 * popup. MarkPending and UnmarkPending change them and raise OnVariablesToSaveChanged, which makes
 * a section show or hide its footer. Saving goes through WritePending, and only on success are the
 * edits in view dropped. OnCollection selects that view: -1 for all collections, otherwise an
 * index into Collections, which Awake must fill before OnEnable lists it.
 */
#include "qa/cheats/GodModeVarsCheatsUISection.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/save/SaveController.h"
#include "core/save/SaveManager.h"
#include "core/save/VariableBase.h"
#include "engine/base/Debug.h"
#include "engine/base/Guid.h"
#include "engine/base/ResetRegistry.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "qa/cheats/VariableUIElement.h"

namespace DuvorOvudoreva::Cheats {

namespace {

using Section = GodModeVarsCheatsUISection;

engine::AutoReset resetPending{engine::QualifiedTypeName<Section>(), [] {
                                   // Edits are dropped while the listeners are still attached, so
                                   // they hear of it; only then is the event emptied.
                                   Section::ClearAllPending();
                                   Section::OnVariablesToSaveChanged.Clear();
                               }};

engine::ui::Text* ChildLabel(engine::GameObject* object, int index) {
    if (object == nullptr || object->transform()->childCount() <= index) return nullptr;
    return object->transform()->GetChild(index)->gameObject()->GetComponent<engine::ui::Text>();
}

// Gives -1 when the value is absent; otherwise the position, which also serves for the list kept
// in parallel.
std::ptrdiff_t IndexOf(const std::vector<std::string>& list, const std::string& value) {
    auto it = std::find(list.begin(), list.end(), value);
    return it == list.end() ? -1 : it - list.begin();
}

}  // namespace

// ---- pending changes ----

void Section::MarkPending(const std::string& guid, const std::string& collection, const std::string& text) {
    // A variable that is already pending only gets its new text. It is already filed under its
    // collection and the set of pending variables is unchanged, so the event is not raised.
    const auto at = IndexOf(variablesToSaveID, guid);
    if (at >= 0) {
        variablesToSaveValue[static_cast<std::size_t>(at)] = text;
        return;
    }
    // Two pairs of lists run in parallel: IDs with values, and collection names with their lists
    // of IDs. Marking g1 in A, g2 in B and g3 in A gives IDs g1, g2, g3, collections A, B, and
    // lists (g1, g3) and (g2).
    variablesToSaveID.push_back(guid);
    variablesToSaveValue.push_back(text);
    const auto list = IndexOf(collectionID, collection);
    if (list >= 0) {
        collectionVarsToSave[static_cast<std::size_t>(list)].push_back(guid);
    } else {
        collectionID.push_back(collection);
        collectionVarsToSave.push_back({guid});
    }
    // Raised once all four lists agree, because the handlers read them.
    OnVariablesToSaveChanged.Invoke();
}

void Section::UnmarkPending(const std::string& guid) {
    const auto at = IndexOf(variablesToSaveID, guid);
    if (at < 0) return;
    // Both lists lose the same position, or later IDs would be paired with the wrong text.
    variablesToSaveID.erase(variablesToSaveID.begin() + at);
    variablesToSaveValue.erase(variablesToSaveValue.begin() + at);
    for (std::size_t k = 0; k < collectionVarsToSave.size(); ++k) {
        auto& list = collectionVarsToSave[k];
        const auto inList = IndexOf(list, guid);
        if (inList < 0) continue;
        list.erase(list.begin() + inList);
        // A collection leaves together with its last ID, keeping names and lists aligned. In the
        // example above, unmarking g2 removes B and leaves A with (g1, g3).
        if (list.empty()) {
            collectionVarsToSave.erase(collectionVarsToSave.begin() + static_cast<std::ptrdiff_t>(k));
            collectionID.erase(collectionID.begin() + static_cast<std::ptrdiff_t>(k));
        }
        // MarkPending files an ID under one collection only, so the search can end here. It must
        // also end because the erase above may have removed the very list that the reference
        // names.
        break;
    }
    OnVariablesToSaveChanged.Invoke();
}

// No value means no edit is pending; an empty string is an edit to empty text.
std::optional<std::string> Section::PendingText(const std::string& guid) {
    const auto at = IndexOf(variablesToSaveID, guid);
    if (at < 0) return std::nullopt;
    return variablesToSaveValue[static_cast<std::size_t>(at)];
}

bool Section::CollectionHasPending(const std::string& collection) {
    const auto at = IndexOf(collectionID, collection);
    return at >= 0 && !collectionVarsToSave[static_cast<std::size_t>(at)].empty();
}

void Section::ClearAllPending() {
    // Read before the lists are cleared, so that clearing an already empty set raises no event.
    const bool had = !variablesToSaveID.empty();
    variablesToSaveID.clear();
    variablesToSaveValue.clear();
    collectionID.clear();
    collectionVarsToSave.clear();
    if (had) OnVariablesToSaveChanged.Invoke();
}

// ---- the section ----

void Section::Awake() {
    CheatsUISection::Awake();
    // Kept as a member so that OnDestroy can take the same delegate off the static event.
    changedHandler_ = engine::Delegate<void()>::Bind<&Section::OnCollectionChanged>(this);
    OnVariablesToSaveChanged += changedHandler_;
    if (filterText)
        filterText->onValueChanged.AddListener(
            engine::Delegate<void(const std::string&)>::Bind<&Section::OnChangeFilter>(this));
    if (filterClear)
        filterClear->onClick.AddListener(engine::Delegate<void()>::Bind<&Section::OnClearFilter>(this));
    if (save) save->onClick.AddListener(engine::Delegate<void()>::Bind<&Section::OnSaveButtonClick>(this));
    if (cancel)
        cancel->onClick.AddListener(engine::Delegate<void()>::Bind<&Section::OnCancelButtonClick>(this));
    if (returnFromCollection)
        returnFromCollection->onClick.AddListener(
            engine::Delegate<void()>::Bind<&Section::OnReturnButtonClick>(this));
    // The names are copied in store order, and OnCollection and the row buttons index this copy.
    // Without a store the list stays empty.
    Collections.clear();
    if (SaveController* store = SaveManager::SaveScritableFile())
        for (const auto& collection : store->Collections.Collections)
            Collections.push_back(collection.nameCollection);
}

void Section::OnDestroy() {
    // A popup made anew per opening leaves no section behind on the shared notice.
    OnVariablesToSaveChanged -= changedHandler_;
    CheatsUISection::OnDestroy();
}

void Section::OnEnable() {
    ShowFooter(false);
    OnCollection = -1;
    SetReturnLabel("< Return", false);
    AddAllCollections();
}

void Section::ShowFooter(bool on) {
    if (FootButtons) FootButtons->SetActive(on);
}

void Section::SetReturnLabel(const std::string& text, bool interactable) {
    if (!returnFromCollection) return;
    if (auto* label = ChildLabel(returnFromCollection->gameObject(), 0)) label->SetText(text);
    returnFromCollection->SetInteractable(interactable);
}

void Section::ClearList() {
    if (!variablesContent) return;
    const auto rows = variablesContent->transform()->children();
    for (auto* child : rows) engine::Object::Destroy(child->gameObject());
    // Out of the hierarchy at once, so a list rebuilt in the same frame stands alone.
    variablesContent->transform()->DetachChildren();
}

void Section::AddAllCollections() {
    ClearList();
    if (!variablesContent) return;
    for (std::size_t i = 0; i < Collections.size(); ++i) {
        engine::GameObject* row =
            engine::Object::Instantiate(collectionRowTemplate, variablesContent->transform());
        if (row == nullptr) continue;
        if (auto* label = ChildLabel(row, 0)) label->SetText(Collections[i]);
        // The second child marks a collection that has pending edits; a row template without one
        // is accepted.
        if (row->transform()->childCount() > 1)
            row->transform()->GetChild(1)->gameObject()->SetActive(CollectionHasPending(Collections[i]));
        if (auto* button = row->GetComponent<engine::ui::Button>()) {
            const int index = static_cast<int>(i);
            button->onClick.AddListener(
                engine::Delegate<void()>::Bind(this, [this, index] { OnOpenCollection(index); }));
        }
    }
}

void Section::AddVariableRow(const std::string& collection, const std::string& variable,
                             bool withCollection) {
    // Callers check variablesContent beforehand. A name the save manager does not know adds no
    // row.
    VariableBase* base = SaveManager::GetPersistentVariableBase(collection, variable);
    if (base == nullptr) return;
    engine::GameObject* row = engine::Object::Instantiate(variableRowTemplate, variablesContent->transform());
    if (row == nullptr) return;
    // Passing the pending text lets an unsaved edit show again when its row is rebuilt. It is
    // found only if it was marked under this same ID string.
    if (auto* element = row->GetComponent<VariableUIElement>())
        element->Initialize(*base, withCollection, PendingText(base->StringIdVariable()));
}

void Section::OnOpenCollection(int index) {
    if (index < 0 || index >= static_cast<int>(Collections.size())) return;
    OnCollection = index;
    const std::string& name = Collections[static_cast<std::size_t>(index)];
    SetReturnLabel("< Return from \"" + name + "\"", true);
    ClearList();
    if (variablesContent)
        if (SaveController* store = SaveManager::SaveScritableFile())
            if (const ::Collection* collection = store->Collections.GetCollection(name))
                for (VariableBase* variable : collection->GetListVariables())
                    AddVariableRow(name, variable->NameVariable(), false);
    // On opening, only this collection's own edits bring up the footer.
    ShowFooter(CollectionHasPending(name));
}

void Section::OnChangeFilter(const std::string& text) {
    const bool inCollection = OnCollection >= 0;
    if (text.empty()) {
        if (inCollection) {
            OnOpenCollection(OnCollection);
        } else {
            AddAllCollections();
            if (filterClear) filterClear->gameObject()->SetActive(false);
        }
        return;
    }
    if (filterClear) filterClear->gameObject()->SetActive(true);
    // Inside a collection the key carries its name: with "Player" open, typing "gold" searches for
    // "Player:gold", and from the collection list just "gold".
    const std::string key =
        inCollection ? Collections[static_cast<std::size_t>(OnCollection)] + ":" + text : text;
    const auto matches = SaveManager::GetPersistentVariableMatchWith(key, false, std::nullopt);
    ClearList();
    if (!variablesContent) return;
    // The limit counts matches looked at, so those skipped for lack of a colon use up places too.
    for (std::size_t i = 0; i < matches.size() && i < MaxSearchRows; ++i) {
        const auto colon = matches[i].find(':');
        if (colon == std::string::npos) continue;
        // The split is at the first colon: "Player:gold" gives "Player" and "gold", and any later
        // colon stays in the variable name. Rows are asked to show their collection only when none
        // is open.
        AddVariableRow(matches[i].substr(0, colon), matches[i].substr(colon + 1), !inCollection);
    }
}

void Section::OnClearFilter() {
    if (filterText) filterText->SetText("");
    if (filterClear) filterClear->gameObject()->SetActive(false);
}

void Section::OnReturnButtonClick() {
    OnCollection = -1;
    SetReturnLabel("< Return", false);
    AddAllCollections();
    // Edits may remain in other collections, so the footer follows the whole pending set here.
    ShowFooter(!variablesToSaveID.empty());
    OnClearFilter();
}

// Works in two passes, checking every record before writing any, so one bad record leaves all
// variables unchanged. Returns false when there is no store or a record is refused, and true
// otherwise, even if nothing was written.
bool Section::WritePending(const std::vector<std::string>& guids) {
    SaveController* store = SaveManager::SaveScritableFile();
    if (store == nullptr) return false;
    // A record the game cannot read back would be written over the player's record at the next
    // save: refuse the whole save and keep the changes for the tester to mend.
    for (const auto& guid : guids) {
        VariableBase* variable = store->GetVariable(guid);
        const auto text = PendingText(guid);
        // Only variables of type Null with text in them are checked as records; empty text and
        // other types go straight to the second pass.
        if (variable == nullptr || !text || variable->IdType() != PersistentTypeData::TypeData::Null ||
            text->empty())
            continue;
        // The false argument turns parse exceptions off, so broken text comes back as a discarded
        // value. {"a":1} passes, while [1] parses but is refused because it is not an object.
        const auto parsed = nlohmann::json::parse(*text, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object()) {
            engine::Debug::LogError("Not saved: " + variable->FullPath() +
                                    " does not hold a readable record");
            NotifyResult("Not saved: " + variable->FullPath() + " is not a valid record");
            return false;
        }
    }
    std::vector<engine::Guid> written;
    for (const auto& guid : guids) {
        VariableBase* variable = store->GetVariable(guid);
        const auto text = PendingText(guid);
        if (variable == nullptr || !text) continue;
        // Through the variable, so its change event tells whoever listens.
        variable->SetValueText(*text);
        written.push_back(variable->IdVariable());
    }
    // One notice covers the whole batch, and none is sent when no variable was written.
    if (!written.empty()) SaveManager::OnVariablesEdited.Invoke(written);
    return true;
}

// Saves what is in view: all pending edits from the collection list, or only the open
// collection's. A refused save returns before anything is cleared, so the edits and the view stay
// as they are.
void Section::OnSaveButtonClick() {
    if (OnCollection < 0) {
        if (!WritePending(variablesToSaveID)) return;
        ClearVariablesInView();
        AddAllCollections();
        return;
    }
    const std::string& name = Collections[static_cast<std::size_t>(OnCollection)];
    const auto list = IndexOf(collectionID, name);
    if (list >= 0 && !WritePending(collectionVarsToSave[static_cast<std::size_t>(list)])) return;
    ClearVariablesInView();
    OnReturnButtonClick();
}

void Section::OnCancelButtonClick() {
    // Must come before OnReturnButtonClick, which sets OnCollection to -1; in the other order the
    // edits of all collections would be dropped instead of the open one's.
    ClearVariablesInView();
    if (OnCollection < 0)
        AddAllCollections();
    else
        OnReturnButtonClick();
}

void Section::ClearVariablesInView() {
    if (OnCollection < 0) {
        ClearAllPending();
        return;
    }
    const auto list = IndexOf(collectionID, Collections[static_cast<std::size_t>(OnCollection)]);
    if (list < 0) return;
    // Copied on purpose: UnmarkPending erases from the original list as it goes and removes that
    // list with its last ID.
    const auto guids = collectionVarsToSave[static_cast<std::size_t>(list)];
    for (const auto& guid : guids) UnmarkPending(guid);
}

// Any pending edit, in whichever collection, shows the footer.
void Section::OnCollectionChanged() { ShowFooter(!variablesToSaveID.empty()); }

}  // namespace DuvorOvudoreva::Cheats
