/*
 * Turns a click into a ShowPopup call on the MenuController, passing the transition as its integer
 * value.
 */
#include "presentation/windows/PopupButton.h"

#include "presentation/windows/MenuController.h"

namespace TesseraFramework {

void PopupButton::HandleButtonClick() {
    MenuController::Instance()->ShowPopup(popupID, addToQueue, static_cast<int>(showTransitionType));
}

}  // namespace TesseraFramework
