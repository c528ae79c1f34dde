#include "qa/cheats/CheatsPopupLayout.h"

#include "engine/runtime/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "qa/cheats/CheatsManager.h"
#include "qa/snapshots/SnapshotCheatsUISection.h"

namespace DuvorOvudoreva::Cheats {

namespace {

engine::GameObject* Node(const char* name, engine::Transform* parent) {
    auto* object = engine::GameObject::Create(name, parent);
    engine::ui::RectTransform::Ensure(object);
    return object;
}

engine::ui::Text* Label(const char* name, engine::Transform* parent, const std::string& text = {}) {
    auto* label = Node(name, parent)->AddComponent<engine::ui::Text>();
    label->SetText(text);
    return label;
}

engine::ui::Button* Button(const char* name, engine::Transform* parent, const std::string& text) {
    auto* object = Node(name, parent);
    object->AddComponent<engine::ui::Image>();
    auto* button = object->AddComponent<engine::ui::Button>();
    Label("Text", object->transform(), text);
    return button;
}

engine::ui::Toggle* Toggle(const char* name, engine::Transform* parent, bool on) {
    auto* toggle = Node(name, parent)->AddComponent<engine::ui::Toggle>();
    toggle->SetIsOnWithoutNotify(on);
    return toggle;
}

engine::ui::InputField* Field(const char* name, engine::Transform* parent) {
    auto* object = Node(name, parent);
    auto* field = object->AddComponent<engine::ui::InputField>();
    field->SetTextComponent(Label("Text", object->transform()));
    return field;
}

void BuildRow(engine::GameObject& root) {
    engine::ui::RectTransform::Ensure(&root);
    auto* t = root.transform();
    root.AddComponent<engine::ui::Image>();
    auto* rowButton = root.AddComponent<engine::ui::Button>();
    auto* row = root.AddComponent<SnapshotUIElement>();
    row->rowButton = rowButton;
    row->title = Label("Title", t);
    row->branch = Label("Branch", t);
    row->idInServer = Label("IdInServer", t);
    row->auhor = Label("Author", t);
    row->date = Label("Date", t);
    row->description = Label("Description", t);
    row->version = Label("Version", t, "v");
    row->os = Label("OS", t);
    row->type = Label("Type", t);
    row->selected = Toggle("Selected", t, false);
    auto* inServer = Node("InServer", t)->AddComponent<engine::ui::Image>();
    inServer->SetEnabled(false);
    row->InServer = inServer;
    row->important = Toggle("Important", t, false);
    auto* panel = Node("Panel", t);
    row->Panel = panel;
    row->titleEditor = Field("TitleEditor", panel->transform());
    row->descriptionEditor = Field("DescriptionEditor", panel->transform());
    row->Edit = Button("Edit", panel->transform(), "Edit");
    row->Save = Button("Save", panel->transform(), "Save");
    row->Cancel = Button("Cancel", panel->transform(), "Cancel");
    for (auto* hidden : {row->titleEditor->gameObject(), row->descriptionEditor->gameObject(),
                         row->Save->gameObject(), row->Cancel->gameObject()})
        hidden->SetActive(false);
    panel->SetActive(false);
}

}  // namespace

CheatsManager* CheatsPopupLayout::BuildManager(engine::GameObject& hub, engine::GameObject& menuParent) {
    auto* manager = engine::GameObject::Create("CheatsManager", hub.transform())->AddComponent<CheatsManager>();
    manager->MenuToShow = Node("QAMenu", menuParent.transform());
    manager->buttonTemplate = engine::Template("QAButton", [](engine::GameObject& root) {
        engine::ui::RectTransform::Ensure(&root);
        Button("Button", root.transform(), "QA");
    });
    return manager;
}

SnapshotCheatsUISection* CheatsPopupLayout::BuildSnapshotSection(engine::Transform* parent) {
    auto* object = Node("Snapshots", parent);
    object->SetActive(false);
    auto* t = object->transform();
    auto* section = object->AddComponent<SnapshotCheatsUISection>();
    section->name = "Snapshots";
    section->totalSnapshots = Label("TotalSnapshots", t);
    auto* settings = Node("AutoSnapshots", t);
    section->autoSnapshots = settings;
    section->autoSnapshotTime = Field("AutoSnapshotTime", settings->transform());
    auto* capRow = Node("MaxSnapshotNumber", t);
    section->maxSnapshotNumber = capRow;
    section->maxSnapshotsNumber = Field("MaxSnapshotsNumber", capRow->transform());
    section->filtersSection = Node("FiltersSection", t);
    section->separatorsForSettings = {Node("Separator", t)};
    auto* checks = Node("Checks", t);
    section->checks = checks;
    auto* ct = checks->transform();
    section->timeToggle = Toggle("Automatic", ct, true);
    section->eventToggle = Toggle("Event", ct, true);
    section->demandToggle = Toggle("Local", ct, true);
    section->backupToggle = Toggle("Imported", ct, true);
    section->onlineToggle = Toggle("Downloaded", ct, true);
    section->important = Toggle("OnlyImportant", ct, false);
    section->filter = Field("Filter", ct);
    for (auto* folded : {settings, capRow, section->filtersSection.get(), checks, section->separatorsForSettings[0].get()})
        folded->SetActive(false);
    section->unfoldFilters = Button("UnfoldFilters", t, "Filters");
    section->unfoldSettings = Button("UnfoldSettings", t, "Settings");
    section->sort = Button("Sort", t, "Sort");
    auto* elements = Node("ElementButtons", t);
    section->ElementButtons = elements;
    section->deleteButton = Button("Delete", elements->transform(), "Delete");
    section->upload = Button("Upload", elements->transform(), "Upload");
    section->load = Button("Load", elements->transform(), "Restore");
    section->copyToClipboard = Button("CopyToClipboard", elements->transform(), "Compare");
    auto* uploads = Node("UploadButtons", t);
    section->UploadButtons = uploads;
    section->snapshotNow = Button("SnapshotNow", uploads->transform(), "Snapshot now");
    section->reset = Button("Reset", uploads->transform(), "Back to the present");
    section->idToDownload = Field("IdToDownload", uploads->transform());
    section->download = Button("Download", uploads->transform(), "Download");
    section->snapshotsContent = Node("Content", t);
    section->rowTemplate = engine::Template("SnapshotRow", BuildRow);
    auto* warningObject = Node("Warning", t);
    auto* warning = warningObject->AddComponent<WarningLogic>();
    warning->message = Label("Message", warningObject->transform());
    warning->yes = Button("Yes", warningObject->transform(), "OK");
    warning->no = Button("No", warningObject->transform(), "");
    warningObject->SetActive(false);
    section->Warning = warning;
    return section;
}

void CheatsPopupLayout::BuildBody(engine::GameObject& panel) {
    auto* body = Node("Body", panel.transform());
    BuildSnapshotSection(body->transform())->gameObject()->SetActive(true);
}

}  // namespace DuvorOvudoreva::Cheats
