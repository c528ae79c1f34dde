#include "presentation/windows/DeleteDataUI.h"

#include "presentation/windows/MenuController.h"
#include "presentation/windows/UITransitionType.h"

void DeleteDataUI::AcceptAndGiverRewards() {
    // None (-1) as the time: the system hide time, and GoBack hides with the window's own
    // transition.
    TesseraFramework::MenuController::Instance()->GoBack(
        static_cast<float>(TesseraFramework::UITransitionType::None));
}
