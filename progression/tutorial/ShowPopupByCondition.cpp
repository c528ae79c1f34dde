/*
 * Asks the menu controller to show a popup when the condition holds, then follows that popup
 * through _showingPopup until its hide completes the node.
 */
#include "progression/tutorial/ShowPopupByCondition.h"

#include "presentation/windows/MenuController.h"

namespace TesseraFramework::Tutorial {

namespace {
using Handler = engine::Delegate<void()>;
}  // namespace

void ShowPopupByCondition::_handleWatchedEvent() {
    if (!ReadCondition()) return;
    MenuController* menus = MenuController::Instance();
    MenuPopup* popup = menus->GetPopupByID(popupId);
    if (popup == nullptr) return;
    MenuPopup* shown = menus->ShowPopup(popup, true, -1);
    // The popup returned by ShowPopup takes the hook, since it need not be the one passed in; on
    // null the looked-up popup is used.
    if (shown == nullptr) shown = popup;
    Unhook();
    _showingPopup = shown;
    shown->OnStartHidingEvent += Handler::Bind<&ShowPopupByCondition::OnPopupStartHiding>(this);
}

void ShowPopupByCondition::OnPopupStartHiding() {
    // Unhooks before completing: completion may lead to another show by this component, and a
    // later Unhook would strip the new popup's hook.
    Unhook();
    if (conditional) conditional->CompleteAction();
}

void ShowPopupByCondition::Unhook() {
    if (MenuPopup* popup = _showingPopup.get())
        popup->OnStartHidingEvent -= Handler::Bind<&ShowPopupByCondition::OnPopupStartHiding>(this);
    _showingPopup = nullptr;
}

void ShowPopupByCondition::OnDestroy() {
    Unhook();
    ActionByCondition::OnDestroy();
}

}  // namespace TesseraFramework::Tutorial
