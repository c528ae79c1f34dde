/*
 * Builds the QA popup in code and ties each created object to the field of the component that
 * works with it. Small helpers make nodes, labels, buttons, toggles and input fields, and the
 * section builders put them together. Builders of repeated rows are handed to engine::Template, so
 * that rows can be made later as they are needed. BuildBody joins the controller, the drop-down
 * and the sections, while BuildManager separately sets up the manager and its menu button. Child
 * order matters in places, since some parts are fetched by position.
 */
#include "qa/cheats/CheatsPopupLayout.h"

#include "engine/runtime/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "qa/cheats/CheatsController.h"
#include "qa/cheats/CheatsManager.h"
#include "qa/cheats/GodModeMethodsCheatsUISection.h"
#include "qa/cheats/GodModeVarsCheatsUISection.h"
#include "qa/cheats/MethodUIElement.h"
#include "qa/cheats/TimeCheatsUISection.h"
#include "qa/cheats/VariableUIElement.h"
#include "qa/snapshots/SnapshotCheatsUISection.h"

namespace DuvorOvudoreva::Cheats {

namespace {

// Base of the other helpers: the object has its RectTransform before any UI component is added.
// Template roots do not come from here, which is why each row builder calls Ensure on its root
// first.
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
    // The label must stay the first child; BuildVariableRow fetches it again with GetChild(0).
    Label("Text", object->transform(), text);
    return button;
}

engine::ui::Toggle* Toggle(const char* name, engine::Transform* parent, bool on) {
    auto* toggle = Node(name, parent)->AddComponent<engine::ui::Toggle>();
    // Sets the starting state without raising a change, as nobody has toggled anything yet.
    toggle->SetIsOnWithoutNotify(on);
    return toggle;
}

engine::ui::InputField* Field(const char* name, engine::Transform* parent) {
    auto* object = Node(name, parent);
    auto* field = object->AddComponent<engine::ui::InputField>();
    // The field needs a separate label to write its text into. No placeholder is made here;
    // FieldWithHint adds one.
    field->SetTextComponent(Label("Text", object->transform()));
    return field;
}

void BuildRow(engine::GameObject& root) {
    engine::ui::RectTransform::Ensure(&root);
    auto* t = root.transform();
    root.AddComponent<engine::ui::Image>();
    // Sits on the root, so the row as a whole is the button and not one of its labels.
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
    // Disables only the image component; the object itself stays active, unlike the parts hidden
    // with SetActive further down.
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
    // Edit is not in this list, so the panel, once opened, first offers Edit alone. Both editors,
    // Save and Cancel keep their own inactive state when the panel is switched on and must be
    // activated one by one.
    for (auto* hidden : {row->titleEditor->gameObject(), row->descriptionEditor->gameObject(),
                         row->Save->gameObject(), row->Cancel->gameObject()})
        hidden->SetActive(false);
    panel->SetActive(false);
}

}  // namespace

// Creates objects in two places: the manager below the hub, and the node that takes the QA button
// below the menu. Both fields have to be set before CheatsManager::Init runs, because Init may
// show the button right away, and without MenuToShow that ends in a warning.
CheatsManager* CheatsPopupLayout::BuildManager(engine::GameObject& hub, engine::GameObject& menuParent) {
    auto* manager =
        engine::GameObject::Create("CheatsManager", hub.transform())->AddComponent<CheatsManager>();
    manager->MenuToShow = Node("QAMenu", menuParent.transform());
    manager->buttonTemplate = engine::Template("QAButton", [](engine::GameObject& root) {
        engine::ui::RectTransform::Ensure(&root);
        // Placed one level below the template's root because ShowButtonInMenu looks for the button
        // on the copy's first child. A button on the root itself would never get its click
        // handler.
        Button("Button", root.transform(), "QA");
    });
    return manager;
}

