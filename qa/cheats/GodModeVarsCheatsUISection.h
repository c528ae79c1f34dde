#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Template.h"
#include "qa/cheats/CheatsUISection.h"

namespace engine::ui {
class Button;
class InputField;
}  // namespace engine::ui

namespace DuvorOvudoreva::Cheats {

// Browses every saved variable by collection or by search, and writes the tester's changes
// into the save store in one step. Changes wait, per collection, in class-wide lists that outlive
// the popup.
class GodModeVarsCheatsUISection : public CheatsUISection {
public:
    static constexpr std::size_t MaxSearchRows = 15;

    engine::Template collectionRowTemplate;  // a button: name label, then a hidden pending marker
    engine::Template variableRowTemplate;    // carries a VariableUIElement
    engine::Ref<engine::GameObject> variablesContent;
    engine::Ref<engine::ui::InputField> filterText;
    engine::Ref<engine::ui::Button> filterClear;
    engine::Ref<engine::ui::Button> returnFromCollection;
    engine::Ref<engine::GameObject> FootButtons;
    engine::Ref<engine::ui::Button> save;
    engine::Ref<engine::ui::Button> cancel;

    int OnCollection = -1;
    std::vector<std::string> Collections;  // names, in definition order

    // ---- pending changes, shared by every section ----
    static inline std::vector<std::string> variablesToSaveID;
    static inline std::vector<std::string> variablesToSaveValue;
    static inline std::vector<std::string> collectionID;
    static inline std::vector<std::vector<std::string>> collectionVarsToSave;
    // Raised on every change of variablesToSaveID.
    static inline engine::Event<void()> OnVariablesToSaveChanged;

    static void MarkPending(const std::string& guid, const std::string& collection, const std::string& text);
    static void UnmarkPending(const std::string& guid);
    static std::optional<std::string> PendingText(const std::string& guid);
    static bool CollectionHasPending(const std::string& collection);
    static void ClearAllPending();

    void AddAllCollections();
    void OnOpenCollection(int index);
    void OnChangeFilter(const std::string& text);
    void OnClearFilter();
    void OnReturnButtonClick();
    void OnSaveButtonClick();
    void OnCancelButtonClick();
    void ClearVariablesInView();
    void OnCollectionChanged();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void ClearList();
    void AddVariableRow(const std::string& collection, const std::string& variable, bool withCollection);
    void SetReturnLabel(const std::string& text, bool interactable);
    void ShowFooter(bool on);
    // Writes the GUIDs' pending texts; refuses them all when a record among them does not read.
    bool WritePending(const std::vector<std::string>& guids);

    engine::Delegate<void()> changedHandler_;
};

}  // namespace DuvorOvudoreva::Cheats
