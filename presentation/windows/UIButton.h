#pragma once

#include "engine/base/Event.h"
#include "engine/runtime/MonoBehaviour.h"

namespace TesseraFramework {

// The base of the window buttons. OnButtonClick is bound to the toolkit button's click in the
// scene; every click of every UIButton is raised globally first (the farm deselects its plot on
// any interface click), then handled, then raised on the instance (tutorial conditions).
class UIButton : public engine::MonoBehaviour {
public:
    static inline engine::Event<void()> OnButtonClickGlobalEvent;
    engine::Event<void()> OnButtonClickEvent;

    void OnButtonClick();

protected:
    virtual void HandleButtonClick() = 0;
};

}  // namespace TesseraFramework
