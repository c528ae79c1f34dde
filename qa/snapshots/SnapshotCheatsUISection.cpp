/*
 * Runs the snapshot panel: it filters the stored records, shows them as rows, and turns the
 * selection and the buttons into calls on CheatsManager and its store. Rows hold copies of
 * records, so an action on the store goes back to the live record by its file name and then
 * rebuilds the list. RowSelected decides from the number of selected rows which buttons are
 * visible. Uploads and downloads answer through CheatsManager events, whose handlers are added
 * just before the request and removed on the answer or when the panel is hidden. What OnEnable
 * subscribes, OnDisable must release.
 */
#include "qa/snapshots/SnapshotCheatsUISection.h"

#include <algorithm>

#include "core/save/SaveManager.h"
#include "engine/base/Convert.h"
#include "engine/base/ResetRegistry.h"
#include "engine/runtime/Transform.h"
#include "engine/services/Clipboard.h"
#include "engine/storage/PlayerPrefs.h"
#include "qa/cheats/CheatsManager.h"

namespace DuvorOvudoreva::Cheats {

namespace {

// Registers ResetStatics under the qualified type name, so the reset registry can clear the static
// state of this section.
const engine::AutoReset kReset{engine::QualifiedTypeName<DuvorOvudoreva::Cheats::SnapshotCheatsUISection>(),
                               [] { SnapshotCheatsUISection::ResetStatics(); }};

// Builds a delegate from a member function and this section. Adding and removing both go through
// here, so a removal builds the same binding again and needs no stored delegate; Member and Source
// must match those used for the add.
template <auto Member, class Source>
auto Handler(SnapshotCheatsUISection* self) {
    return engine::Delegate<Source>::template Bind<Member>(self);
}

// Both overloads accept null, so a control that is not assigned is simply skipped.
void SetActive(engine::GameObject* object, bool on) {
    if (object != nullptr) object->SetActive(on);
}
void SetActive(engine::Component* component, bool on) {
    if (component != nullptr) component->gameObject()->SetActive(on);
}
// Mirrors an arrow vertically. The current scale is read first so that x and z stay as they are; y
// becomes exactly 1 or -1.
void FlipScale(engine::Component* component, bool up) {
    if (component == nullptr) return;
    auto scale = component->transform()->localScale();
    scale.y = up ? 1.0f : -1.0f;
    component->transform()->SetLocalScale(scale);
}

}  // namespace

// LastPressed belongs to the row class but is cleared here as well, since it may point to a row
// from the state being dropped.
void SnapshotCheatsUISection::ResetStatics() {
    selectedSnapshots.clear();
    instance = nullptr;
    OnElementSellected.Clear();
    State1.clear();
    State2.clear();
    PartialSnapshot.clear();
    SnapshotUIElement::LastPressed = nullptr;
}

void SnapshotCheatsUISection::Awake() {
    // The instance is set before the base Awake, so code reached from there already finds it.
    instance = this;
    CheatsUISection::Awake();
}

void SnapshotCheatsUISection::Start() { CheatsUISection::Start(); }

// Brings the panel in line with the current state each time it is shown. The snapshot timer is
// switched off while the panel is open and comes back in OnDisable.
void SnapshotCheatsUISection::OnEnable() {
    ClearSelection();
    CheatsManager::disableSnapShotsTimer = true;
    CheatsManager::OnSnapshotCreated += Handler<&SnapshotCheatsUISection::OnSnapshotCreated, void()>(this);
    OnSnapshotCreated();
    OnElementSellected += Handler<&SnapshotCheatsUISection::OnElementPress, void(bool)>(this);
    // The fields are filled without notifying, because a change event would send the same value
    // back as a new setting.
    if (autoSnapshotTime)
        autoSnapshotTime->SetTextWithoutNotify(std::to_string(CheatsManager::TimeToSnapshot()));
    if (maxSnapshotsNumber)
        maxSnapshotsNumber->SetTextWithoutNotify(std::to_string(CheatsManager::MaxSnapShots()));
    // Matches the empty selection made above: the group for selected rows is hidden and the upload
    // and download group is shown.
    SetActive(ElementButtons.get(), false);
    SetActive(UploadButtons.get(), true);
    // Without a name under OriginalKey there is nothing to go back to, so the button is hidden.
    SetActive(reset.get(), engine::PlayerPrefs::HasKey(CheatsManager::OriginalKey));
    Bind();
    // The sort and fold flags outlive hiding the panel, so the arrows are set from them and not
    // assumed to be in their first position.
    FlipScale(sort.get(), sortOrder);
    FlipScale(unfoldFilters.get(), filtersOpen_);
    FlipScale(unfoldSettings.get(), settingsOpen_);
    SetActive(maxSnapshotNumber.get(), settingsOpen_);
    SetActive(filtersSection.get(), settingsOpen_);
    for (auto& separator : separatorsForSettings) SetActive(separator.get(), settingsOpen_);
    AddAllSnapshots();
}

void SnapshotCheatsUISection::OnDisable() {
    Unbind();
    CheatsManager::OnSnapshotCreated -= Handler<&SnapshotCheatsUISection::OnSnapshotCreated, void()>(this);
    OnElementSellected -= Handler<&SnapshotCheatsUISection::OnElementPress, void(bool)>(this);
    // An exchange still waiting reports to nobody once the section is hidden.
    RemoveUploadHandlers();
    RemoveDownloadHandlers();
    CheatsManager::disableSnapShotsTimer = false;
}

// Expects a local bool named bind at the place of use: true adds the handler, false removes it. An
// unassigned button is skipped.
#define SECTION_CLICK(button, member)                                                   \
    if (button) {                                                                       \
        if (bind)                                                                       \
            button->onClick += Handler<&SnapshotCheatsUISection::member, void()>(this); \
        else                                                                            \
            button->onClick -= Handler<&SnapshotCheatsUISection::member, void()>(this); \
    }
// Signature must be the one of the control's value event, since the delegate type is built from
// it.
#define SECTION_VALUE(control, member, Signature)                                                  \
    if (control) {                                                                                 \
        if (bind)                                                                                  \
            control->onValueChanged += Handler<&SnapshotCheatsUISection::member, Signature>(this); \
        else                                                                                       \
            control->onValueChanged -= Handler<&SnapshotCheatsUISection::member, Signature>(this); \
    }

// A control added here needs the same line in Unbind, or its handler stays attached after the
// panel is hidden.
void SnapshotCheatsUISection::Bind() {
    for (bool bind : {false, true}) {
        // Unbinding first keeps a handler from being bound twice.
        SECTION_CLICK(deleteButton, OnDeleteButtonClick)
        SECTION_CLICK(upload, OnUploadButtonClick)
        SECTION_CLICK(download, OnDownloadButtonClick)
        SECTION_CLICK(load, OnRestoreButtonClick)
        SECTION_CLICK(copyToClipboard, OnCopyToClipboardButtonClick)
        SECTION_CLICK(sort, OnChangeSort)
        SECTION_CLICK(unfoldFilters, UnfoldFilters)
        SECTION_CLICK(unfoldSettings, UnfoldSettings)
        SECTION_CLICK(reset, OnRestoreOriginalButtonClick)
        SECTION_CLICK(snapshotNow, OnMakeSnapshot)
        SECTION_VALUE(filter, OnChangeFilter, void(const std::string&))
        SECTION_VALUE(timeToggle, OnToggleTChange, void(bool))
        SECTION_VALUE(eventToggle, OnToggleEChange, void(bool))
        SECTION_VALUE(demandToggle, OnToggleDChange, void(bool))
        SECTION_VALUE(backupToggle, OnToggleBChange, void(bool))
        SECTION_VALUE(onlineToggle, OnToggleOChange, void(bool))
        SECTION_VALUE(important, OnToggleIChange, void(bool))
        SECTION_VALUE(autoSnapshotTime, OnAutoSnapshotTextChange, void(const std::string&))
        SECTION_VALUE(maxSnapshotsNumber, OnMaxSnapshotsTextChange, void(const std::string&))
    }
}

// The macros read bind, so false turns the same list of lines into removals.
void SnapshotCheatsUISection::Unbind() {
    bool bind = false;
    SECTION_CLICK(deleteButton, OnDeleteButtonClick)
    SECTION_CLICK(upload, OnUploadButtonClick)
    SECTION_CLICK(download, OnDownloadButtonClick)
    SECTION_CLICK(load, OnRestoreButtonClick)
    SECTION_CLICK(copyToClipboard, OnCopyToClipboardButtonClick)
    SECTION_CLICK(sort, OnChangeSort)
    SECTION_CLICK(unfoldFilters, UnfoldFilters)
    SECTION_CLICK(unfoldSettings, UnfoldSettings)
    SECTION_CLICK(reset, OnRestoreOriginalButtonClick)
    SECTION_CLICK(snapshotNow, OnMakeSnapshot)
    SECTION_VALUE(filter, OnChangeFilter, void(const std::string&))
    SECTION_VALUE(timeToggle, OnToggleTChange, void(bool))
    SECTION_VALUE(eventToggle, OnToggleEChange, void(bool))
    SECTION_VALUE(demandToggle, OnToggleDChange, void(bool))
    SECTION_VALUE(backupToggle, OnToggleBChange, void(bool))
    SECTION_VALUE(onlineToggle, OnToggleOChange, void(bool))
    SECTION_VALUE(important, OnToggleIChange, void(bool))
    SECTION_VALUE(autoSnapshotTime, OnAutoSnapshotTextChange, void(const std::string&))
    SECTION_VALUE(maxSnapshotsNumber, OnMaxSnapshotsTextChange, void(const std::string&))
}

#undef SECTION_CLICK
#undef SECTION_VALUE

// Serves as the event handler and is also called directly after changes made from this panel, to
// keep the counter current.
void SnapshotCheatsUISection::OnSnapshotCreated() {
    if (totalSnapshots)
        totalSnapshots->SetText("Snapshots: " + std::to_string(CheatsManager::GetSnapshotsCount()));
}

// Returns the live rows in display order. Rows whose destruction was requested stay among the
// children until the frame ends; skipping them keeps a second rebuild in the same frame from
// treating them as current.
std::vector<SnapshotUIElement*> SnapshotCheatsUISection::Rows() const {
    std::vector<SnapshotUIElement*> rows;
    if (!snapshotsContent) return rows;
    auto* parent = snapshotsContent->transform();
    for (int i = 0; i < parent->childCount(); ++i) {
        auto* object = parent->GetChild(i)->gameObject();
        if (object->IsDestroyRequested()) continue;
        if (auto* row = object->GetComponent<SnapshotUIElement>()) rows.push_back(row);
    }
    return rows;
}

// Rebuilds the rows from the store, reading the filter controls itself, so a handler only has to
// change its state and call this. The records are copied before any row is touched.
void SnapshotCheatsUISection::AddAllSnapshots() {
    std::vector<SnapShot> shown;
    const std::string text = filter ? filter->text() : std::string();
    const bool onlyImportant = important && important->isOn();
    for (const auto& record : CheatsManager::GetAllSnapShots()) {
        // Each kind owns the bit at its enum number: time is 1, trigger 2, demand 4, online 8 and
        // backup 16. A mask of 5 therefore shows time and demand.
        if ((sortType & (1 << static_cast<int>(record.type))) == 0) continue;
        if (onlyImportant && !record.important) continue;
        // The name must contain the text in the same letter case; an empty text lets each name
        // through.
        if (!text.empty() && record.name.find(text) == std::string::npos) continue;
        shown.push_back(record);
    }
    // Reversing after the filter turns the order that CheatsManager gives around, without touching
    // the store.
    if (sortOrder) std::reverse(shown.begin(), shown.end());
    if (!snapshotsContent) return;
    for (auto* row : Rows()) engine::Object::Destroy(row->gameObject());
    int index = 0;
    for (const auto& record : shown) {
        // New rows are created while the old ones still wait for the end of the frame. The index
        // counts the rows that were initialized, starting at 0.
        engine::GameObject* copy = engine::Object::Instantiate(rowTemplate, snapshotsContent->transform());
        if (auto* row = copy->GetComponent<SnapshotUIElement>()) row->Initialize(record, index++);
    }
}

void SnapshotCheatsUISection::ClearSelection() { selectedSnapshots.clear(); }

// Updates the selection and then sets the buttons for none, one or several rows.
void SnapshotCheatsUISection::RowSelected(SnapshotUIElement* row, bool value) {
    // References to destroyed rows are dropped before counting, so the branches below may use the
    // first entry without a check.
    std::erase_if(selectedSnapshots, [](const engine::Ref<SnapshotUIElement>& r) { return !r; });
    if (value) {
        selectedSnapshots.push_back(row);
    } else {
        std::erase_if(selectedSnapshots,
                      [row](const engine::Ref<SnapshotUIElement>& r) { return r.get() == row; });
    }
    const size_t count = selectedSnapshots.size();
    if (count == 1) {
        SnapshotUIElement::LastPressed = selectedSnapshots.front().get();
        SetActive(copyToClipboard.get(), true);
        SetActive(load.get(), true);
        // A record with a server id has been uploaded already, so upload is offered only while the
        // id is still -1.
        SetActive(upload.get(), selectedSnapshots.front()->snapShot.idServer == -1);
        OnElementPress(false);
    } else if (count > 1) {
        // A comparison takes two sides, so with two rows copying stays available and with three it
        // is hidden. With a single row the live save is the other side.
        SetActive(copyToClipboard.get(), count == 2);
        SnapshotUIElement::LastPressed = nullptr;
        MultipleSelection(true);
        OnElementPress(false);
    } else {
        // Upload and load are made visible again inside their group, so they are not left hidden
        // from an earlier multiple selection.
        MultipleSelection(false);
        OnElementPress(true);
    }
}

// A true status means that no row is selected: it shows the general group and hides the one for
// selected rows.
void SnapshotCheatsUISection::OnElementPress(bool status) {
    SetActive(UploadButtons.get(), status);
    SetActive(ElementButtons.get(), !status);
}

// Uploading and loading work on a single record, so both buttons go away while several rows are
// selected.
void SnapshotCheatsUISection::MultipleSelection(bool status) {
    SetActive(upload.get(), !status);
    SetActive(load.get(), !status);
}

// Returns the live record in the store and not the copy in the row, so changes to it can be saved.
// It is null unless exactly one living row is selected and its file is still in the store. The
// pointer must not be kept across a change to the list.
SnapShot* SnapshotCheatsUISection::SelectedRecord() const {
    if (selectedSnapshots.size() != 1 || !selectedSnapshots.front() || !CheatsManager::SHDB) return nullptr;
    return CheatsManager::SHDB->Find(selectedSnapshots.front()->snapShot.file);
}

void SnapshotCheatsUISection::OnDeleteButtonClick() {
    if (!CheatsManager::SHDB) return;
    // Collect first: removing re-links records, and rows die at the end of the frame.
    std::vector<std::string> files;
    for (const auto& row : selectedSnapshots)
        if (row) files.push_back(row->snapShot.file);
    // Each file is looked up again just before its removal, because the previous removal shifted
    // the records in the list.
    for (const auto& file : files) CheatsManager::RemoveSnapshot(CheatsManager::SHDB->Find(file));
    SnapshotUIElement::LastPressed = nullptr;
    AddAllSnapshots();
    ClearSelection();
    OnSnapshotCreated();
    OnElementPress(true);
}

void SnapshotCheatsUISection::OnRestoreButtonClick() {
    SnapShot* record = SelectedRecord();
    auto* manager = CheatsManager::Instance();
    if (record == nullptr || manager == nullptr) return;
    // A copy is handed over, so the data stays valid even if the list changes while the restore
    // runs.
    manager->RestoreSnapshot(SnapShot(*record));
}

void SnapshotCheatsUISection::OnRestoreOriginalButtonClick() {
    auto* manager = CheatsManager::Instance();
    // The key is checked again at the click, since it can have changed after the button was shown.
    if (manager == nullptr || !engine::PlayerPrefs::HasKey(CheatsManager::OriginalKey)) return;
    manager->RestoreSnapshot(engine::PlayerPrefs::GetString(CheatsManager::OriginalKey));
}

void SnapshotCheatsUISection::OnMakeSnapshot() {
    if (!CheatsManager::SHDB) return;
    CheatsManager::MakeSnapshot(TypeSH::demand);
    OnSnapshotCreated();
    AddAllSnapshots();
}

// Shows one message in place of the last: the open one is closed before the texts change. Progress
// messages pass an empty option, results pass a label to confirm.
void SnapshotCheatsUISection::Notice(const std::string& text, const std::string& option) {
    if (!Warning) return;
    Warning->CloseWarning();
    Warning->SetTexts(text, option, "");
    Warning->ShowWarning();
}

// Compares two save texts and puts the differences on the clipboard as JSON. One selected row is
// compared with the live save; with two, the row selected first is the left side.
void SnapshotCheatsUISection::OnCopyToClipboardButtonClick() {
    if (!CheatsManager::SHDB) return;
    std::optional<std::string> a;
    std::optional<std::string> b;
    if (selectedSnapshots.size() == 1 && selectedSnapshots[0]) {
        a = selectedSnapshots[0]->snapShot.GetJSON();
        // The live side after a flush: every change made so far.
        b = SaveManager::MakeBackup();
    } else if (selectedSnapshots.size() == 2 && selectedSnapshots[0] && selectedSnapshots[1]) {
        a = selectedSnapshots[0]->snapShot.GetJSON();
        b = selectedSnapshots[1]->snapShot.GetJSON();
    }
    // If a save text is missing, or the selection is neither one nor two living rows, nothing is
    // copied and no message appears.
    if (!a || !b) return;
    std::vector<snapComparison> groups;
    if (!SnapshotComparison::Compare(*a, *b, groups)) return;
    // The shared comparison state is replaced only after Compare succeeds, so a failed comparison
    // leaves the previous result in place.
    SnapshotComparison::ReadSave(*a, State1);
    SnapshotComparison::ReadSave(*b, State2);
    PartialSnapshot = groups;
    engine::services::Clipboard::SetText(SnapshotComparison::ToJson(groups));
    Notice("Copied to clipboard", "OK");
}

// The text argument is not needed, as the rebuild reads the filter field itself.
void SnapshotCheatsUISection::OnChangeFilter(const std::string&) { AddAllSnapshots(); }

// Sets or clears the bit of one kind and leaves the others alone. From a mask of 31, switching
// demand off clears bit 4 and gives 27; switching it on again gives 31.
void SnapshotCheatsUISection::ToggleKind(TypeSH kind, bool on) {
    const int bit = 1 << static_cast<int>(kind);
    if (on)
        sortType |= bit;
    else
        sortType &= ~bit;
    AddAllSnapshots();
}

void SnapshotCheatsUISection::OnToggleTChange(bool on) { ToggleKind(TypeSH::time, on); }
void SnapshotCheatsUISection::OnToggleEChange(bool on) { ToggleKind(TypeSH::trigger, on); }
void SnapshotCheatsUISection::OnToggleDChange(bool on) { ToggleKind(TypeSH::demand, on); }
void SnapshotCheatsUISection::OnToggleBChange(bool on) { ToggleKind(TypeSH::backup, on); }
void SnapshotCheatsUISection::OnToggleOChange(bool on) { ToggleKind(TypeSH::online, on); }
// Importance is no kind and has no bit in the mask; the rebuild reads this toggle directly.
void SnapshotCheatsUISection::OnToggleIChange(bool) { AddAllSnapshots(); }

void SnapshotCheatsUISection::OnChangeSort() {
    sortOrder = !sortOrder;
    FlipScale(sort.get(), sortOrder);
    AddAllSnapshots();
}

void SnapshotCheatsUISection::UnfoldFilters() {
    filtersOpen_ = !filtersOpen_;
    SetActive(checks.get(), filtersOpen_);
    FlipScale(unfoldFilters.get(), filtersOpen_);
}

void SnapshotCheatsUISection::UnfoldSettings() {
    settingsOpen_ = !settingsOpen_;
    SetActive(autoSnapshots.get(), settingsOpen_);
    SetActive(maxSnapshotNumber.get(), settingsOpen_);
    SetActive(filtersSection.get(), settingsOpen_);
    for (auto& separator : separatorsForSettings) SetActive(separator.get(), settingsOpen_);
    FlipScale(unfoldSettings.get(), settingsOpen_);
    // The filters fold together with the settings. UnfoldFilters toggles, so it may be called only
    // when they are open, or it would open them.
    if (!settingsOpen_ && filtersOpen_) UnfoldFilters();
}

// Text that is not a number, such as a field emptied while typing, leaves the setting as it was.
void SnapshotCheatsUISection::OnAutoSnapshotTextChange(const std::string& text) {
    int32_t value = 0;
    if (engine::Convert::TryParseInt32(text, value)) CheatsManager::SetTimeToSnapshot(value);
}

void SnapshotCheatsUISection::OnMaxSnapshotsTextChange(const std::string& text) {
    int32_t value = 0;
    if (engine::Convert::TryParseInt32(text, value)) CheatsManager::SetMaxSnapShots(value);
}

// ---- exchange ----

void SnapshotCheatsUISection::OnUploadButtonClick() {
    SnapShot* record = SelectedRecord();
    if (record == nullptr) return;
    Notice("Uploading...", "");
    // The file name is remembered because the answer carries only a server id, and the selection
    // may have changed by the time it arrives.
    uploadFile_ = record->file;
    // Handlers left from an earlier request are removed first, so a second click does not make one
    // answer run twice.
    RemoveUploadHandlers();
    // Subscribing comes before the request, so an answer given during the call itself is not
    // missed. The request can end as an upload or as an update, each with success or failure.
    CheatsManager::OnUploadSetSuccess +=
        Handler<&SnapshotCheatsUISection::UploadAccepted, void(int32_t)>(this);
    CheatsManager::OnUpdateSetSuccess += Handler<&SnapshotCheatsUISection::OnUpdateSuccess, void()>(this);
    CheatsManager::OnUpdateSetFail += Handler<&SnapshotCheatsUISection::OnUpdateFail, void()>(this);
    CheatsManager::OnUploadSetFail += Handler<&SnapshotCheatsUISection::OnUploadFail, void()>(this);
    CheatsManager::UploadSnapshot(record);
}

// Fits the event, which passes only an id, to OnUploadSuccess, which also needs the file.
void SnapshotCheatsUISection::UploadAccepted(int32_t id) { OnUploadSuccess(id, uploadFile_); }

// Removes the handlers for the four possible outcomes together, since one answer ends the whole
// exchange. It also runs when none are attached, as on hiding an idle panel.
void SnapshotCheatsUISection::RemoveUploadHandlers() {
    CheatsManager::OnUploadSetSuccess -=
        Handler<&SnapshotCheatsUISection::UploadAccepted, void(int32_t)>(this);
    CheatsManager::OnUpdateSetSuccess -= Handler<&SnapshotCheatsUISection::OnUpdateSuccess, void()>(this);
    CheatsManager::OnUpdateSetFail -= Handler<&SnapshotCheatsUISection::OnUpdateFail, void()>(this);
    CheatsManager::OnUploadSetFail -= Handler<&SnapshotCheatsUISection::OnUploadFail, void()>(this);
}

void SnapshotCheatsUISection::RemoveDownloadHandlers() {
    CheatsManager::OnDownloadSetSuccess -= Handler<&SnapshotCheatsUISection::OnDownloadSuccess, void()>(this);
    CheatsManager::OnDownloadSetFail -= Handler<&SnapshotCheatsUISection::OnDownloadFail, void()>(this);
}

void SnapshotCheatsUISection::OnUploadSuccess(int32_t id, const std::string& file) {
    if (Warning) Warning->CloseWarning();
    if (CheatsManager::SHDB) {
        // The record may have been deleted while the upload was running; then no record is
        // changed, but the id is still shown.
        if (SnapShot* record = CheatsManager::SHDB->Find(file)) {
            record->idServer = id;
            // Marking the record important takes it out of the cap count and keeps
            // RemoveOldSnapshot from choosing it.
            record->important = true;
        }
        CheatsManager::SaveDB();
    }
    Notice("The snapshot was uploaded successfully\nSnapshot server ID: " + std::to_string(id), "OK");
    RemoveUploadHandlers();
    // The rebuild replaces the rows, so the selection that refers to the old ones is cleared and
    // the general buttons come back.
    AddAllSnapshots();
    ClearSelection();
    OnElementPress(true);
}

void SnapshotCheatsUISection::OnUpdateSuccess() {
    Notice("The snapshot was updated successfully", "OK");
    AddAllSnapshots();
    RemoveUploadHandlers();
}

// The selection is kept, so the same record can be sent again straight away.
void SnapshotCheatsUISection::OnUpdateFail() {
    Notice("Failed to update snapshot", "OK");
    RemoveUploadHandlers();
}

void SnapshotCheatsUISection::OnUploadFail() {
    Notice("Failed to upload snapshot", "OK");
    RemoveUploadHandlers();
    ClearSelection();
    OnElementPress(true);
}

void SnapshotCheatsUISection::OnDownloadButtonClick() {
    if (!idToDownload) return;
    const std::string text = idToDownload->text();
    int32_t id = 0;
    // Text that is not a whole number ends the click without a message.
    if (!engine::Convert::TryParseInt32(text, id)) return;
    if (CheatsManager::SHDB) {
        // A record with this server id is already in the store, so its name is reported and no
        // second copy is requested.
        if (SnapShot* known = CheatsManager::SHDB->ExistServerSnapshot(id)) {
            Notice("The snapshot " + text + " already exist with the name " + known->name, "Ok");
            return;
        }
    }
    Notice("Downloading...", "");
    // As with uploads, old handlers go first and the new ones are in place before the request
    // starts.
    RemoveDownloadHandlers();
    CheatsManager::OnDownloadSetSuccess += Handler<&SnapshotCheatsUISection::OnDownloadSuccess, void()>(this);
    CheatsManager::OnDownloadSetFail += Handler<&SnapshotCheatsUISection::OnDownloadFail, void()>(this);
    CheatsManager::DownloadSnapshot(text);
}

void SnapshotCheatsUISection::OnDownloadSuccess() {
    Notice("The snapshot was downloaded successfully", "OK");
    RemoveDownloadHandlers();
    OnElementPress(true);
    // The rebuild below destroys the current rows, so the pointer to the last pressed one must not
    // outlive them.
    SnapshotUIElement::LastPressed = nullptr;
    AddAllSnapshots();
    OnSnapshotCreated();
}

// The list is not rebuilt here; the message changes and the exchange is closed.
void SnapshotCheatsUISection::OnDownloadFail() {
    Notice("Failed to download snapshot", "OK");
    RemoveDownloadHandlers();
}

}  // namespace DuvorOvudoreva::Cheats
