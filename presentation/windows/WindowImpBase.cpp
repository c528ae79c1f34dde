/*
 * Finds the MenuWindow beside the component and, at Awake, ties the four pure virtual hooks to its
 * show and hide events. A derived class that overrides Awake must still call this one, or its
 * hooks are not connected.
 */
#include "presentation/windows/WindowImpBase.h"

#include "engine/base/Debug.h"

TesseraFramework::MenuWindow* WindowImpBase::Window() {
    // Looked up on first use and then kept; a reference that is already set is used as it is.
    if (!menuWindow) menuWindow = GetComponent<TesseraFramework::MenuWindow>();
    return menuWindow.get();
}

void WindowImpBase::Awake() {
    TesseraFramework::MenuWindow* window = Window();
    if (window == nullptr) {
        engine::Debug::LogWarning("WindowImpBase on " + gameObject()->name() + " has no window beside it");
        return;
    }
    // Bound to this component: the window outlives it, and a destroyed one is skipped.
    using D = engine::Delegate<void()>;
    window->OnStartShowingEvent += D::Bind<&WindowImpBase::OnStartShowAnimation>(this);
    window->OnFinishShowingEvent += D::Bind<&WindowImpBase::OnFinishShowAnimation>(this);
    window->OnStartHidingEvent += D::Bind<&WindowImpBase::OnStartHideAnimation>(this);
    window->OnFinishHidingEvent += D::Bind<&WindowImpBase::OnFinishHideAnimation>(this);
}
