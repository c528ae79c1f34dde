#pragma once

#include <deque>
#include <vector>

#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "presentation/windows/MenuPopup.h"
#include "presentation/windows/MenuWindow.h"
#include "presentation/windows/UITransitionType.h"

namespace TesseraFramework {

// The window history, the popup queue and the timings, beside the MenuController.
class MenuSystemController : public engine::MonoBehaviour {
public:
    float showAnimationTime = 0.3f;
    float hideAnimationTime = 0.1f;
    UITransitionType showTransitionType = UITransitionType::ScaleChange;
    float inputDelay = 0.3f;
    float lastInputTime = 0.0f;
    float showWindowDelay = 0.0f;
    float showPopupDelay = 0.0f;
    float nextPopupDelay = 0.7f;
    std::vector<engine::Ref<MenuWindow>> windowsHistory;
    std::deque<ShowPopupStruct> popupsQueue;
    engine::Ref<MenuPopup> CurrentPopup;

    MenuWindow* ShowWindow(MenuWindow* window, UITransitionType transitionType, bool hideOtherWindows,
                           float showDelay);
    void GoBack(float animationTime);
    // Closes this window wherever it stands in the history, leaving any opened over it; a
    // window that is not in the history is left alone.
    void HideWindow(MenuWindow* window, float animationTime);
    void CloseAll();
    MenuPopup* ShowPopup(MenuPopup* popup, bool addQueue, UITransitionType transitionType);
    void HidePopup(MenuPopup* popupToHide, UITransitionType transitionType);

    MenuWindow* CurrentWindow() const;
    bool IsShowingWindow(const MenuWindow* window) const;
    bool IsShowingAnyWindow() const;
    bool IsFullscreenWindowActive() const;
    bool CanHandleInput() const;

protected:
    void Awake() override;
    void Update() override;

private:
    void HandleCurrentPopupHidden();
    // Windows destroyed with their scene leave the history rather than linger as empty entries.
    void PruneHistory();
};

}  // namespace TesseraFramework