SnapshotCheatsUISection* CheatsPopupLayout::BuildSnapshotSection(engine::Transform* parent) {
    auto* object = Node("Snapshots", parent);
    // Switched off before the component is added, so the fields below are filled while the section
    // is inactive. BuildBody activates it once this function has returned.
    object->SetActive(false);
    auto* t = object->transform();
    auto* section = object->AddComponent<SnapshotCheatsUISection>();
    // CheatsController::Start uses this name, not the object's, as the text in the drop-down.
    section->name = "Snapshots";
    section->totalSnapshots = Label("TotalSnapshots", t);
    auto* settings = Node("AutoSnapshots", t);
    section->autoSnapshots = settings;
    section->autoSnapshotTime = Field("AutoSnapshotTime", settings->transform());
    auto* capRow = Node("MaxSnapshotNumber", t);
    section->maxSnapshotNumber = capRow;
    section->maxSnapshotsNumber = Field("MaxSnapshotsNumber", capRow->transform());
    section->filtersSection = Node("FiltersSection", t);
    // The folding loop below reads element 0 of this list, so it must hold at least one separator.
    section->separatorsForSettings = {Node("Separator", t)};
    auto* checks = Node("Checks", t);
    section->checks = checks;
    auto* ct = checks->transform();
    // Object names and field names differ here: demandToggle is "Local", backupToggle is
    // "Imported" and onlineToggle is "Downloaded". All five kinds start switched on and the
    // restriction to important ones starts off, so at first these toggles exclude nothing.
    section->timeToggle = Toggle("Automatic", ct, true);
    section->eventToggle = Toggle("Event", ct, true);
    section->demandToggle = Toggle("Local", ct, true);
    section->backupToggle = Toggle("Imported", ct, true);
    section->onlineToggle = Toggle("Downloaded", ct, true);
    section->important = Toggle("OnlyImportant", ct, false);
    section->filter = Field("Filter", ct);
    // These five groups start folded. The two unfold buttons are made outside them, directly below
    // the section, otherwise they would be hidden along with what they open.
    for (auto* folded :
         {settings, capRow, section->filtersSection.get(), checks, section->separatorsForSettings[0].get()})
        folded->SetActive(false);
    section->unfoldFilters = Button("UnfoldFilters", t, "Filters");
    section->unfoldSettings = Button("UnfoldSettings", t, "Settings");
    section->sort = Button("Sort", t, "Sort");
    auto* elements = Node("ElementButtons", t);
    section->ElementButtons = elements;
    section->deleteButton = Button("Delete", elements->transform(), "Delete");
    section->upload = Button("Upload", elements->transform(), "Upload");
    section->load = Button("Load", elements->transform(), "Restore");
    // The caption is "Compare" although the field is called copyToClipboard; likewise load reads
    // "Restore" and reset reads "Back to the present".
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
    // Starts with an empty caption, while the other button already reads "OK".
    warning->no = Button("No", warningObject->transform(), "");
    warningObject->SetActive(false);
    // The section keeps the component, not the object, so showing the warning means going through
    // its gameObject().
    section->Warning = warning;
    return section;
}

