/*
 * Turns a click into one step back, with -1 for the default time.
 */
#include "presentation/windows/BackButton.h"

#include "presentation/windows/MenuController.h"

namespace TesseraFramework {

void BackButton::HandleButtonClick() { MenuController::Instance()->GoBack(-1.0f); }

}  // namespace TesseraFramework
