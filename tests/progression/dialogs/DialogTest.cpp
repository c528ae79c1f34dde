/*
 * Drives the dialog window and its typewriter through a real menu, mostly by advancing simulated
 * time and then reading the shown text. A script goes in through SetDialog, ShowWindow starts the
 * transition, and typing begins once the dialog reports that it is started; from then on
 * OnClickContinue completes, advances or closes, depending on the state. SetDialog therefore has
 * to come before ShowWindow, and checks on the text have to wait for the start. Two tests work
 * without the window, on the placeholder replacement and the localized text, and one types through
 * a dialog made directly by the manager.
 */
#include "progression/dialogs/DialogUI.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Text.h"
#include "farm/areas/TilemapUnlockableBlock.h"
#include "progression/dialogs/DialogManager.h"
#include "progression/dialogs/MyDialog.h"
#include "tests/progression/profile/ProfileFixture.h"

namespace profile_test {
namespace {

// Builds an in-memory script whose lines have an empty localization key, so the text given here is
// the text shown. An empty list gives a valid script with no interventions.
std::shared_ptr<DialogData> Script(const std::string& id, const std::vector<std::string>& lines) {
    auto data = std::make_shared<DialogData>();
    data->dialogId = id;
    for (const auto& line : lines) data->dialogInterventions.push_back({line, ""});
    return data;
}

class DialogTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        Build();
        Step();
        // The cast gives null both for a missing window and for one of another type. A fatal
        // failure in SetUp makes the framework skip the test body, so the tests use the pointer
        // unchecked.
        window = dynamic_cast<DialogUI*>(menus->GetWindowByID("Dialog"));
        ASSERT_NE(window, nullptr);
    }

    // Shows the window and waits until its first line has started typing.
    void Show(std::shared_ptr<DialogData> data) {
        window->SetDialog(std::move(data));
        menus->ShowWindow("Dialog", false);
        // Dialog() is tested first because the predicate may run before a dialog exists. A failed
        // ASSERT here leaves just this helper, and the calling test goes on.
        ASSERT_TRUE(RunUntil([&] { return window->Dialog() && window->Dialog()->IsStarted(); }, 2.0f));
    }
    void UntilTyped() {
        ASSERT_TRUE(RunUntil([&] { return !window->Dialog()->IsWriting(); }, 5.0f));
    }

    DialogUI* window = nullptr;
};

// The third case fixes the order of replacement: "[FarmName]" becomes "Farm of [PlayerName]"
// first, and the player pass then turns that into "Farm of Ana". The other order would leave the
// inner placeholder in the text. An unknown placeholder such as [PetName] stays as written.
TEST_F(DialogTest, PlaceholdersTakeTheProfileNamesFarmNameFirst) {
    struct Case {
        const char* line;
        const char* player;
        const char* farm;
        const char* shown;
    } cases[] = {
        {"Hi [PlayerName], [PlayerName]!", "Ana", "Oak", "Hi Ana, Ana!"},
        {"Welcome to [FarmName], [PlayerName].", "Ana", "Oak", "Welcome to Oak, Ana."},
        {"[FarmName]", "Ana", "Farm of [PlayerName]", "Farm of Ana"},
        {"Feed [PetName]", "Ana", "Oak", "Feed [PetName]"},
        {"No placeholders", "Ana", "Oak", "No placeholders"},
    };
    for (const Case& c : cases) {
        Manager()->ChangePlayersName(c.player);
        Manager()->ChangeFarmName(c.farm);
        EXPECT_EQ(DialogueConstants::ReplaceDialogueConstants(c.line), c.shown) << c.line;
    }
}

TEST_F(DialogTest, ALineWithoutKeyShowsItsTextAndLogsIt) {
    EXPECT_EQ((DialogIntervention{"Hello", ""}).LocalizedDialogText(), "Hello");
    ExpectLog("Missing localization key for dialogue: Hello");
    // With a key present, the localized entry wins over the raw text "x".
    EXPECT_EQ((DialogIntervention{"x", "PLAYER_NAME_1"}).LocalizedDialogText(), "Rosa");
}

TEST_F(DialogTest, TenCharactersTypeInTenUpdatesOverAboutPointThreeSeconds) {
    // Ten code points, three of them two bytes long: one step each, never half a character.
    const std::string line = "Ñandú, ¡ya";
    // Length counts code points: the line is 10 long although it takes 13 bytes. Counting bytes
    // would make the expected number of updates wrong.
    ASSERT_EQ(engine::text::Length(line), 10);
    std::vector<std::string> updates;
    MyDialog* dialog = TesseraFramework::DialogManager::Instance()->CreateDialog("Test", Script("T", {line}));
    dialog->OnUpdateOuputText += [&](const std::string& text) { updates.push_back(text); };
    int completed = 0;
    // The event is static, so the handler hears every MyDialog, not just the one created above.
    MyDialog::OnCompleteWritting += [&](std::shared_ptr<DialogData>, int32_t) { ++completed; };
    dialog->StartDialog();
    // Still typing at 0.25 s and done at 0.35 s, which brackets the expected 0.3 s without
    // depending on the exact frame.
    RunFor(0.25f);
    EXPECT_TRUE(dialog->IsWriting());
    RunFor(0.1f);
    EXPECT_FALSE(dialog->IsWriting());
    // Fatal, because back() below needs at least one update.
    ASSERT_EQ(updates.size(), 10u);
    for (size_t i = 0; i < updates.size(); ++i)
        EXPECT_EQ(engine::text::Length(updates[i]), static_cast<int>(i + 1));
    EXPECT_EQ(updates.back(), line);
    EXPECT_EQ(completed, 1);
}

