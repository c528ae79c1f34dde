#pragma once

#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "presentation/windows/MenuWindow.h"

// A base for behaviour that follows one window's transitions: it sits beside the MenuWindow
// and hears its four show and hide events.
class WindowImpBase : public engine::MonoBehaviour {
public:
    engine::Ref<TesseraFramework::MenuWindow> menuWindow;  // the window on the same object

    virtual void OnStartShowAnimation() = 0;
    virtual void OnFinishShowAnimation() = 0;
    virtual void OnStartHideAnimation() = 0;
    virtual void OnFinishHideAnimation() = 0;

protected:
    void Awake() override;

private:
    TesseraFramework::MenuWindow* Window();
};
