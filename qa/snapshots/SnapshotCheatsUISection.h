/*
 * Declares the controller of the snapshot list, which holds references to its widgets and shares
 * state with the rows through static members. A row reports its selection toggle through instance
 * and RowSelected, and raises OnElementSellected when the current row is pressed again. The static
 * members belong to the class and not to one section object, so their contents outlast a section
 * unless code clears them.
 */
#pragma once

#include <string>
#include <vector>

#include "core/save/UserVariableBase.h"
#include "engine/base/Event.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "qa/cheats/CheatsUISection.h"
#include "qa/snapshots/SnapshotComparison.h"
#include "qa/snapshots/SnapshotUIElement.h"
#include "qa/snapshots/WarningLogic.h"

namespace DuvorOvudoreva::Cheats {

// The snapshot section of the cheats popup: the list of snapshots with filters, and the buttons
// to take, restore, delete, upload, download and compare them. Automatic snapshots pause while
// it is shown.
class SnapshotCheatsUISection : public CheatsUISection {
public:
    engine::Ref<engine::ui::Text> totalSnapshots;
    engine::Ref<engine::ui::InputField> autoSnapshotTime, maxSnapshotsNumber;
    engine::Ref<engine::ui::Button> snapshotNow, reset, deleteButton, upload, load, copyToClipboard;
    engine::Ref<engine::ui::Button> unfoldFilters, unfoldSettings;
    engine::Ref<engine::GameObject> autoSnapshots, maxSnapshotNumber, filtersSection, checks;
    std::vector<engine::Ref<engine::GameObject>> separatorsForSettings;
    engine::Ref<WarningLogic> Warning;
    engine::Ref<engine::GameObject> ElementButtons, UploadButtons;
    engine::Ref<engine::ui::InputField> filter, idToDownload;
    engine::Ref<engine::ui::Button> download;
    // Five of these share their names with the kinds of TypeSH, give or take the wording;
    // important is a flag that a record carries beside its kind. One record can therefore be both,
    // such as an automatic snapshot marked important.
    engine::Ref<engine::ui::Toggle> timeToggle, eventToggle, demandToggle, backupToggle, onlineToggle,
        important;
    engine::Ref<engine::ui::Button> sort;
    engine::Ref<engine::GameObject> snapshotsContent;
    engine::Template rowTemplate;

    int sortType = 31;
    bool sortOrder = false;

    // Held as Refs because the rows are scene objects with a lifetime of their own; check a Ref
    // before using it.
    static inline std::vector<engine::Ref<SnapshotUIElement>> selectedSnapshots;
    // Rows read this on each selection change and skip the report when it is null, so toggling a
    // row with no section present changes only the row.
    static inline engine::Ref<SnapshotCheatsUISection> instance;
    // Rows raise it with true, and only for a second press on the current row; opening a row goes
    // through RowSelected instead.
    static inline engine::Event<void(bool)> OnElementSellected;
    // The same list type that SnapshotComparison::ReadSave fills.
    static inline std::vector<UserVariableBase> State1, State2;
    // The group type that SnapshotComparison::Compare fills and ToJson writes.
    static inline std::vector<snapComparison> PartialSnapshot;

    void OnDeleteButtonClick();
    void OnUploadButtonClick();
    void OnDownloadButtonClick();
    void OnRestoreButtonClick();
    void OnCopyToClipboardButtonClick();
    void OnChangeFilter(const std::string& text);
    void OnToggleTChange(bool on);
    void OnToggleEChange(bool on);
    void OnToggleDChange(bool on);
    void OnToggleBChange(bool on);
    void OnToggleOChange(bool on);
    void OnToggleIChange(bool on);
    void OnChangeSort();
    void UnfoldFilters();
    void UnfoldSettings();
    void OnRestoreOriginalButtonClick();
    void OnMakeSnapshot();
    void OnAutoSnapshotTextChange(const std::string& text);
    void OnMaxSnapshotsTextChange(const std::string& text);

    void OnUploadSuccess(int32_t id, const std::string& file);
    void OnUpdateSuccess();
    void OnUpdateFail();
    void OnUploadFail();
    void OnDownloadSuccess();
    void OnDownloadFail();

    void OnSnapshotCreated();
    void AddAllSnapshots();
    void OnElementPress(bool status);
    void MultipleSelection(bool status);
    // Called by a row's selection toggle.
    void RowSelected(SnapshotUIElement* row, bool value);

    // The rows now listed.
    std::vector<SnapshotUIElement*> Rows() const;
    // Static, so it can be called when no section object exists.
    static void ResetStatics();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Bind();
    void Unbind();
    void ToggleKind(TypeSH kind, bool on);
    void ClearSelection();
    void Notice(const std::string& text, const std::string& option);
    void RemoveUploadHandlers();
    void RemoveDownloadHandlers();
    SnapShot* SelectedRecord() const;

    void UploadAccepted(int32_t id);

    std::string uploadFile_;
    bool filtersOpen_ = false;
    bool settingsOpen_ = false;
};

}  // namespace DuvorOvudoreva::Cheats