namespace {

// A text field with its placeholder label.
engine::ui::InputField* FieldWithHint(const char* name, engine::Transform* parent, const std::string& hint) {
    auto* field = Field(name, parent);
    // Added after Field has made the "Text" label, so the text is child 0 and the hint child 1.
    field->SetPlaceholder(Label("Placeholder", field->transform(), hint));
    return field;
}

// A list header shared by the editor and the runner: filter, clear, return, content.
struct ListFrame {
    // Plain pointers that own nothing: the objects belong to the hierarchy, and the frame only
    // carries them to the section builder, which copies them into its own fields.
    engine::ui::InputField* filter;
    engine::ui::Button* clear;
    engine::ui::Button* back;
    engine::GameObject* content;
};
ListFrame BuildListFrame(engine::Transform* t) {
    ListFrame frame{};
    frame.filter = FieldWithHint("Filter", t, "Search...");
    frame.clear = Button("FilterClear", t, "x");
    // Hidden at first, since the filter starts empty and there is nothing to clear.
    frame.clear->gameObject()->SetActive(false);
    frame.back = Button("Return", t, "< Return");
    // Stays visible but cannot be pressed, because the list starts at its top level with nothing
    // to return from.
    frame.back->SetInteractable(false);
    frame.content = Node("Content", t);
    return frame;
}

// This row gets no component of its own to hold references, unlike the variable row. Code that
// fills it has to find "Name" and "Pending" among the children, so their names and order should
// not change without checking that code.
void BuildCollectionRow(engine::GameObject& root) {
    engine::ui::RectTransform::Ensure(&root);
    root.AddComponent<engine::ui::Image>();
    root.AddComponent<engine::ui::Button>();
    Label("Name", root.transform());
    // Built switched off; a new row shows no pending mark until one is set.
    Node("Pending", root.transform())->AddComponent<engine::ui::Image>()->gameObject()->SetActive(false);
}

// Puts three editors into each row: a plain text field, a date group and a pair of toggles. None
// of them is hidden here, so the choice of the one that fits the variable is left to the code that
// fills the row.
void BuildVariableRow(engine::GameObject& root) {
    engine::ui::RectTransform::Ensure(&root);
    auto* t = root.transform();
    root.AddComponent<engine::ui::Image>();
    auto* row = root.AddComponent<VariableUIElement>();
    row->rowButton = root.AddComponent<engine::ui::Button>();
    row->title = Label("Title", t);
    row->description = Label("Description", t);
    auto* plain = Node("NoBool", t);
    row->NoBool = plain;
    row->valueField = Field("Value", plain->transform());
    row->defaultLabel = Label("Default", plain->transform());
    auto* date = Node("Date", t);
    row->Date = date;
    auto* dt = date->transform();
    row->dateButton = Button("DateButton", dt, "");
    // Button() returns only the button, so its caption is fetched as child 0. The date and time
    // buttons start blank and show their value through these labels.
    row->dateLabel =
        row->dateButton->transform()->GetChild(0)->gameObject()->GetComponent<engine::ui::Text>();
    row->timeButton = Button("TimeButton", dt, "");
    row->timeLabel =
        row->timeButton->transform()->GetChild(0)->gameObject()->GetComponent<engine::ui::Text>();
    // A date is edited in parts: day and time of day through the two buttons, seconds and
    // milliseconds by typing. The fields are set to whole numbers, but no range such as 0 to 59 is
    // set here.
    row->secondsField = FieldWithHint("Seconds", dt, "ss");
    row->secondsField->SetContentType(engine::ui::InputField::ContentType::IntegerNumber);
    row->millisecondsField = FieldWithHint("Milliseconds", dt, "ms");
    row->millisecondsField->SetContentType(engine::ui::InputField::ContentType::IntegerNumber);
    row->dateDefaultLabel = Label("Default", dt);
    auto* flag = Node("Bool", t);
    row->Bool = flag;
    row->boolValue = Toggle("Value", flag->transform(), false);
    row->boolDefault = Toggle("Default", flag->transform(), false);
    // Shows the default for comparison only; the toggle next to it is the one to edit.
    row->boolDefault->SetInteractable(false);
    auto* options = Node("Panel", t);
    row->Panel = options;
    auto* ot = options->transform();
    row->copyValueButton = Button("CopyValue", ot, "Copy");
    row->pasteValueButton = Button("PasteValue", ot, "Paste");
    row->copyDefaultButton = Button("CopyDefault", ot, "Copy default");
    row->copyDateButton = Button("CopyDate", ot, "Copy date");
    row->pasteDateButton = Button("PasteDate", ot, "Paste date");
    options->SetActive(false);
    row->selected = Toggle("Selected", t, false);
    // Display only, in contrast to the snapshot row, whose "Selected" toggle can be pressed.
    row->selected->SetInteractable(false);
}

// Carries both forms of input, text field and toggle, so one template serves every parameter type.
// It starts as text with the toggle hidden, and a boolean parameter needs the two swapped.
void BuildParameterRow(engine::GameObject& root) {
    engine::ui::RectTransform::Ensure(&root);
    auto* t = root.transform();
    auto* parameter = root.AddComponent<ParameterUIElement>();
    parameter->title = Label("Title", t);
    parameter->noBoolParameter = FieldWithHint("Value", t, "");
    parameter->boolParameter = Toggle("Flag", t, false);
    parameter->boolParameter->gameObject()->SetActive(false);
}

void BuildMethodRow(engine::GameObject& root) {
    engine::ui::RectTransform::Ensure(&root);
    auto* t = root.transform();
    root.AddComponent<engine::ui::Image>();
    auto* row = root.AddComponent<MethodUIElement>();
    row->rowButton = root.AddComponent<engine::ui::Button>();
    row->title = Label("Title", t);
    row->description = Label("Description", t);
    auto* panel = Node("ExtraPanel", t);
    row->ExtraPanel = panel;
    auto* container = Node("Parameters", panel->transform());
    // Holds the parameter rows of one method, not methods, whatever the field's name suggests.
    row->MethodsContainer = container;
    // The apply button stays the container's last child; parameter rows go in before it.
    row->Apply = Button("Apply", container->transform(), "Apply");
    // The rows are made later because their number depends on the method: one with two parameters
    // needs two rows before the apply button, one without any leaves the button alone.
    row->parameterTemplate = engine::Template("ParameterRow", BuildParameterRow);
    panel->SetActive(false);
}

GodModeVarsCheatsUISection* BuildVariablesSection(engine::Transform* parent) {
    auto* object = Node("Variables", parent);
    object->SetActive(false);
    auto* section = object->AddComponent<GodModeVarsCheatsUISection>();
    section->name = "Saved variables";
    // The shared header gives the same four parts to this section and to the methods section; only
    // the fields they go to differ, here returnFromCollection for the back button.
    const ListFrame frame = BuildListFrame(object->transform());
    section->filterText = frame.filter;
    section->filterClear = frame.clear;
    section->returnFromCollection = frame.back;
    section->variablesContent = frame.content;
    auto* foot = Node("FootButtons", object->transform());
    section->FootButtons = foot;
    section->save = Button("Save", foot->transform(), "Save");
    section->cancel = Button("Cancel", foot->transform(), "Cancel");
    // Save and Cancel start hidden, as no variable has been edited yet.
    foot->SetActive(false);
    section->collectionRowTemplate = engine::Template("CollectionRow", BuildCollectionRow);
    section->variableRowTemplate = engine::Template("VariableRow", BuildVariableRow);
    return section;
}

GodModeMethodsCheatsUISection* BuildMethodsSection(engine::Transform* parent) {
    auto* object = Node("Methods", parent);
    object->SetActive(false);
    auto* section = object->AddComponent<GodModeMethodsCheatsUISection>();
    section->name = "Cheat methods";
    const ListFrame frame = BuildListFrame(object->transform());
    section->filterText = frame.filter;
    section->filterClear = frame.clear;
    section->returnFromClass = frame.back;
    section->methodsContent = frame.content;
    // The same as a collection row but without the pending mark, since running methods leaves
    // nothing to be saved. Its label is again reached as a child, for lack of a row component.
    section->classRowTemplate = engine::Template("ClassRow", [](engine::GameObject& root) {
        engine::ui::RectTransform::Ensure(&root);
        root.AddComponent<engine::ui::Image>();
        root.AddComponent<engine::ui::Button>();
        Label("Name", root.transform());
    });
    // The other level of the list: class rows and method rows are both meant for methodsContent.
    section->methodRowTemplate = engine::Template("MethodRow", BuildMethodRow);
    return section;
}

TimeCheatsUISection* BuildTimeSection(engine::Transform* parent) {
    auto* object = Node("Time", parent);
    object->SetActive(false);
    auto* t = object->transform();
    auto* section = object->AddComponent<TimeCheatsUISection>();
    section->name = "Time";
    // Both time labels start empty and show nothing until the section fills them in.
    section->currentTimeText = Label("Current", t);
    section->overwrittenTimeText = Label("Overwritten", t);
    // The shift is entered as whole days and whole hours, so a day and a half goes in as 1 and 12.
    section->daysInputField = FieldWithHint("Days", t, "days");
    section->daysInputField->SetContentType(engine::ui::InputField::ContentType::IntegerNumber);
    section->hoursInputField = FieldWithHint("Hours", t, "hours");
    section->hoursInputField->SetContentType(engine::ui::InputField::ContentType::IntegerNumber);
    section->overwriteTimeButton = Button("Overwrite", t, "Shift time");
    section->resetTimeButton = Button("Reset", t, "Reset time");
    section->reloadSceneButton = Button("Reload", t, "Reload scene");
    return section;
}

}  // namespace

