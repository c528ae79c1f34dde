/*
 * Builds the cheats popup the way the game does and works its sections: the variable editor, the
 * method runner and the time shift. Open creates the popup and finds its controller, Pick switches
 * section through the drop-down, and Result reads the shared result line. Edits travel from a
 * row's field into the editor's static pending list and reach SaveManager on save, so they outlive
 * the rows that made them. Rows are rebuilt as the view changes, which is why tests look them up
 * again instead of keeping pointers. Tests that need other variable definitions write them before
 * SaveManager::Initialize and open the popup afterwards.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/save/SaveManager.h"
#include "core/time/NTimeManager.h"
#include "economy/wallet/CurrencyManager.h"
#include "engine/base/TimeSpan.h"
#include "engine/runtime/Transform.h"
#include "engine/services/Clipboard.h"
#include "engine/services/DateTimePicker.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "farm/tilemap/FarmDataController.h"
#include "qa/cheats/CheatSystemUtility.h"
#include "qa/cheats/CheatsController.h"
#include "qa/cheats/CheatsPopupLayout.h"
#include "qa/cheats/DuvorovudorevaCheats.h"
#include "qa/cheats/GodModeMethodsCheatsUISection.h"
#include "qa/cheats/GodModeVarsCheatsUISection.h"
#include "qa/cheats/MethodUIElement.h"
#include "qa/cheats/TimeCheatsUISection.h"
#include "qa/cheats/VariableUIElement.h"
#include "qa/debug/TimeDebug.h"
#include "qa/snapshots/SnapshotCheatsUISection.h"
#include "tests/qa/QaFixture.h"

namespace qa_test {
namespace {

using namespace DuvorOvudoreva::Cheats;
using DuvorOvudoreva::SaveManager;
using engine::Guid;
using save_test::kCoins;
using save_test::kLastVisit;
using save_test::kMusic;
using save_test::kName;
using save_test::kRatio;
using ::testing::ElementsAre;
using Vars = GodModeVarsCheatsUISection;

// Looks at direct children only and keeps their order, so a test can address rows by position.
// Children without a T are skipped.
template <class T>
std::vector<T*> RowsOf(engine::GameObject* content) {
    std::vector<T*> rows;
    for (auto* child : content->transform()->children())
        if (auto* row = child->gameObject()->GetComponent<T>()) rows.push_back(row);
    return rows;
}

// Takes the text from each row's first child and skips rows that have none. A position in the
// result equals the row's own index only as long as no row was skipped, which the runner test
// relies on.
std::vector<std::string> Labels(engine::GameObject* content) {
    std::vector<std::string> labels;
    for (auto* child : content->transform()->children())
        if (child->childCount() > 0)
            if (auto* label = child->GetChild(0)->gameObject()->GetComponent<engine::ui::Text>())
                labels.push_back(label->text());
    return labels;
}

class CheatsPopupTest : public QaTest {
protected:
    // The popup's body as the game builds it, shown (as a push shows it).
    void Open() {
        // The body is built under an inactive root, so its components wake up once the whole tree
        // exists rather than halfway through.
        popup_ = engine::GameObject::Create("CheatsPopup");
        popup_->SetActive(false);
        CheatsPopupLayout::BuildBody(*popup_);
        popup_->SetActive(true);
        Step();
        // The true argument includes inactive objects in the search. Section needs the same,
        // because all sections but the chosen one are switched off.
        controller_ = popup_->GetComponentInChildren<CheatsController>(true);
    }
    void Close() {
        engine::Object::Destroy(popup_);
        // The step lets the destruction take effect before a test asks whether handlers remain.
        // Both pointers are then cleared because the objects behind them are gone.
        Step();
        popup_ = nullptr;
        controller_ = nullptr;
    }
    template <class T>
    T* Section() const {
        return popup_->GetComponentInChildren<T>(true);
    }
    // Shows the section through the drop-down, as a tester picks it.
    template <class T>
    T* Pick() {
        const auto& sections = controller_->sections();
        // A section's index in the controller's list doubles as its drop-down value, so the two
        // must stay in the same order. If no section is a T, the drop-down is left as it was.
        for (std::size_t i = 0; i < sections.size(); ++i)
            if (dynamic_cast<T*>(sections[i].get()) != nullptr)
                controller_->sectionsDropdown->SetValue(static_cast<int>(i));
        Step();
        return Section<T>();
    }
    std::string Result() const { return controller_->resultText->text(); }

    engine::GameObject* popup_ = nullptr;
    CheatsController* controller_ = nullptr;
};

// ---- the frame ----

TEST_F(CheatsPopupTest, SectionsInOrderAndTheResultLineClearedOnEveryChange) {
    Open();
    std::vector<std::string> names;
    for (const auto& o : controller_->sectionsDropdown->options()) names.push_back(o.text);
    EXPECT_THAT(names, ElementsAre("Snapshots", "Saved variables", "Cheat methods", "Time"));
    EXPECT_EQ(Result(), "Cheat Result: ");
    EXPECT_TRUE(Section<SnapshotCheatsUISection>()->gameObject()->activeSelf());

    auto* time = Pick<TimeCheatsUISection>();
    EXPECT_FALSE(Section<SnapshotCheatsUISection>()->gameObject()->activeSelf()) << "one section at a time";
    time->OnResetTimeButtonClick();
    EXPECT_EQ(Result(), "Cheat Result: Time Reset");
    // A manager message reaches the line whichever section shows, and replaces it.
    CheatsManager::OnResultNotifyCheatSystem.Invoke("Snapshot uploaded");
    EXPECT_EQ(Result(), "Cheat Result: Snapshot uploaded");
    Pick<GodModeVarsCheatsUISection>();
    EXPECT_EQ(Result(), "Cheat Result: ");
    EXPECT_TRUE(engine::Debug::IsCapturing());
    EXPECT_TRUE(HasLog("Open"));

    // Closed and gone: no section is left on the manager's event or the editor's notice.
    Close();
    EXPECT_TRUE(HasLog("Close"));
    // This would call into a destroyed section if one were still subscribed, so the popup must
    // have detached by now.
    CheatsManager::OnResultNotifyCheatSystem.Invoke("late");
    EXPECT_FALSE(CheatsManager::OnResultNotifyCheatSystem.HasHandlers());
    EXPECT_FALSE(Vars::OnVariablesToSaveChanged.HasHandlers());
}

TEST_F(CheatsPopupTest, TheMenuToggleShowsTheSavedChoiceWithoutWritingIt) {
    PlayerPrefs::SetString("QA_MENU", "another-device");
    Open();
    // The toggle is on because a choice is saved, whichever device it names. Setting it up must
    // not fire its change handler, which would replace "another-device" with device-1.
    EXPECT_TRUE(controller_->ShowOnMenu->isOn());
    EXPECT_EQ(PlayerPrefs::GetString("QA_MENU"), "another-device") << "showing the choice asks for nothing";
    // A change made by hand does write: off removes the key altogether, and on stores this
    // device's id in place of whatever was there.
    controller_->ShowOnMenu->SetIsOn(false);
    EXPECT_FALSE(PlayerPrefs::HasKey("QA_MENU"));
    controller_->ShowOnMenu->SetIsOn(true);
    EXPECT_EQ(PlayerPrefs::GetString("QA_MENU"), "device-1");
}

// ---- the variable editor ----

class VariableEditorTest : public CheatsPopupTest {
protected:
    void SetUp() override {
        CheatsPopupTest::SetUp();
        // The save store is initialised before the popup opens, so the editor has variables and
        // collections to list.
        SaveManager::Initialize();
        Open();
        editor_ = Pick<GodModeVarsCheatsUISection>();
    }
    std::vector<VariableUIElement*> Rows() const {
        return RowsOf<VariableUIElement>(editor_->variablesContent.get());
    }
    // Compares parsed Guids, so two spellings of one id still match. It returns null unless the
    // variable has a row in the current view, that is, in the open collection or among the search
    // results.
    VariableUIElement* Row(const std::string& guid) const {
        for (auto* row : Rows())
            if (Guid(row->idVariable) == Guid(guid)) return row;
        return nullptr;
    }
    // The index serves both as the argument of OnOpenCollection and as the row position in the
    // collection list. An unknown name gives -1, which is valid for neither.
    int CollectionIndex(const std::string& name) const {
        for (std::size_t i = 0; i < editor_->Collections.size(); ++i)
            if (editor_->Collections[i] == name) return static_cast<int>(i);
        return -1;
    }
    // Meaningful only while the collection list is showing, because it takes child i of the
    // content as collection i. The mark is that row's second child, switched on when the
    // collection has pending changes.
    bool Marked(const std::string& collection) const {
        auto* row = editor_->variablesContent->transform()->GetChild(CollectionIndex(collection));
        return row->GetChild(1)->gameObject()->activeSelf();
    }
    bool FooterShown() const { return editor_->FootButtons->activeSelf(); }

    GodModeVarsCheatsUISection* editor_ = nullptr;
};

TEST_F(VariableEditorTest, PendingChangesAreHeldPerCollectionUntilSavedUntickedOrCancelled) {
    editor_->OnOpenCollection(CollectionIndex("Currency"));
    EXPECT_EQ(editor_->returnFromCollection->transform()
                  ->GetChild(0)
                  ->gameObject()
                  ->GetComponent<engine::ui::Text>()
                  ->text(),
              "< Return from \"Currency\"");
    Row(kCoins)->valueField->SetText("250");
    Row(kCoins)->valueField->SetText("300");  // twice: one entry, the latest text
    Row(kName)->valueField->SetText("Ana");
    // Three edits leave two entries, since the second Coins edit replaced the first.
    EXPECT_THAT(Vars::variablesToSaveID.size(), 2u);
    EXPECT_EQ(*Vars::PendingText(Row(kCoins)->idVariable), "300");
    EXPECT_TRUE(Row(kCoins)->selected->isOn());
    EXPECT_TRUE(FooterShown());
    editor_->OnReturnButtonClick();
    editor_->OnOpenCollection(CollectionIndex("Farm"));
    // The last Farm row is the kFertile variable, as the check at the end shows by reading 3 back
    // from the store.
    RowsOf<VariableUIElement>(editor_->variablesContent.get()).back()->valueField->SetText("3");
    editor_->OnReturnButtonClick();
    EXPECT_TRUE(Marked("Currency"));
    EXPECT_TRUE(Marked("Farm"));

    // Saving inside Currency writes its two; Farm's stays pending, marked, with the footer.
    editor_->OnOpenCollection(CollectionIndex("Currency"));
    editor_->OnSaveButtonClick();
    EXPECT_EQ(SaveManager::GetPersistentVariable<int32_t>(Guid(kCoins), 0), 300);
    EXPECT_EQ(SaveManager::GetPersistentVariable<std::string>(Guid(kName), std::string()), "Ana");
    EXPECT_EQ(Vars::variablesToSaveID.size(), 1u);
    // The marks are read without pressing return first, which works because saving inside a
    // collection leads back to the list. Cancelling does the same further down.
    EXPECT_FALSE(Marked("Currency"));
    EXPECT_TRUE(Marked("Farm"));
    EXPECT_TRUE(FooterShown());

    // Unticking shows the value from before and drops the change; the last one drops the mark.
    editor_->OnOpenCollection(CollectionIndex("Currency"));
    Row(kCoins)->valueField->SetText("1");
    Row(kName)->valueField->SetText("Bo");
    // The field goes back to the stored 300, not to the typed 1. The tick cannot be set again by
    // hand, as there is no change left to select; a new edit is what ticks a row.
    Row(kCoins)->selected->SetIsOn(false);
    EXPECT_EQ(Row(kCoins)->valueField->text(), "300");
    EXPECT_FALSE(Row(kCoins)->selected->interactable());
    editor_->OnReturnButtonClick();
    // Name's "Bo" is still pending, so dropping Coins alone must leave the mark in place.
    EXPECT_TRUE(Marked("Currency"));
    editor_->OnOpenCollection(CollectionIndex("Currency"));
    Row(kName)->selected->SetIsOn(false);
    editor_->OnReturnButtonClick();
    EXPECT_FALSE(Marked("Currency"));

    // Cancel inside a collection discards only its own; save from the list writes the rest.
    editor_->OnOpenCollection(CollectionIndex("Currency"));
    Row(kCoins)->valueField->SetText("7");
    editor_->OnCancelButtonClick();
    EXPECT_EQ(SaveManager::GetPersistentVariable<int32_t>(Guid(kCoins), 0), 300);
    EXPECT_TRUE(Marked("Farm"));
    // Pressed from the list, save covers every collection. Only Farm's 3 is left by now, so the
    // pending list empties and the footer disappears.
    editor_->OnSaveButtonClick();
    EXPECT_TRUE(Vars::variablesToSaveID.empty());
    EXPECT_EQ(SaveManager::GetPersistentVariable<int32_t>(Guid(save_test::kFertile), 0), 3);
    EXPECT_FALSE(FooterShown());
}

TEST_F(VariableEditorTest, EachTypeRecordsItsOwnText) {
    editor_->OnOpenCollection(CollectionIndex("Currency"));
    ASSERT_NE(Row(kMusic), nullptr);
    EXPECT_TRUE(Row(kMusic)->Bool->activeSelf());
    EXPECT_FALSE(Row(kMusic)->NoBool->activeSelf());
    // A bool row swaps the text field for a toggle, but its change is recorded as text like the
    // others, here "False" with a capital.
    Row(kMusic)->boolValue->SetIsOn(false);
    EXPECT_EQ(*Vars::PendingText(Row(kMusic)->idVariable), "False");

    Row(kCoins)->valueField->SetText("007");
    EXPECT_EQ(*Vars::PendingText(Row(kCoins)->idVariable), "007") << "the field's text, verbatim";

    // The date row: labels without leading zeros; recorded in the store's date form.
    VariableUIElement* date = Row(kLastVisit);
    EXPECT_EQ(date->dateLabel->text(), "2024-3-5");
    EXPECT_EQ(date->timeLabel->text(), "14:7");
    EXPECT_EQ(date->title->text(), "LastVisit") << "a date's title carries no value";
    date->millisecondsField->SetText("120");
    // The stored form has seven fraction digits, so milliseconds are padded to three digits before
    // the zeros follow: 120 becomes .1200000 and 5 becomes .0050000. Appending zeros to a bare 5
    // would turn it into 500 ms.
    EXPECT_EQ(*Vars::PendingText(date->idVariable), "2024-03-05 14:07:09.1200000");
    date->millisecondsField->SetText("5");
    EXPECT_EQ(*Vars::PendingText(date->idVariable), "2024-03-05 14:07:09.0050000") << "5 ms stays 5 ms";
    // The picker opens on the row's current date. Choosing a day replaces the date part alone, so
    // 14:07:09 and the 5 ms set above survive.
    date->onClickDate();
    ASSERT_TRUE(engine::services::DateTimePicker::Open().has_value());
    EXPECT_EQ(engine::services::DateTimePicker::Open()->first, 2024);
    engine::services::DateTimePicker::ChooseDate(2025, 12, 31);
    EXPECT_EQ(date->dateLabel->text(), "2025-12-31");
    EXPECT_EQ(*Vars::PendingText(date->idVariable), "2025-12-31 14:07:09.0050000");

    // Copy and paste through the clipboard.
    Row(kRatio)->OnClickCopyNoBooleanDefault();
    EXPECT_EQ(engine::services::Clipboard::GetText(), "1.5");
    engine::services::Clipboard::SetText("2.75");
    // Pasting counts as an edit: the clipboard text is recorded as pending just as typed text
    // would be.
    Row(kRatio)->OnClickPasteNoBooleanValue();
    EXPECT_EQ(*Vars::PendingText(Row(kRatio)->idVariable), "2.75");
}

TEST_F(VariableEditorTest, SearchTitlesRowsByPathFromTheListAndByNameInsideACollection) {
    // Matching ignores case, so "coins" finds Coins. A hit found from the list carries its
    // collection as a prefix and its value in brackets, because the list alone does not say where
    // it lives.
    editor_->filterText->SetText("coins");
    auto rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->title->text(), "Currency:Coins (100)");
    EXPECT_TRUE(editor_->filterClear->gameObject()->activeSelf());
    editor_->OnClearFilter();
    // Collection rows carry no VariableUIElement, so Rows comes back empty although the list is on
    // screen.
    EXPECT_TRUE(Rows().empty()) << "back to the collection rows";

    editor_->OnOpenCollection(CollectionIndex("Currency"));
    // With a collection open, the search stays inside it and the titles drop the prefix.
    editor_->filterText->SetText("o");
    std::vector<std::string> titles;
    for (auto* row : Rows()) titles.push_back(row->title->text());
    EXPECT_THAT(titles, ::testing::Contains("Coins (100)"));
    for (auto* row : Rows()) EXPECT_EQ(row->collection, "Currency");
}

TEST_F(VariableEditorTest, ASearchShowsAtMostFifteenRows) {
    std::vector<VariableBase> variables = save_test::FixtureVariables();
    // Twenty variables, Crop0 to Crop19, all match "crop", five more than a search may show. The
    // two-digit suffix completes the last group of twelve digits, and 37 bytes hold the 36
    // characters of a Guid and the terminator.
    for (int i = 0; i < 20; ++i) {
        char guid[37];
        std::snprintf(guid, sizeof guid, "c0000000-0000-4000-8000-0000000000%02d", i);
        variables.emplace_back(guid, "Crop" + std::to_string(i), "Editor", VarOwner::SaveManagerGUI,
                               PersistentTypeData::TypeData::Int, "0");
    }
    // The popup goes first and the new definition is written between NextRun and Initialize, so
    // that the store loads it. The editor from SetUp died with the popup and has to be picked
    // again.
    Close();
    NextRun();
    WriteDefinition(variables, save_test::FixtureCollections());
    SaveManager::Initialize();
    Open();
    editor_ = Pick<GodModeVarsCheatsUISection>();
    editor_->filterText->SetText("crop");
    EXPECT_EQ(Rows().size(), 15u);
}

TEST_F(VariableEditorTest, AnEditSurvivesARestartAndTheWalletsNextChange) {
    // The wallet exists before the edit, so this checks that a live one picks the edit up: 500 +
    // 10 = 510. Had it kept the starting 100, the change would give 110 and overwrite the edit.
    auto* wallet = CurrencyManager::Instance();
    editor_->OnOpenCollection(CollectionIndex("Currency"));
    Row(kCoins)->valueField->SetText("500");
    editor_->OnSaveButtonClick();
    wallet->UpdateCoins(10);
    EXPECT_EQ(wallet->RealCoins(), 510);
    // Serialize comes before NextRun because the value has to be in the save for the next run to
    // load it.
    SaveManager::Serialize();
    Close();
    NextRun();
    SaveManager::Initialize();
    EXPECT_EQ(CurrencyManager::Instance()->RealCoins(), 510);
}

// The farm keeps its record in memory: an edit must reach it, or its next Sync puts the old one
// back; a record that does not read is refused before anything is written.
class FarmRecordEditTest : public CheatsPopupTest {
protected:
    void SetUp() override {
        CheatsPopupTest::SetUp();
        std::vector<VariableBase> variables = save_test::FixtureVariables();
        variables.emplace_back(FarmDataController::kVariableId, FarmDataController::kVariableName,
                               FarmDataController::kCollection, VarOwner::SaveManagerCode,
                               PersistentTypeData::TypeData::Null, "");
        // Leaves the controller's own definition as the farm record in place of the fixture's. The
        // erase runs after the append, so it depends on the two ids being different.
        std::erase_if(variables, [](const VariableBase& v) {
            return Guid(v.StringIdVariable()) == Guid(save_test::kFarm);
        });
        WriteDefinition(variables, save_test::FixtureCollections());
        SaveManager::Initialize();
    }
};

TEST_F(FarmRecordEditTest, TheFarmsNextSyncKeepsTheEditAndABrokenRecordIsRefused) {
    FarmDataController* farm = FarmDataController::Instance();
    farm->MyFarmData().TotalSownSeedsCount = 4;
    farm->Sync();
    // The edit is made on a copy, so the farm itself stays at 4 until a saved record reaches it.
    FarmDataEntity edited = farm->MyFarmData();
    edited.TotalSownSeedsCount = 77;
    Open();
    auto* editor = Pick<GodModeVarsCheatsUISection>();
    editor->filterText->SetText("FarmDataEntity");
    auto rows = RowsOf<VariableUIElement>(editor->variablesContent.get());
    ASSERT_EQ(rows.size(), 1u);

    // This JSON breaks off inside an array and cannot be read as a record.
    rows[0]->valueField->SetText("{\"farmObjects\": [");
    // Clearing the filter removes the row but not its change, which is held in the pending list
    // and is still there for the save.
    editor->OnClearFilter();
    editor->OnSaveButtonClick();
    EXPECT_TRUE(HasLog("does not hold a readable record"));
    EXPECT_EQ(Result(), "Cheat Result: Not saved: Farm:FarmDataEntity is not a valid record");
    EXPECT_EQ(farm->MyFarmData().TotalSownSeedsCount, 4);
    EXPECT_EQ(Vars::variablesToSaveID.size(), 1u) << "kept for the tester to mend";

    editor->filterText->SetText("FarmDataEntity");
    // The earlier row went away with the filter, so it is looked up again. Its new text replaces
    // the broken one under the same id, and the save can then go through.
    rows = RowsOf<VariableUIElement>(editor->variablesContent.get());
    rows[0]->valueField->SetText(engine::JsonUtility::ToJson(edited));
    editor->OnClearFilter();
    editor->OnSaveButtonClick();
    EXPECT_EQ(farm->MyFarmData().TotalSownSeedsCount, 77) << "the farm read the edit";
    farm->Sync();
    auto stored = SaveManager::GetPersistentVariable<FarmDataEntity>(Guid(FarmDataController::kVariableId),
                                                                     std::nullopt);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->TotalSownSeedsCount, 77);
}

// ---- the method runner ----

TEST_F(CheatsPopupTest, TheRunnerListsAClassesMethodsInOrderAndRunsOneWithTypedArguments) {
    // The class is registered before the popup opens, so the runner has it to list. Its position
    // is then taken from the labels, since other classes may be listed too.
    CheatSystemUtility::RegisterCheatClass(Tests::TestCheatsDefinition::Reflect());
    Open();
    auto* runner = Pick<GodModeMethodsCheatsUISection>();
    const auto classes = Labels(runner->methodsContent.get());
    const auto at = std::find(classes.begin(), classes.end(), "TestCheatsDefinition");
    ASSERT_NE(at, classes.end());
    runner->OnOpenClass(static_cast<int>(at - classes.begin()));
    auto rows = RowsOf<MethodUIElement>(runner->methodsContent.get());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->title->text(), "DoSomethingA");
    EXPECT_EQ(rows[1]->title->text(), "DoSomethingB");
    EXPECT_EQ(rows[2]->title->text(), "DoSomethingWithParametersA");

    MethodUIElement* withParameters = rows[2];
    // Opening a row creates one field per parameter. They are placed ahead of the Apply button,
    // which must remain the last child.
    withParameters->OnClickOption();
    ASSERT_EQ(withParameters->Parameters.size(), 2u);
    EXPECT_EQ(withParameters->MethodsContainer->transform()->children().back()->gameObject(),
              withParameters->Apply->gameObject())
        << "apply stays last";
    withParameters->Parameters[0]->noBoolParameter->SetText("5");
    withParameters->Parameters[1]->noBoolParameter->SetText("x");
    withParameters->OnSave();
    EXPECT_TRUE(HasLog("AAA with parameters int: 5, string: x"));
    EXPECT_EQ(withParameters->Parameters[0]->noBoolParameter->text(), "0") << "starting values again";

    // A value that is not an Int32 runs nothing and says why.
    engine::Debug::ClearCaptured();
    // A lone minus sign can stand in the field but is not a number. The whole call is refused, and
    // the message names the parameter at fault.
    withParameters->Parameters[0]->noBoolParameter->SetText("-");
    withParameters->OnSave();
    EXPECT_FALSE(HasLog("AAA with parameters"));
    EXPECT_EQ(Result(), "Cheat Result: DoSomethingWithParametersA not run: integer is not a valid Int32");

    // Opening another row closes this one; reopening resets its parameters.
    withParameters->Parameters[1]->noBoolParameter->SetText("kept?");
    rows[0]->OnClickOption();
    EXPECT_FALSE(withParameters->ExtraPanel->activeSelf());
    // A string parameter starts out empty and an int at 0, so "kept?" must be gone after
    // reopening.
    withParameters->OnClickOption();
    EXPECT_EQ(withParameters->Parameters[1]->noBoolParameter->text(), "");
}

// ---- the time shift ----

TEST_F(CheatsPopupTest, TheTimeShiftSetsTheGameClocksOffsetAndShowsIt) {
    Open();
    auto* time = Pick<TimeCheatsUISection>();
    struct Case {
        const char* days;
        const char* hours;
        double expectedHours;
        const char* debugTail;
    };
    // Days and hours add up, and an empty field counts as zero: 2 days and -5 hours are 48 - 5 =
    // 43 hours, shown as 1.19:00:00. The 43 and 30 hour tails carry a plus sign, while the even 48
    // hours does not.
    const Case cases[] = {
        {"2", "-5", 43, "(+1.19:00:00)"},
        {"", "30", 30, "(+1.06:00:00)"},
        {"2", "", 48, "(2.00:00:00)"},
        {"-1", "-2", -26, "(-1.02:00:00)"},
    };
    for (const auto& c : cases) {
        time->daysInputField->SetText(c.days);
        time->hoursInputField->SetText(c.hours);
        // Each press replaces the offset instead of adding to it, so the second case gives 30 and
        // not 43 + 30 = 73.
        time->OnOverwriteHoursButtonClick();
        EXPECT_DOUBLE_EQ(NTimeManager::OverwrittenTime().TotalHours(), c.expectedHours)
            << c.days << "," << c.hours;
        EXPECT_EQ(Result(), "Cheat Result: Time Overwritten");
        const std::string text = TimeDebug::ClockText();
        // Only the tail is compared, because the clock reading in front of it moves with real
        // time.
        EXPECT_EQ(text.substr(text.size() - std::string(c.debugTail).size()), c.debugTail);
    }
    Step();
    // The Current line shows the time without the shift, so at -26 hours it must differ from the
    // game clock.
    EXPECT_NE(time->currentTimeText->text(),
              std::string("Current: ") + NTimeManager::CurrentTime().ToString("dd/MM/yyyy hh:mm tt"));

    // Not a whole number: nothing changes, and the line says so.
    time->hoursInputField->SetText("-");
    time->OnOverwriteHoursButtonClick();
    EXPECT_DOUBLE_EQ(NTimeManager::OverwrittenTime().TotalHours(), -26);

    // Reopening the popup keeps the offset and shows it.
    Close();
    Open();
    time = Pick<TimeCheatsUISection>();
    EXPECT_DOUBLE_EQ(NTimeManager::OverwrittenTime().TotalHours(), -26);
    // The offset is split back into fields that share its sign: -26 hours become -1 day and -2
    // hours, which add up to the same shift again.
    EXPECT_EQ(time->daysInputField->text(), "-1");
    EXPECT_EQ(time->hoursInputField->text(), "-2");

    time->OnResetTimeButtonClick();
    EXPECT_EQ(Result(), "Cheat Result: Time Reset");
    EXPECT_EQ(NTimeManager::OverwrittenTime(), engine::TimeSpan::Zero);
    Step();
    // Cuts off "Current: " (9 characters) and "Overwritten: " (13) to compare the times alone,
    // which agree once the offset is zero.
    EXPECT_EQ(time->currentTimeText->text().substr(9), time->overwrittenTimeText->text().substr(13));
}

TEST_F(CheatsPopupTest, TheDebugPanelTakesWholeHoursOnly) {
    auto* panel = engine::GameObject::Create("TimeDebug");
    auto* debug = panel->AddComponent<TimeDebug>();
    auto* field =
        engine::GameObject::Create("Hours", panel->transform())->AddComponent<engine::ui::InputField>();
    debug->OverwritenHours = field;
    // Text that is not a number leaves the offset at zero, while "5" sets it to five hours.
    field->SetText("x");
    debug->OverwriteHours();
    EXPECT_EQ(NTimeManager::OverwrittenTime(), engine::TimeSpan::Zero);
    field->SetText("5");
    debug->OverwriteHours();
    EXPECT_DOUBLE_EQ(NTimeManager::OverwrittenTime().TotalHours(), 5);
}

}  // namespace
}  // namespace qa_test
