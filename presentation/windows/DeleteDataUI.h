#pragma once

#include "presentation/windows/MenuWindow.h"

// The full-screen window that confirms the player's data was deleted; accepting closes it.
class DeleteDataUI : public TesseraFramework::MenuWindow {
public:
    DeleteDataUI() { IsFullscreenWindow = true; }

    // Bound to the accept button: back in the window history, with the window's own transition.
    void AcceptAndGiverRewards();
};