// The controller is added before its drop-down, toggle and sections exist. CheatsController::Awake
// reads all three, so it must not run until this function is done, or it would collect no sections
// and connect no handlers.
void CheatsPopupLayout::BuildBody(engine::GameObject& panel) {
    auto* body = Node("Body", panel.transform());
    auto* controller = body->AddComponent<CheatsController>();
    auto* dropdownObject = Node("Sections", body->transform());
    dropdownObject->AddComponent<engine::ui::Image>();
    auto* dropdown = dropdownObject->AddComponent<engine::ui::Dropdown>();
    // Only the caption is set here; the options come from the section names in
    // CheatsController::Start.
    dropdown->SetCaptionText(Label("Label", dropdownObject->transform()));
    controller->sectionsDropdown = dropdown;
    // Starts with the bare prefix, the same text that an empty result produces later.
    controller->resultText = Label("Result", body->transform(), CheatsController::ResultPrefix);
    // Starts off in every case; Awake turns it on when the QA_MENU preference exists.
    controller->ShowOnMenu = Toggle("ShowOnMenu", body->transform(), false);
    // The sections share this parent, and their order below it sets the drop-down: 0 Snapshots, 1
    // Saved variables, 2 Cheat methods, 3 Time. A new section needs only its builder call here,
    // because the controller finds it among the children.
    auto* sections = Node("SectionsContent", body->transform())->transform();
    // Snapshots first, shown when the popup opens; the others wait for the drop-down.
    BuildSnapshotSection(sections)->gameObject()->SetActive(true);
    BuildVariablesSection(sections);
    BuildMethodsSection(sections);
    BuildTimeSection(sections);
}

}  // namespace DuvorOvudoreva::Cheats
