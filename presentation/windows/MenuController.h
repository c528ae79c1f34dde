#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/Event.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Canvas.h"
#include "presentation/windows/MenuPopup.h"
#include "presentation/windows/MenuSystemController.h"
#include "presentation/windows/MenuWindow.h"

namespace TesseraFramework {

// The game's windows by text id and its pooled popups. Every other part opens and closes
// windows through MenuController::Instance().
class MenuController : public engine::MonoBehaviour {
public:
    using MenuControllerEvent = engine::Event<void()>;

    // The back key is read in the input stage at this order, after the framework popup stack
    // (which reads it at a lower order) and before any behaviour's Update; whoever acts
    // consumes the key for the frame.
    static constexpr int kBackKeyStageOrder = 100;

    MenuControllerEvent OnStartShowWindow;
    MenuControllerEvent OnFinishShowWindow;
    MenuControllerEvent OnStartHideWindow;
    MenuControllerEvent OnFinishHideWindow;
    MenuControllerEvent OnUpdateActivedWindows;
    std::vector<engine::Ref<MenuWindow>> menuWindows;
    engine::Ref<engine::ui::Canvas> popupsCanvas;
    std::unordered_map<std::string, engine::Ref<MenuWindow>> menuWindowsDictionary;

    static MenuController* Instance();

    MenuSystemController* MenuSystem();

    // An id never registered is a KeyNotFoundException, not caught.
    MenuWindow* GetWindowByID(std::string_view windowID);
    MenuWindow* ShowWindow(std::string_view windowID, bool hideOtherWindows, int transitionType = -1,
                           float showDelay = -1.0f);
    MenuWindow* ShowWindow(MenuWindow* screenToShow, bool hideOtherWindows, int transitionType = -1,
                           float showDelay = -1.0f);
    void GoBack(float animationTime = -1.0f);
    // Closes that window even when another has opened over it since.
    void HideWindow(MenuWindow* window, float animationTime = -1.0f);
    MenuPopup* ShowPopup(MenuPopup* popupToShow, bool addQueue, int transitionType = -1);
    MenuPopup* ShowPopup(std::string_view popupID, bool addQueue, int transitionType = -1);
    MenuPopup* GetPopupByID(std::string_view popupID);
    void HidePopup(MenuPopup* popupToHide, int transitionType = -1);

    MenuWindow* GetCurrentWindow();
    bool IsWindowShowing(std::string_view windowID);
    bool IsAnyWindowShowing();
    bool IsFullscreenWindowActive();
    void HandleOnUpdateActivedWindow() { OnUpdateActivedWindows.Invoke(); }

    // The back key: with no window open it asks to quit, else it closes the top window.
    void HandleBackKey();

protected:
    void Awake() override;

private:
    void HandleStartShow();
    void HandleFinishShow();
    void HandleStartHide();
    void HandleFinishHide();

    engine::Ref<MenuSystemController> menuSystem_;
};

// The transition a caller passes as an int: -1 for the window's own default.
UITransitionType ResolveTransition(int transitionType, const MenuBase& menu);

}  // namespace TesseraFramework
