#pragma once

#include <string>

#include "presentation/windows/UIButton.h"
#include "presentation/windows/UITransitionType.h"

namespace TesseraFramework {

// Spawns a new popup from the pool named popupID at every click; queued by default, so clicks
// made while one shows line further copies up behind it.
class PopupButton : public UIButton {
public:
    std::string popupID;
    bool addToQueue = true;
    UITransitionType showTransitionType = UITransitionType::FromHiddenPosition;

protected:
    void HandleButtonClick() override;
};

}  // namespace TesseraFramework
