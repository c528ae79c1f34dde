/*
 * Runs each click through the static event shared by all buttons, the subclass's handler and the
 * instance's event, in that order, so instance listeners run after the handler has returned.
 */
#include "presentation/windows/UIButton.h"

#include "engine/base/ResetRegistry.h"

namespace TesseraFramework {

namespace {
const engine::AutoReset kReset{engine::QualifiedTypeName<TesseraFramework::UIButton>(),
                               [] { UIButton::OnButtonClickGlobalEvent.Clear(); }};
}  // namespace

void UIButton::OnButtonClick() {
    OnButtonClickGlobalEvent.Invoke();
    HandleButtonClick();
    OnButtonClickEvent.Invoke();
}

}  // namespace TesseraFramework
