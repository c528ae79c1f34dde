/*
 * Fills one row of the snapshot list from a record and handles its presses, selection, important
 * mark and text editing. Awake connects the buttons, and Initialize copies the record in and
 * connects the toggles. Rows share LastPressed: pressing a row opens it and hides the previous
 * row's panel, and pressing it again closes it. Changes go to the row's copy and also to the
 * record with the same file in CheatsManager::SHDB, followed by SaveDB.
 */
#include "qa/snapshots/SnapshotUIElement.h"

#include "core/save/SaveManager.h"
#include "engine/runtime/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "qa/cheats/CheatsManager.h"
#include "qa/snapshots/SnapshotCheatsUISection.h"

namespace DuvorOvudoreva::Cheats {

namespace {

// Switches the component's whole game object, and accepts null so that a row may lack some
// widgets.
void Show(engine::Component* c, bool on) {
    if (c != nullptr) c->gameObject()->SetActive(on);
}
void SetLabel(engine::ui::Text* label, const std::string& text) {
    if (label != nullptr) label->SetText(text);
}

}  // namespace

const char* SnapshotUIElement::KindLabel(TypeSH kind) {
    switch (kind) {
        case TypeSH::time:
            return "Automatic";
        case TypeSH::trigger:
            return "Event";
        case TypeSH::demand:
            return "Local";
        case TypeSH::online:
            return "Downloaded";
        case TypeSH::backup:
            return "Imported";
    }
    // Reached only for a value outside the listed kinds. Leaving default out of the switch lets
    // the compiler warn when a new kind is not handled.
    return "";
}

engine::Color SnapshotUIElement::KindColor(TypeSH kind) {
    switch (kind) {
        case TypeSH::time:
            return engine::Color(0, 1, 1, 1);
        case TypeSH::trigger:
            return engine::Color(1, 0, 0, 1);
        case TypeSH::demand:
            return engine::Color(0, 0, 0, 1);
        case TypeSH::online:
            return engine::Color(0, 1, 0, 1);
        case TypeSH::backup:
            return engine::Color(1, 0, 1, 1);
    }
    return engine::Color(0, 0, 0, 1);
}

void SnapshotUIElement::Awake() {
    if (rowButton)
        rowButton->onClick.AddListener(
            engine::Delegate<void()>::Bind<&SnapshotUIElement::OnClickOption>(this));
    if (Edit) Edit->onClick.AddListener(engine::Delegate<void()>::Bind<&SnapshotUIElement::OnEdit>(this));
    if (Save) Save->onClick.AddListener(engine::Delegate<void()>::Bind<&SnapshotUIElement::OnSave>(this));
    if (Cancel)
        Cancel->onClick.AddListener(engine::Delegate<void()>::Bind<&SnapshotUIElement::OnCancel>(this));
}

void SnapshotUIElement::Initialize(const SnapShot& record, int) {
    snapShot = record;
    // An idServer of -1 means the record has no server id; the label and the InServer image then
    // stay as they were.
    if (record.idServer != -1) {
        SetLabel(idInServer.get(), std::to_string(record.idServer));
        if (InServer) InServer->SetEnabled(true);
    }
    SetLabel(auhor.get(), record.author);
    SetLabel(date.get(), SaveManager::FormatDate(record.Timestamp()));
    SetLabel(description.get(), record.description);
    SetLabel(os.get(), record.os);
    SetLabel(title.get(), record.name);
    SetLabel(branch.get(), std::to_string(record.branch));
    // Highlights the row whose file is stored under RestoresKey. The HasKey test keeps a missing
    // key from matching through whatever GetString returns for it.
    if (title && engine::PlayerPrefs::GetString(CheatsManager::RestoresKey) == record.file &&
        engine::PlayerPrefs::HasKey(CheatsManager::RestoresKey))
        title->SetColor(engine::Color(1, 0.9215686f, 0.0156863f, 1));
    if (type) {
        type->SetText(KindLabel(record.type));
        type->SetColor(KindColor(record.type));
    }
    if (important) {
        // Set silently and before the listener is added, so filling the row does not run
        // OnImportantChanged and save the database.
        important->SetIsOnWithoutNotify(record.important);
        important->onValueChanged.AddListener(
            engine::Delegate<void(bool)>::Bind<&SnapshotUIElement::OnImportantChanged>(this));
    }
    if (selected) {
        selected->SetIsOnWithoutNotify(false);
        selected->onValueChanged.AddListener(
            engine::Delegate<void(bool)>::Bind<&SnapshotUIElement::OnSnapshotSelected>(this));
    }
    if (titleEditor) titleEditor->SetTextWithoutNotify(record.name);
    if (descriptionEditor) descriptionEditor->SetTextWithoutNotify(record.description);
}

void SnapshotUIElement::OnClickOption() {
    if (LastPressed.get() != this)
        OpenOption();
    else {
        // Raised before CloseOption, so listeners run while this row is still LastPressed.
        SnapshotCheatsUISection::OnElementSellected.Invoke(true);
        CloseOption();
    }
}

void SnapshotUIElement::OpenOption() {
    // SetIsOn notifies, so the section hears of the selection through OnSnapshotSelected while
    // LastPressed still names the previous row.
    if (selected && !selected->isOn()) selected->SetIsOn(true);
    if (SnapshotUIElement* previous = LastPressed.get(); previous != nullptr && previous != this) {
        // Drops the previous row's unsaved text. Its selection toggle is not touched here, so this
        // step closes a row without deselecting it.
        previous->OnCancel();
        if (previous->Panel) previous->Panel->SetActive(false);
    }
    if (Panel) Panel->SetActive(true);
    LastPressed = this;
}

void SnapshotUIElement::CloseOption() {
    // The deselection is reported first, while LastPressed is still set.
    if (selected && selected->isOn()) selected->SetIsOn(false);
    LastPressed = nullptr;
    OnCancel();
    if (Panel) Panel->SetActive(false);
}

void SnapshotUIElement::OnSnapshotSelected(bool value) {
    if (auto* section = SnapshotCheatsUISection::instance.get()) section->RowSelected(this, value);
}

void SnapshotUIElement::OnImportantChanged(bool value) {
    snapShot.important = value;
    if (!CheatsManager::SHDB) return;
    // The row holds a copy, so the stored record has to be looked up and changed too, or the save
    // would miss the new value.
    if (SnapShot* record = CheatsManager::SHDB->Find(snapShot.file)) record->important = value;
    CheatsManager::SaveDB();
}

void SnapshotUIElement::OnEdit() {
    // The editors already hold the shown texts, put there by Initialize or by the last OnCancel.
    Show(Edit.get(), false);
    Show(Cancel.get(), true);
    Show(Save.get(), true);
    Show(titleEditor.get(), true);
    Show(descriptionEditor.get(), true);
}

void SnapshotUIElement::OnSave() {
    // Without an editor the current value is kept, so saving cannot blank a field the row does not
    // offer.
    const std::string newTitle = titleEditor ? titleEditor->text() : snapShot.name;
    const std::string newDescription = descriptionEditor ? descriptionEditor->text() : snapShot.description;
    // The labels must change before the OnCancel call at the end, which copies them back into the
    // editors. With "A" changed to "B", the reverse order would put "A" back in the editor.
    SetLabel(title.get(), newTitle);
    SetLabel(description.get(), newDescription);
    snapShot.name = newTitle;
    snapShot.description = newDescription;
    if (CheatsManager::SHDB) {
        if (SnapShot* record = CheatsManager::SHDB->Find(snapShot.file)) {
            record->name = newTitle;
            record->description = newDescription;
        }
        CheatsManager::SaveDB();
    }
    // Used here only to leave editing mode; by now the labels hold the new texts.
    OnCancel();
}

void SnapshotUIElement::OnCancel() {
    // The labels hold the last accepted texts, so copying them back discards whatever was typed
    // since.
    if (titleEditor && title) titleEditor->SetTextWithoutNotify(title->text());
    if (descriptionEditor && description) descriptionEditor->SetTextWithoutNotify(description->text());
    Show(titleEditor.get(), false);
    Show(descriptionEditor.get(), false);
    Show(Cancel.get(), false);
    Show(Save.get(), false);
    Show(Edit.get(), true);
}

}  // namespace DuvorOvudoreva::Cheats
