/*
 * Connects the dialog window to the runner that types its script. SetDialog must supply the script
 * before the window starts to show, because that is when it is passed to the runner; typing starts
 * only when the showing has finished. The runner reports its growing text through an event, and
 * the window listens from the start of showing to the start of hiding.
 */
#include "progression/dialogs/DialogUI.h"

#include "engine/base/Delegate.h"
#include "presentation/windows/MenuController.h"
#include "progression/dialogs/DialogManager.h"

using Handler = engine::Delegate<void()>;
using TextHandler = engine::Delegate<void(const std::string&)>;

void DialogUI::Initialize() {
    // The base is initialised before the window subscribes to its own events.
    MenuWindow::Initialize();
    OnStartShowingEvent += Handler::Bind<&DialogUI::OnStartShowing>(this);
    OnFinishShowingEvent += Handler::Bind<&DialogUI::OnFinishShowing>(this);
    OnStartHidingEvent += Handler::Bind<&DialogUI::OnStartHiding>(this);
    OnFinishHidingEvent += Handler::Bind<&DialogUI::OnFinishHiding>(this);
}

void DialogUI::OnStartShowing() {
    if (dialogText) dialogText->SetText("");
    TesseraFramework::DialogManager* manager = TesseraFramework::DialogManager::Instance();
    // One runner under a fixed id serves every showing: the first creates it, later ones rewind it
    // with the current script.
    if (manager->ExistDialog(DIALOG_UI_ID)) {
        myDialog = manager->GetDialog(DIALOG_UI_ID);
        myDialog->Init(myDialogData);
    } else {
        myDialog = manager->CreateDialog(DIALOG_UI_ID, myDialogData);
    }
    // Removed first, so a showing that follows another without a hide is not typed twice.
    myDialog->OnUpdateOuputText -= TextHandler::Bind<&DialogUI::OnUpdateDialogText>(this);
    myDialog->OnUpdateOuputText += TextHandler::Bind<&DialogUI::OnUpdateDialogText>(this);
}

void DialogUI::OnFinishShowing() {
    if (myDialog) myDialog->StartDialog();
}

void DialogUI::OnClickContinue() {
    if (!myDialog || !myDialog->IsStarted()) return;
    // The order decides what a click means: a line still typing is completed first, even when
    // another follows, and only a fully shown last line closes the window.
    if (myDialog->IsWriting()) {
        myDialog->SkipDialogue();
    } else if (myDialog->HasNextDialog()) {
        myDialog->NextDialog();
    } else if (auto* menus = TesseraFramework::MenuController::Instance()) {
        menus->GoBack(-1.0f);
    }
}

void DialogUI::OnStartHiding() {
    // Only the listening ends here; a line still typing is stopped by the next Init.
    if (myDialog) myDialog->OnUpdateOuputText -= TextHandler::Bind<&DialogUI::OnUpdateDialogText>(this);
}

void DialogUI::OnUpdateDialogText(const std::string& text) {
    if (dialogText) dialogText->SetText(text);
}
