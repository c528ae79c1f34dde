#pragma once

#include <string>

#include "presentation/windows/MenuBase.h"

namespace TesseraFramework {

// A window of the interface canvas: registered once by its ID, shown and hidden through the
// controller's history, never destroyed.
class MenuWindow : public MenuBase {
public:
    std::string openWindowSound;
    std::string closeWindowSound;  // kept for the editor; nothing plays it
    std::string musicToPlayWhenOpen;
    bool changeMusicWhenClosed = false;

    void Show(float animationTime, UITransitionType animationType, float showDelay,
              Callback OnComplete = {}) override;
    void Hide(float animationTime, UITransitionType animationType, Callback OnComplete = {}) override;
    void Initialize() override;
    void HandleCompleteHideAnimation() override;

protected:
    void Awake() override;
};

}  // namespace TesseraFramework
