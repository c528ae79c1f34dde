#pragma once

#include "presentation/windows/UIButton.h"

namespace TesseraFramework {

// Closes the top window, as the back key does.
class BackButton : public UIButton {
protected:
    void HandleButtonClick() override;
};

}  // namespace TesseraFramework
