/*
 * Keeps the open windows as a stack, current one last, and shows queued popups one at a time. A
 * window enters windowsHistory before its Show and leaves it before its Hide, so the queries over
 * that list tell what was requested, not which animations have ended. A queued popup waits until
 * Update finds CurrentPopup empty, and its hide-finished event frees that place for the next.
 * Popups shown without the queue bypass both the queue and CurrentPopup.
 */
#include "presentation/windows/MenuSystemController.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Debug.h"
#include "engine/runtime/Time.h"
#include "presentation/pools/PoolManager.h"

namespace TesseraFramework {

void MenuSystemController::Awake() {
    // The pools exist before the first popup is spawned.
    if (PoolManager* pools = PoolManager::Instance()) pools->Initialize();
}

// Drops references that have become empty, so back() is a live window whenever the list is not
// empty.
void MenuSystemController::PruneHistory() {
    windowsHistory.erase(std::remove_if(windowsHistory.begin(), windowsHistory.end(),
                                        [](const engine::Ref<MenuWindow>& w) { return !w; }),
                         windowsHistory.end());
}

MenuWindow* MenuSystemController::ShowWindow(MenuWindow* window, UITransitionType transitionType,
                                             bool hideOtherWindows, float showDelay) {
    if (window == nullptr) {
        engine::Debug::LogError("Cant show a null window");
        return nullptr;
    }
    PruneHistory();
    // Asking for the window already on top only replays its feedback: hideOtherWindows is ignored,
    // and null is returned although the window is open.
    if (!windowsHistory.empty() && windowsHistory.back().get() == window) {
        window->ReselectFeedback(0.07f, UITransitionType::ScaleChange, 0.0f, {});
        return nullptr;
    }
    // With A below B, showing A with hideOtherWindows hides B, then A, and shows A again, leaving
    // A alone. Without it the list becomes B, A and nothing is hidden.
    if (hideOtherWindows) CloseAll();
    if (transitionType == UITransitionType::Default) transitionType = showTransitionType;
    // Exactly -1 selects the configured delay; other values pass through unchanged.
    if (showDelay == -1.0f) showDelay = showWindowDelay;
    // A window already lower in the history moves to the top: it is never listed twice.
    windowsHistory.erase(
        std::remove_if(windowsHistory.begin(), windowsHistory.end(),
                       [window](const engine::Ref<MenuWindow>& w) { return w.get() == window; }),
        windowsHistory.end());
    windowsHistory.emplace_back(window);
    window->Show(showAnimationTime, transitionType, showDelay, {});
    lastInputTime = engine::Time::unscaledTime();
    return window;
}

void MenuSystemController::GoBack(float animationTime) {
    PruneHistory();
    if (windowsHistory.empty()) return;
    MenuWindow* top = windowsHistory.back().get();
    // Out of the history before its hide starts, so hide-start listeners see it gone.
    windowsHistory.pop_back();
    UITransitionType type = top->myDefaultAnimation;
    if (type == UITransitionType::Default) type = showTransitionType;
    // NaN fails every comparison, so it needs its own test. -1 becomes hideAnimationTime, while 0
    // is kept.
    if (animationTime < 0.0f || std::isnan(animationTime)) animationTime = hideAnimationTime;
    top->Hide(animationTime, type, {});
    lastInputTime = engine::Time::unscaledTime();
}

void MenuSystemController::HideWindow(MenuWindow* window, float animationTime) {
    PruneHistory();
    auto it = std::find_if(windowsHistory.begin(), windowsHistory.end(),
                           [window](const engine::Ref<MenuWindow>& w) { return w.get() == window; });
    // A window outside the history is left alone, so a repeated call does not start its hide
    // again.
    if (window == nullptr || it == windowsHistory.end()) return;
    windowsHistory.erase(it);
    UITransitionType type = window->myDefaultAnimation;
    if (type == UITransitionType::Default) type = showTransitionType;
    if (animationTime < 0.0f || std::isnan(animationTime)) animationTime = hideAnimationTime;
    window->Hide(animationTime, type, {});
    lastInputTime = engine::Time::unscaledTime();
}

void MenuSystemController::CloseAll() {
    PruneHistory();
    if (windowsHistory.empty()) return;
    while (!windowsHistory.empty()) {
        MenuWindow* top = windowsHistory.back().get();
        // Popped before Hide, so the stack is consistent for listeners; a window one of them opens
        // meanwhile is closed by this same loop.
        windowsHistory.pop_back();
        // The window's own default as it stands: Default hides by scale, None stays put.
        if (top != nullptr) top->Hide(hideAnimationTime, top->myDefaultAnimation, {});
    }
    windowsHistory.clear();
    lastInputTime = engine::Time::unscaledTime();
}

MenuPopup* MenuSystemController::ShowPopup(MenuPopup* popup, bool addQueue, UITransitionType transitionType) {
    if (popup == nullptr) {
        engine::Debug::LogError("Cant show a null popup");
        return nullptr;
    }
    if (transitionType == UITransitionType::Default) transitionType = showTransitionType;
    if (addQueue) {
        // The popup is returned before it is shown; Update shows it once its turn comes.
        popupsQueue.push_back(ShowPopupStruct{popup, transitionType});
    } else {
        popup->Show(showAnimationTime, transitionType, showPopupDelay, {});
    }
    return popup;
}

void MenuSystemController::HidePopup(MenuPopup* popupToHide, UITransitionType transitionType) {
    if (popupToHide == nullptr) return;
    // Still waiting in the queue: it leaves the queue and goes back to its pool, so it is never
    // shown later while also handed out again.
    const auto queued =
        std::find_if(popupsQueue.begin(), popupsQueue.end(),
                     [popupToHide](const ShowPopupStruct& q) { return q.popup.get() == popupToHide; });
    // Update takes a popup off the queue before making it current, so both can hold only if it was
    // queued twice. The showing one is then hidden below and its second entry stays.
    if (queued != popupsQueue.end() && CurrentPopup.get() != popupToHide) {
        popupsQueue.erase(queued);
        popupToHide->ReturnToPool();
        return;
    }
    // The show default also serves hides.
    if (transitionType == UITransitionType::Default) transitionType = showTransitionType;
    popupToHide->Hide(hideAnimationTime, transitionType, {});
}

void MenuSystemController::Update() {
    if (CurrentPopup || popupsQueue.empty()) return;
    while (!popupsQueue.empty()) {
        // Copied, because pop_front destroys the entry.
        ShowPopupStruct next = popupsQueue.front();
        popupsQueue.pop_front();
        MenuPopup* popup = next.popup.get();
        if (popup == nullptr) continue;  // destroyed while it waited
        CurrentPopup = popup;
        // Subscribed before Show, so a hide that ends early still frees CurrentPopup, whoever
        // asked for it.
        popup->OnFinishHidingEvent +=
            engine::Delegate<void()>::Bind<&MenuSystemController::HandleCurrentPopupHidden>(this);
        popup->Show(showAnimationTime, next.showTransitionType, nextPopupDelay, {});
        break;
    }
}

void MenuSystemController::HandleCurrentPopupHidden() {
    // Detached so that a copy reused from the pool does not carry this handler over from an
    // earlier showing.
    if (MenuPopup* popup = CurrentPopup.get())
        popup->OnFinishHidingEvent -=
            engine::Delegate<void()>::Bind<&MenuSystemController::HandleCurrentPopupHidden>(this);
    CurrentPopup = nullptr;
}

MenuWindow* MenuSystemController::CurrentWindow() const {
    // Being const, this cannot prune, so it skips empty references from the top down.
    for (auto it = windowsHistory.rbegin(); it != windowsHistory.rend(); ++it)
        if (*it) return it->get();
    return nullptr;
}

bool MenuSystemController::IsShowingWindow(const MenuWindow* window) const {
    if (window == nullptr) return false;
    return std::any_of(windowsHistory.begin(), windowsHistory.end(),
                       [window](const engine::Ref<MenuWindow>& w) { return w.get() == window; });
}

bool MenuSystemController::IsShowingAnyWindow() const {
    return std::any_of(windowsHistory.begin(), windowsHistory.end(),
                       [](const engine::Ref<MenuWindow>& w) { return static_cast<bool>(w); });
}

bool MenuSystemController::IsFullscreenWindowActive() const {
    return std::any_of(windowsHistory.begin(), windowsHistory.end(),
                       [](const engine::Ref<MenuWindow>& w) { return w && w->IsFullscreenWindow; });
}

bool MenuSystemController::CanHandleInput() const {
    // With lastInputTime 10 and a delay of 0.5, input is refused up to and including 10.5.
    // Unscaled time lets the wait pass while the game is paused.
    return engine::Time::unscaledTime() > lastInputTime + inputDelay;
}

}  // namespace TesseraFramework
