/*
 * Two conditions that ask the menu controller whether any window, or a given one, is showing, and
 * listen to the same event for changes. Without a menu controller both read false and subscribe to
 * nothing.
 */
#include "progression/tutorial/WindowConditions.h"

#include "presentation/windows/MenuController.h"

namespace TesseraFramework::Tutorial {

bool IsShowingAnyWindow_Condition::_getResult() {
    MenuController* menus = MenuController::Instance();
    return menus != nullptr && menus->IsAnyWindowShowing();
}

// A controller that appears later is not picked up until this runs again.
void IsShowingAnyWindow_Condition::AddListeners() {
    if (MenuController* menus = MenuController::Instance())
        menus->OnUpdateActivedWindows += WatchedEventHandler();
}

void IsShowingAnyWindow_Condition::RemoveListeners() {
    if (MenuController* menus = MenuController::Instance())
        menus->OnUpdateActivedWindows -= WatchedEventHandler();
}

bool IsShowingWindow_Condition::_getResult() {
    MenuController* menus = MenuController::Instance();
    return menus != nullptr && menus->IsWindowShowing(windowID);
}

// The event is not tied to one window, so changes to other windows also wake this condition;
// _getResult narrows it to windowID.
void IsShowingWindow_Condition::AddListeners() {
    if (MenuController* menus = MenuController::Instance())
        menus->OnUpdateActivedWindows += WatchedEventHandler();
}

void IsShowingWindow_Condition::RemoveListeners() {
    if (MenuController* menus = MenuController::Instance())
        menus->OnUpdateActivedWindows -= WatchedEventHandler();
}

}  // namespace TesseraFramework::Tutorial