TEST_F(DialogTest, ContinueSkipsThenAdvancesThenCloses) {
    int completed = 0;
    MyDialog::OnCompleteWritting += [&](std::shared_ptr<DialogData>, int32_t) { ++completed; };
    Show(Script("Two", {"The first line is long enough to skip.", "Second."}));
    window->OnClickContinue();
    EXPECT_EQ(window->dialogText->text(), "The first line is long enough to skip.");
    EXPECT_EQ(completed, 1);
    // Half a second is enough for a typist that survived the skip to add characters or complete a
    // second time.
    RunFor(0.5f);
    EXPECT_EQ(completed, 1) << "no character arrives after a skip";
    EXPECT_EQ(window->Dialog()->DialogIndex(), 0);

    window->OnClickContinue();
    EXPECT_EQ(window->Dialog()->DialogIndex(), 1);
    UntilTyped();
    EXPECT_EQ(window->dialogText->text(), "Second.");
    // On the last line, fully typed, the same press closes the window. It closes through a
    // transition, hence the wait.
    window->OnClickContinue();
    EXPECT_TRUE(RunUntil([&] { return !menus->IsWindowShowing("Dialog"); }, 2.0f));
}

// Presses that come too early do nothing: continue during the show transition, a next line
// while one still types, and a second start.
TEST_F(DialogTest, EarlyPressesAreIgnored) {
    // Show() is not used here, since it would wait past the moment in which the press has to land.
    window->SetDialog(Script("Guard", {"A one-line dialog."}));
    menus->ShowWindow("Dialog", false);
    ASSERT_TRUE(window->Dialog());
    ASSERT_FALSE(window->Dialog()->IsStarted());
    window->OnClickContinue();  // still showing: not started yet, so it does not close
    ASSERT_TRUE(RunUntil([&] { return window->Dialog()->IsStarted(); }, 2.0f));
    EXPECT_TRUE(menus->IsWindowShowing("Dialog"));
    EXPECT_TRUE(window->Dialog()->IsWriting()) << "the early press skipped nothing";
    menus->GoBack();
    // Gives the closing window time to finish before the next script is shown.
    RunFor(0.5f);

    Show(Script("Guard", {"A first line that types for a while.", "Second."}));
    ASSERT_TRUE(window->Dialog()->IsWriting());

    // Both calls land mid-line and must leave the index at 0 and the running line untouched.
    window->Dialog()->NextDialog();
    window->Dialog()->StartDialog();
    EXPECT_EQ(window->Dialog()->DialogIndex(), 0);
    EXPECT_TRUE(window->Dialog()->IsWriting());
    UntilTyped();
    EXPECT_EQ(window->dialogText->text(), "A first line that types for a while.");
    // The line is complete now, so this covers a start on a dialog that is idle but already
    // started.
    window->Dialog()->StartDialog();
    EXPECT_FALSE(window->Dialog()->IsWriting()) << "a second start types nothing again";
    EXPECT_EQ(window->dialogText->text(), "A first line that types for a while.");
}

// A script without lines types nothing, and its continue still closes the window.
TEST_F(DialogTest, AScriptWithoutLinesClosesAtTheFirstContinue) {
    int started = 0;
    MyDialog::OnStartWritting += [&](std::shared_ptr<DialogData>, int32_t) { ++started; };
    // Show() returns once the dialog is started, so an empty script has to count as started even
    // though no line begins.
    Show(Script("Empty", {}));
    EXPECT_FALSE(window->Dialog()->IsWriting());
    EXPECT_FALSE(window->Dialog()->HasNextDialog());
    EXPECT_EQ(window->dialogText->text(), "");
    window->OnClickContinue();
    EXPECT_TRUE(RunUntil([&] { return !menus->IsWindowShowing("Dialog"); }, 2.0f));
    EXPECT_EQ(started, 0);
}

TEST_F(DialogTest, ShownAgainMidLineItStartsAtLineZeroWithOneTypist) {
    auto data = Script("Again", {"One.", "A second line that types for a while."});
    Show(data);
    UntilTyped();
    window->OnClickContinue();
    RunFor(0.1f);
    ASSERT_TRUE(window->Dialog()->IsWriting());
    // Shown again over itself, mid-line: the old run must not keep typing into the new one.
    menus->GoBack();
    // Kept short so that the second showing overlaps the end of the first.
    RunFor(0.05f);
    window->SetDialog(data);
    menus->ShowWindow("Dialog", false);
    ASSERT_TRUE(RunUntil([&] { return window->Dialog()->IsStarted(); }, 2.0f));
    EXPECT_EQ(window->Dialog()->DialogIndex(), 0);
    UntilTyped();
    RunFor(0.5f);
    EXPECT_EQ(window->dialogText->text(), "One.");
}

TEST_F(DialogTest, TheFarmAreasSeeTheIdOfTheShownDialog) {
    // The farm code reads the id through a hook, which must be set before it can be called.
    ASSERT_TRUE(TilemapUnlockableBlock::ShownDialogId);
    EXPECT_EQ(TilemapUnlockableBlock::ShownDialogId(), "");
    Show(Script(TilemapUnlockableBlock::CLEAN_AREA_DIALOG_ID, {"Clean this area."}));
    // The literal also pins the value of the constant, so changing CLEAN_AREA_DIALOG_ID fails
    // here.
    EXPECT_EQ(TilemapUnlockableBlock::ShownDialogId(), "CleanArea2");
}

}  // namespace
}  // namespace profile_test
