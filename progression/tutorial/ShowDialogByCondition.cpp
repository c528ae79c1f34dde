/*
 * Turns a true condition into a shown dialog and the dialog's hide into a completed node. The
 * trigger starts ShowRoutine, which waits out a hide in progress, fills and shows the window, and
 * hooks its hide event. OnDialogStartHiding then completes the node and drops the hook, and
 * hooked_ remembers which window carries it.
 */
#include "progression/tutorial/ShowDialogByCondition.h"

#include "farm/tilemap/FarmObjectBuilder.h"
#include "presentation/windows/MenuController.h"

namespace TesseraFramework::Tutorial {

namespace {
using Handler = engine::Delegate<void()>;
}  // namespace

DialogUI* ShowDialogByCondition::dialogUI() {
    // A missing menu controller or a failed cast leaves the reference empty, so the next call
    // looks again.
    if (!_dialogUI) {
        if (MenuController* menus = MenuController::Instance())
            _dialogUI = dynamic_cast<DialogUI*>(menus->GetWindowByID(DialogUI::kWindowId));
    }
    return _dialogUI.get();
}

void ShowDialogByCondition::_handleWatchedEvent() {
    if (ReadCondition()) StartRoutine(ShowRoutine());
}

engine::Routine ShowDialogByCondition::ShowRoutine() {
    MenuController* menus = MenuController::Instance();
    DialogUI* window = dialogUI();
    if (menus == nullptr || window == nullptr) co_return;
    // Due as the previous dialog starts hiding (its step done): shown into that hide, the rest of
    // the hide would take it away again, so it waits for the window to be gone.
    while (window->IsHiding()) {
        co_await engine::NextFrame{};
        if ((window = dialogUI()) == nullptr) co_return;
    }
    if (menus->IsWindowShowing(DialogUI::kWindowId)) co_return;
    window->SetDialog(dialogData);
    menus->ShowWindow(window, hideOtherWindows, static_cast<int>(transitionType), showDelay);
    if (FarmObjectBuilder* builder = FarmObjectBuilder::farmBuilderInstance()) builder->StopDragging();
    // Drops a hook left by an earlier show, so the handler sits on the window once and one hide
    // does not run it twice.
    Unhook();
    hooked_ = window;
    window->OnStartHidingEvent += Handler::Bind<&ShowDialogByCondition::OnDialogStartHiding>(this);
    // The hide handler is already in place, so a dialog closed during this wait still completes
    // the node.
    co_await engine::WaitForSeconds{showDelay};
    if (OnShowDialogEvent.HasHandlers()) OnShowDialogEvent.Invoke();
}

void ShowDialogByCondition::OnDialogStartHiding() {
    // Completion can make the next dialog due while this window is still hiding, which is the case
    // the wait loop in ShowRoutine handles.
    if (conditional) conditional->CompleteAction();
    Unhook();
    if (OnHideDialogEvent.HasHandlers()) OnHideDialogEvent.Invoke();
}

void ShowDialogByCondition::Unhook() {
    if (DialogUI* window = hooked_.get())
        window->OnStartHidingEvent -= Handler::Bind<&ShowDialogByCondition::OnDialogStartHiding>(this);
    hooked_ = nullptr;
}

void ShowDialogByCondition::OnDestroy() {
    Unhook();
    ActionByCondition::OnDestroy();
}

}  // namespace TesseraFramework::Tutorial
